/*
 * Checks readTable and writeTable against each other and against files laid out byte by byte.
 * Values go through writeTable into a .dbf with its memo file and come back through readTable,
 * while other tests patch known offsets of a good file, or build a dBase III table by hand, and
 * expect either the values or a refusal. After a refused read the tests look for a reason in the
 * error text and for an empty record list; after a refused write the table already on disk must be
 * unchanged. The byte-order helpers that build and read those headers have their own test.
 */
#include "support/files.h"
#include "platform/dbf/byte_order.h"
#include "platform/dbf/table_file.h"
#include "platform/text/big5.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav::dbf;

using tav::test::readFile;
using tav::test::writeFile;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One table with text, number, date, logical, integer and memo fields, shared by several tests
// that rely on its layout. A record is 1 + 10 + 12 + 12 + 8 + 1 + 4 + 4 = 52 bytes, so a changed
// width or field order moves the offsets computed further down.
TableData sample()
{
    TableData t;
    t.fields = {{S("CUSNO"), 'C', 10, 0}, {S("NAME"), 'C', 12, 0}, {S("AMT"), 'N', 12, 2},
                {S("BILLDATE"), 'D', 8, 0}, {S("PRINTED"), 'L', 1, 0}, {S("QTY"), 'I', 4, 0},
                {S("NOTE"), 'M', 4, 0}};
    // The second record is the deleted one and holds the empty and negative values. The third has
    // a name of 14 Big5 bytes for a field of 12, and a memo longer than one 64-byte block.
    t.records = {
        {{S("A001"), S("台北商行"), 1234.5, QDate(2024, 3, 15), true, 42, S("第一行\r\n第二行")}, false},
        {{S("A002"), S(""), -0.25, QDate(), false, -7, S("")}, true},
        {{S("A003"), S("長長長長長長長"), 0.0, QDate(2011, 12, 31), false, 0, QString(200, QLatin1Char('x'))}, false},
    };
    return t;
}

}  // namespace

TEST(TableFile, WrittenTableReadsBackWithItsMemos)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("exch.dbf"));
    QString error;
    ASSERT_TRUE(writeTable(path, sample(), &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(S("exch.fpt"))));

    const QByteArray bytes = readFile(path);
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(0)), 0x30);
    EXPECT_EQ(Word2Dec(bytes.mid(4, 4)), 3u);
    EXPECT_EQ(bytes.at(29), '\x78');   // code page 950
    EXPECT_EQ(bytes.back(), '\x1a');

    TableData back;
    ASSERT_TRUE(readTable(path, back, &error)) << error.toStdString();
    ASSERT_EQ(back.fields.size(), 7);
    EXPECT_EQ(back.fields[2].decimals, 2);
    ASSERT_EQ(back.records.size(), 3);
    const auto& r0 = back.records[0].values;
    EXPECT_EQ(r0[0].toString(), S("A001"));
    EXPECT_EQ(r0[1].toString(), S("台北商行"));
    EXPECT_DOUBLE_EQ(r0[2].toDouble(), 1234.5);
    EXPECT_EQ(r0[3].toDate(), QDate(2024, 3, 15));
    EXPECT_TRUE(r0[4].toBool());
    EXPECT_EQ(r0[5].toInt(), 42);
    EXPECT_EQ(r0[6].toString(), S("第一行\r\n第二行"));
    EXPECT_FALSE(back.records[0].deleted);

    const auto& r1 = back.records[1].values;
    EXPECT_TRUE(back.records[1].deleted);
    EXPECT_DOUBLE_EQ(r1[2].toDouble(), -0.25);
    EXPECT_FALSE(r1[3].toDate().isValid());
    EXPECT_EQ(r1[5].toInt(), -7);
    // A null and an empty QString compare equal, so this accepts either for an empty memo.
    EXPECT_EQ(r1[6].toString(), QString());

    // Twelve Big5 positions hold six Chinese characters of seven; no half character.
    EXPECT_EQ(back.records[2].values[1].toString(), S("長長長長長長"));
    EXPECT_EQ(back.records[2].values[6].toString(), QString(200, QLatin1Char('x')));
}

TEST(TableFile, TextIsBig5InTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("t.dbf"));
    TableData t;
    // Four bytes hold exactly two Big5 characters, so the field has no padding.
    t.fields = {{S("NAME"), 'C', 4, 0}};
    t.records = {{{S("台北")}, false}};
    ASSERT_TRUE(writeTable(path, t));
    EXPECT_TRUE(readFile(path).contains(QByteArray::fromHex("a578a55f")));   // 台北 in Big5
    }

TEST(TableFile, ValuesThatDoNotFitAreRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("t.dbf"));
    // A good table goes in first, so that a refused write has something it could spoil: the
    // comparison below fails if writeTable touches the .dbf before it has judged the whole table.
    ASSERT_TRUE(writeTable(path, sample()));
    const QByteArray before = readFile(path);

    struct Case {
        TableData table;
        const char* why;
    };
    TableData tooWide;
    tooWide.fields = {{S("AMT"), 'N', 6, 2}};
    tooWide.records = {{{1234.5}, false}};   // "1234.50" is seven positions
    // This table and the next have no records, so the refusal has to come from the field list
    // alone.
    TableData badName;
    badName.fields = {{S("AVERYLONGNAME"), 'C', 5, 0}};
    TableData badType;
    badType.fields = {{S("X"), 'Q', 5, 0}};
    TableData shortRecord = sample();
    // Takes the NOTE value off the second record, leaving six values for seven fields; the record
    // before it is complete.
    shortRecord.records[1].values.removeLast();
    // The braced list lives until the loop ends, so holding its elements by reference is sound.
    for (const Case& c : {Case{tooWide, "number too wide"}, Case{badName, "name over 10"},
                          Case{badType, "unknown type"}, Case{shortRecord, "record short of a value"}}) {
        QString error;
        EXPECT_FALSE(writeTable(path, c.table, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
        EXPECT_EQ(readFile(path), before) << c.why;
    }
}

TEST(TableFile, DamagedFilesAreRefusedWithTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("t.dbf"));
    ASSERT_TRUE(writeTable(path, sample()));
    const QByteArray good = readFile(path);

    // The QFile closes at the end of the lambda, which puts the bytes on disk before readTable
    // opens the same path. A failed ASSERT here leaves only the lambda, not the test.
    auto writeBytes = [&](const QByteArray& b) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    TableData out;
    QString error;

    // The 40 bytes are the end mark and 39 of the last record's 52, so 13 bytes of it remain while
    // the header still counts three records.
    writeBytes(good.left(good.size() - 40));   // cut inside the last record
    EXPECT_FALSE(readTable(path, out, &error));
    EXPECT_TRUE(error.contains(S("記錄數目錯誤")));

    QByteArray badLength = good;
    badLength.replace(10, 2, Dec2Word(7));   // record length no longer the fields' sum
    writeBytes(badLength);
    EXPECT_FALSE(readTable(path, out, &error));

    // The sound table goes back first, so the next refusal can only come from the memo file.
    writeBytes(good);
    QFile::resize(dir.filePath(S("t.fpt")), 520);   // memos beyond the memo file's end
    EXPECT_FALSE(readTable(path, out, &error));
    EXPECT_TRUE(error.contains(S("備註檔案")));
    EXPECT_TRUE(out.records.isEmpty());
}

TEST(TableFile, ReadsDbase3TablesWithDbtMemos)
{
    // A dBase III table with memo (0x83): one C(5) and one M(10) field, block 1 in .dbt.
    QTemporaryDir dir;
    // Layout built below: type at byte 0, record count at 4, header length at 8, record length at
    // 10, low byte first. The header is 32 + 2 * 32 + 1 = 97 bytes and a record 1 + 5 + 10 = 16.
    // In a field entry the name starts at 0, the type is at 11 and the width at 16.
    QByteArray h(32, '\0');
    h[0] = '\x83';
    h.replace(4, 4, toLittleEndian(1, 4));
    h.replace(8, 2, Dec2Word(32 + 64 + 1));
    h.replace(10, 2, Dec2Word(1 + 5 + 10));
    QByteArray f1(32, '\0'), f2(32, '\0');
    f1.replace(0, 4, "CODE");
    f1[11] = 'C';
    f1[16] = 5;
    f2.replace(0, 4, "MEMO");
    f2[11] = 'M';
    f2[16] = 10;
    // The record is a blank deletion flag, "AB" padded to five, and the memo's block number as ten
    // right-aligned digits, not the four binary bytes of a Visual FoxPro memo field.
    const QByteArray table = h + f1 + f2 + "\x0d" + " AB   " + "         1" + "\x1a";
    QFile t(dir.filePath(S("OLD.DBF")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(table);
    t.close();
    // Block 0 is the memo file's header, whose first four bytes name the next free block, 2. The
    // text starts at byte 512, block 1, and runs to the two 0x1A bytes, as no length is stored.
    QByteArray memo(512, '\0');
    memo.replace(0, 4, toLittleEndian(2, 4));
    memo += tav::text::toCp950(S("備註內容")) + "\x1a\x1a";
    QFile m(dir.filePath(S("OLD.DBT")));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write(memo);
    m.close();

    TableData out;
    QString error;
    ASSERT_TRUE(readTable(dir.filePath(S("OLD.DBF")), out, &error)) << error.toStdString();
    ASSERT_EQ(out.records.size(), 1);
    EXPECT_EQ(out.records[0].values[0].toString(), S("AB"));
    EXPECT_EQ(out.records[0].values[1].toString(), S("備註內容"));
}

TEST(ByteOrder, BothOrders)
{
    EXPECT_EQ(Dec2Word(0x1234), QByteArray::fromHex("3412"));
    EXPECT_EQ(Word2Dec(QByteArray::fromHex("3412")), 0x1234u);
    // A single byte is taken as the low one, so a short input gives a smaller number and not a
    // failure.
    EXPECT_EQ(Word2Dec(QByteArray::fromHex("34")), 0x34u);
    EXPECT_EQ(UnMSBLSB(QByteArray::fromHex("00011170")), 70000u);
    EXPECT_EQ(ToMSBLSB(70000, 4), QByteArray::fromHex("00011170"));
    EXPECT_EQ(toLittleEndian(70000, 4), QByteArray::fromHex("70110100"));
}

namespace {

// A dBase III table (0x83) of one C(5) and one M(`memoWidth`) field whose records are
// given whole, and the .dbt memo file with one memo in block 1.
QString writeDbase3(const QTemporaryDir& dir, quint32 count, const QList<QByteArray>& records, int memoWidth = 10)
{
    // Each record must be 1 + 5 + memoWidth bytes long, as nothing here pads or checks it. The
    // count is written as given and may differ from the number of records, which is how callers
    // make a header that disagrees with its file.
    QByteArray h(32, '\0');
    h[0] = '\x83';
    h.replace(4, 4, toLittleEndian(count, 4));
    h.replace(8, 2, Dec2Word(32 + 64 + 1));
    h.replace(10, 2, Dec2Word(1 + 5 + memoWidth));
    QByteArray f1(32, '\0'), f2(32, '\0');
    f1.replace(0, 4, "CODE");
    f1[11] = 'C';
    f1[16] = 5;
    f2.replace(0, 4, "MEMO");
    f2[11] = 'M';
    f2[16] = static_cast<char>(memoWidth);
    const QString path = dir.filePath(S("OLD.DBF"));
    writeFile(path, h + f1 + f2 + "\x0d" + records.join() + "\x1a");
    QByteArray memo(512, '\0');
    memo.replace(0, 4, toLittleEndian(2, 4));
    writeFile(dir.filePath(S("OLD.DBT")), memo + "memo\x1a\x1a");
    return path;
}

}  // namespace

TEST(TableFile, MemoPointerFarBeyondTheFileIsRefused)
{
    // 2^55 + 1 times the block size of 512 wraps round to block 1 in 64 bits.
    QTemporaryDir dir;
    // Block 1 holds a real memo, so a product that wrapped round would read "memo" and pass for a
    // good pointer. The refusal therefore has to come before the multiplication can overflow.
    // Twenty digits of width make room for the 17-digit number.
    const QString path = writeDbase3(dir, 1, {QByteArray(" AB   ") + QByteArray("36028797018963969").rightJustified(20, ' ')}, 20);
    TableData out;
    QString error;
    EXPECT_FALSE(readTable(path, out, &error));
    EXPECT_TRUE(error.contains(S("備註檔案"))) << error.toStdString();
    EXPECT_TRUE(out.records.isEmpty());

    writeDbase3(dir, 1, {QByteArray(" AB   ") + QByteArray("-1").rightJustified(20, ' ')}, 20);
    EXPECT_FALSE(readTable(path, out, &error));
}

TEST(TableFile, TheHeadersCountIsTheFilesTruth)
{
    QTemporaryDir dir;
    // Each is 16 bytes: the flag, five for CODE and a blank memo pointer, which means no memo.
    const QList<QByteArray> records = {" AB             ", " CD             ", " EF             "};
    // A cut of 1 + 9 takes the end mark and nine bytes of the third record, leaving seven. With a
    // count of 4 the header asks for 64 bytes of records where 48 and the end mark are present, so
    // the read is refused.
    const struct {
        const char* what;
        quint32 count;
        int cut;              // bytes taken off the file's end
        QByteArray appended;  // bytes put after the end-of-file mark
        QStringList codes;    // read; empty: refused
    } cases[] = {
        {"a record written and not yet counted", 2, 0, {}, {S("AB"), S("CD")}},
        {"a record cut off", 2, 1 + 9, {}, {S("AB"), S("CD")}},
        {"bytes after the end-of-file mark", 3, 0, QByteArray(40, ' '), {S("AB"), S("CD"), S("EF")}},
        {"fewer records than counted", 4, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeDbase3(dir, c.count, records);
        const QByteArray whole = readFile(path);
        writeFile(path, whole.left(whole.size() - c.cut) + c.appended);
        TableData out;
        QString error;
        if (c.codes.isEmpty()) {
            EXPECT_FALSE(readTable(path, out, &error));
            EXPECT_TRUE(error.contains(S("記錄數目錯誤,請先修復"))) << error.toStdString();
            EXPECT_TRUE(out.records.isEmpty());
            continue;
        }
        ASSERT_TRUE(readTable(path, out, &error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        QStringList codes;
        for (const Record& r : out.records)
            codes << r.values[0].toString();
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(TableFile, NumbersAndDatesThatDoNotReadAreRefusedByRecordAndField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("t.dbf"));
    ASSERT_TRUE(writeTable(path, sample()));
    const QByteArray good = readFile(path);
    const int headerLength = static_cast<int>(Word2Dec(good.mid(8, 2)));
    const int recordLength = static_cast<int>(Word2Dec(good.mid(10, 2)));
    // With records of 52 bytes this is headerLength + 75, and the date follows at headerLength +
    // 87. Record 2 is the one marked deleted, so the cases also show that deleted records are
    // checked.
    const int amtAt = headerLength + recordLength + 1 + 10 + 12;   // record 2, field AMT (N 12,2)
    const int dateAt = amtAt + 12;                                  // record 2, field BILLDATE

    struct Case {
        int at;
        QByteArray bytes;
        const char* field;   // nullptr: read, as 0 or the empty date
    } cases[] = {
        {amtAt, "      12x4.5", "AMT"},
        {amtAt, "************", "AMT"},   // another writer's overflow
        {amtAt, "         inf", "AMT"},
        {amtAt, "           -", "AMT"},
        {amtAt, QByteArray(12, ' '), nullptr},
        {amtAt, QByteArray(12, '\0'), nullptr},
        {dateAt, "20241340", "BILLDATE"},
        {dateAt, "2024-3-1", "BILLDATE"},
        {dateAt, "20240229", nullptr},
        {dateAt, "00000000", nullptr},
        {dateAt, QByteArray(8, '\0'), nullptr},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        writeFile(path, bytes);
        TableData out;
        QString error;
        const bool read = readTable(path, out, &error);
        // Only the success of the read is checked here, not the value that came out.
        if (!c.field) {
            EXPECT_TRUE(read) << c.bytes.toStdString() << error.toStdString();
            continue;
        }
        EXPECT_FALSE(read) << c.bytes.toStdString();
        EXPECT_TRUE(error.contains(S("第 2 筆 欄位 ") + S(c.field))) << c.bytes.toStdString() << error.toStdString();
        EXPECT_TRUE(out.records.isEmpty());
    }
}

TEST(TableFile, FieldNamesAreWrittenInCapitalsLetterForLetter)
{
    // Only a to z change: "ß" does not become "SS" and "ÿ" (whose capital is not Latin-1)
    // does not become "?".
    QTemporaryDir dir;
    const QString path = dir.filePath(S("t.dbf"));
    TableData t;
    t.fields = {{S("straße"), 'C', 4, 0}, {S("ÿ_no1"), 'C', 4, 0}, {S("Amt"), 'N', 5, 0}};
    t.records = {{{S("x"), S("y"), 1.0}, false}};
    QString error;
    ASSERT_TRUE(writeTable(path, t, &error)) << error.toStdString();
    const QByteArray bytes = readFile(path);
    // The name fills 11 bytes of the entry, padded with zeros, so the length is given: without it
    // the literal would end at the first zero. The literal is split after \xdf because the E would
    // otherwise be read as another hex digit.
    EXPECT_EQ(bytes.mid(32, 11), QByteArray("STRA\xdf" "E\0\0\0\0\0", 11));
    EXPECT_EQ(bytes.mid(64, 11), QByteArray("\xff_NO1\0\0\0\0\0\0", 11));
    TableData back;
    ASSERT_TRUE(readTable(path, back, &error)) << error.toStdString();
    EXPECT_EQ(back.fields[0].name, S("STRAßE"));
    EXPECT_EQ(back.fields[1].name, S("ÿ_NO1"));
    EXPECT_EQ(back.fields[2].name, S("AMT"));
}
