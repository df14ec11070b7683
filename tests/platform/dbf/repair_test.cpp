/*
 * Damages tables and memo files on purpose, then checks that UFIXDBF and UFIXFPT set the stored
 * counts right again. The damage goes straight into the bytes of a file that writeTable made or
 * the test laid out, the repair runs on the path, and the bytes are read back. UFIXDBF corrects
 * the record count at byte 4 of the table, UFIXFPT the next free block at byte 0 of the memo file.
 * A negative code means a refusal, with the file left unchanged.
 */
#include "support/files.h"
#include "platform/dbf/byte_order.h"
#include "platform/dbf/repair.h"
#include "platform/dbf/table_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav::dbf;

using tav::test::readFile;
using tav::test::writeFile;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A table of `n` records of one C(10) field, written by the writer.
void makeTable(const QString& path, int n)
{
    TableData t;
    t.fields = {{S("CODE"), 'C', 10, 0}};
    t.records.reserve(n);
    // Each value is the record's own index, so the last one read back shows where a cut fell: 60
    // records left end with "59". A record takes 11 bytes, the deletion flag and the ten of CODE.
    for (int i = 0; i < n; ++i)
        t.records.append({{QString::number(i)}, false});
    ASSERT_TRUE(writeTable(path, t));
}

}  // namespace

TEST(Ufixdbf, TruncatedTableGetsTheCountOfItsWholeRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("t.dbf"));
    makeTable(path, 100);
    const QByteArray good = readFile(path);
    // Cut in the middle of record 61: 60 whole records remain.
    const int headerLength = static_cast<int>(Word2Dec(good.mid(8, 2)));
    writeFile(path, good.left(headerLength + 60 * 11 + 5));
    TableData out;
    EXPECT_FALSE(readTable(path, out));

    EXPECT_EQ(UFIXDBF(path), 0x30);
    EXPECT_EQ(Word2Dec(readFile(path).mid(4, 4)), 60u);
    ASSERT_TRUE(readTable(path, out));
    ASSERT_EQ(out.records.size(), 60);
    EXPECT_EQ(out.records.last().values[0].toString(), S("59"));
    // Now sound: nothing more to do.
    EXPECT_EQ(UFIXDBF(path), 0);
}

TEST(Ufixdbf, SeventyThousandRecordsWithCountZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("big.dbf"));
    // More records than 16 bits can count: cut to 16 bits, 70000 would come out as 4464. It is
    // 0x00011170, stored low byte first as 70 11 01 00.
    makeTable(path, 70000);
    QByteArray bytes = readFile(path);
    bytes.replace(4, 4, QByteArray(4, '\0'));
    writeFile(path, bytes);
    EXPECT_EQ(UFIXDBF(path), 48);
    EXPECT_EQ(readFile(path).mid(4, 4), QByteArray::fromHex("70110100"));
}

TEST(Ufixdbf, FilesThatCannotBeRepairedAreLeftAsTheyWere)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(S("good.dbf"));
    makeTable(good, 3);
    const QByteArray table = readFile(good);

    struct Case {
        QByteArray bytes;
        int code;
        const char* why;
    };
    QByteArray badType = table;
    badType[0] = '\x05';
    QByteArray longHeader = table;
    longHeader.replace(8, 2, Dec2Word(60000));
    // 64 is the 32-byte header and one 32-byte field entry, with no room for the 0x0D that ends
    // the entries.
    QByteArray shortHeader = table;
    shortHeader.replace(8, 2, Dec2Word(64));
    QByteArray zeroRecordLength = table;
    zeroRecordLength.replace(10, 2, Dec2Word(0));
    zeroRecordLength.replace(4, 4, toLittleEndian(9, 4));
    // The 64 bytes of 0x03 also give a header length of 0x0303 = 771, beyond the file, yet the
    // answer is -11 and not -13: the size is judged first.
    const Case cases[] = {
        {QByteArray(64, '\x03'), -11, "64 bytes"},
        {badType, -12, "type byte 0x05"},
        {longHeader, -13, "header length beyond the file"},
        {shortHeader, -13, "header length 64"},
        {zeroRecordLength, -14, "record length 0"},
    };
    const QString path = dir.filePath(S("bad.dbf"));
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        EXPECT_EQ(UFIXDBF(path), c.code) << c.why;
        EXPECT_EQ(readFile(path), c.bytes) << c.why;
    }
    EXPECT_EQ(UFIXDBF(dir.filePath(S("absent.dbf"))), -ENOENT);
}

TEST(Ufixfpt, MemoFileWithAWrongBlockCount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("m.dbf"));
    TableData t;
    t.fields = {{S("NOTE"), 'M', 4, 0}};
    t.records = {{{S("一")}, false}, {{QString(100, QLatin1Char('y'))}, false}};
    ASSERT_TRUE(writeTable(path, t));
    const QString memo = dir.filePath(S("m.fpt"));
    QByteArray bytes = readFile(memo);
    // The writer's blocks are 64 bytes and the file ends on a block boundary, so the next free
    // block times 64 is the file's size.
    const quint32 right = UnMSBLSB(bytes.mid(0, 4));
    ASSERT_EQ(right * 64, static_cast<quint32>(bytes.size()));
    bytes.replace(0, 4, ToMSBLSB(1, 4));   // points into the header
    writeFile(memo, bytes);

    EXPECT_EQ(UFIXFPT(memo), 0);
    EXPECT_EQ(UnMSBLSB(readFile(memo).mid(0, 4)), right);
    TableData back;
    ASSERT_TRUE(readTable(path, back));
    EXPECT_EQ(back.records[1].values[0].toString(), QString(100, QLatin1Char('y')));

    // A partly used last block counts as used: the next free block lies after it.
    QFile::resize(memo, bytes.size() + 10);
    EXPECT_EQ(UFIXFPT(memo), 0);
    EXPECT_EQ(UnMSBLSB(readFile(memo).mid(0, 4)), right + 1);
}

TEST(Ufixfpt, StoredBlockSizesZeroAnd33)
{
    QTemporaryDir dir;
    const QString memo = dir.filePath(S("m.fpt"));
    // A stored 33 means 33 * 512 = 16896 bytes a block: 33892 bytes fill two blocks and begin a
    // third. Taken as 33 bytes a block, the count would be 1028.
    QByteArray bytes(512 * 33 * 2 + 100, '\0');
    bytes.replace(6, 2, ToMSBLSB(33, 2));
    writeFile(memo, bytes);
    EXPECT_EQ(UFIXFPT(memo), 0);
    EXPECT_EQ(UnMSBLSB(readFile(memo).mid(0, 4)), 3u);
    EXPECT_EQ(readFile(memo).mid(6, 2), ToMSBLSB(33, 2));

    // A stored size of zero counts as one byte a block, so 600 bytes give block 600.
    bytes = QByteArray(600, '\0');
    writeFile(memo, bytes);
    EXPECT_EQ(UFIXFPT(memo), 0);
    EXPECT_EQ(UnMSBLSB(readFile(memo).mid(0, 4)), 600u);

    writeFile(memo, QByteArray(100, '\0'));   // shorter than a memo header
    EXPECT_EQ(UFIXFPT(memo), -11);
    EXPECT_EQ(readFile(memo), QByteArray(100, '\0'));
    EXPECT_EQ(UFIXFPT(dir.filePath(S("absent.fpt"))), -ENOENT);
}
