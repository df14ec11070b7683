// The in-place append of one record to table files made by other products: every byte of the
// file but the record count, the last-update date and the new record (with the end mark after
// it) stays as it was, whatever the type byte, the header's flags, the backlink and the field
// types; a file with a structural index, a damaged file and a value too wide are not written.

#include "platform/dbf/record_append.h"
#include "platform/dbf/table_file.h"
#include "platform/text/big5.h"
#include "support/files.h"
#include "support/hand_table.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::dbf;
using test::HandField;
using test::HandTable;
using test::little;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QByteArray todayBytes()
{
    const QDate d = QDate::currentDate();
    QByteArray b;
    b += char(d.year() - 1900);
    b += char(d.month());
    b += char(d.day());
    return b;
}

QByteArray big5(const char* s, int width) { return text::toCp950(S(s)).leftJustified(width, ' '); }

const QVariantMap kValues{{S("RECPNO"), S("AB00000101")}, {S("tradeno"), S("發票管理")},
                          {S("DataDate"), QDate(2026, 4, 5)}, {S("dbuser"), S("王小明")}};

// The dBase III/IV form: character, numeric, float, date and logical fields, a deleted record.
HandTable dBaseTable()
{
    HandTable t;
    t.type = 0x03;
    t.codePage = 0x78;
    t.fields = {{"RECPNO", 'C', 10}, {"TRADENO", 'C', 10}, {"DATADATE", 'D', 8}, {"DBUSER", 'C', 10},
                {"AMOUNT", 'N', 10, 2}, {"RATE", 'F', 8, 3}, {"DONE", 'L', 1}};
    t.records = {' ' + big5("AB00000050", 10) + big5("S1", 10) + "20260101" + big5("lee", 10) + "    123.45" + "   1.500" + "T",
                 '*' + big5("AB00000051", 10) + big5("", 10) + "        " + big5("", 10) + "          " + "        " + "?"};
    return t;
}

// The Visual FoxPro form inside a database: its backlink, a date-time taking the date, an
// empty date-time, integer, currency, double, memo, a nullable field and its null flags.
HandTable foxProTable()
{
    HandTable t;
    t.type = 0x30;
    t.tableFlags = 0x04;
    t.backlink = "..\\DATA\\KVSTOCK.DBC";
    t.fields = {{"RECPNO", 'C', 10}, {"TRADENO", 'C', 10}, {"DATADATE", 'T', 8}, {"DBUSER", 'C', 10},
                {"SHIPPED", 'T', 8}, {"COUNT", 'I', 4}, {"PRICE", 'Y', 8, 4}, {"RATIO", 'B', 8, 2},
                {"NOTE", 'M', 4, 0, 0x02}, {"QTY", 'F', 12, 2}, {"_NullFlags", '0', 1, 0, 0x05}};
    t.records = {' ' + big5("AB00000049", 10) + big5("S1", 10) + little(2461000, 4) + little(3600000, 4) + big5("lee", 10) +
                 QByteArray(8, '\x07') + little(5, 4) + QByteArray(8, '\x01') + QByteArray(8, '\x02') + little(0, 4) +
                 "       12.50" + QByteArray(1, '\0')};
    return t;
}

struct Case {
    const char* name;
    HandTable table;
    QByteArray newRecord;
};

std::vector<Case> appendCases()
{
    const QDate d(2026, 4, 5);
    return {
        {"dBase 0x03", dBaseTable(),
         ' ' + big5("AB00000101", 10) + big5("發票管理", 10) + "20260405" + big5("王小明", 10) + QByteArray(10, ' ') +
             QByteArray(8, ' ') + " "},
        {"Visual FoxPro 0x30", foxProTable(),
         ' ' + big5("AB00000101", 10) + big5("發票管理", 10) + little(quint32(d.toJulianDay()), 4) + little(0, 4) +
             big5("王小明", 10) + QByteArray(8, '\0') + QByteArray(4, '\0') + QByteArray(8, '\0') + QByteArray(8, '\0') +
             QByteArray(4, '\0') + QByteArray(12, ' ') + QByteArray(1, '\0')},
    };
}

}  // namespace

TEST(RecordAppend, EveryByteButTheCountTheDateAndTheNewRecordStays)
{
    for (const Case& c : appendCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(S("id_recp.dbf"));
        const QByteArray before = test::handTableBytes(c.table);
        test::writeFile(path, before);
        QString error;
        ASSERT_EQ(appendRecord(path, kValues, &error), AppendOutcome::Appended) << error.toStdString();
        const QByteArray after = test::readFile(path);
        const int end = test::handHeaderLength(c.table) + test::handRecordLength(c.table) * int(c.table.records.size());
        ASSERT_EQ(c.newRecord.size(), test::handRecordLength(c.table));
        ASSERT_EQ(after.size(), before.size() + c.newRecord.size());
        EXPECT_EQ(after.left(1), before.left(1));
        EXPECT_EQ(after.mid(1, 3), todayBytes());
        EXPECT_EQ(after.mid(4, 4), little(quint32(c.table.records.size() + 1), 4));
        EXPECT_EQ(after.mid(8, end - 8), before.mid(8, end - 8));   // the rest of the header, the records
        EXPECT_EQ(after.mid(end, c.newRecord.size()), c.newRecord);
        EXPECT_EQ(after.right(1), QByteArray("\x1a"));

        TableData back;
        ASSERT_TRUE(readTable(path, back, &error)) << error.toStdString();
        ASSERT_EQ(back.records.size(), c.table.records.size() + 1);
        EXPECT_EQ(back.records.last().values[0].toString(), S("AB00000101"));
        EXPECT_EQ(back.records.last().values[1].toString(), S("發票管理"));
        EXPECT_EQ(back.records.last().values[3].toString(), S("王小明"));
    }
}

TEST(RecordAppend, AFileWithoutAnEndMarkGetsOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("id_recp.dbf"));
    HandTable t = dBaseTable();
    t.endMark = false;
    const QByteArray before = test::handTableBytes(t);
    test::writeFile(path, before);
    ASSERT_EQ(appendRecord(path, kValues), AppendOutcome::Appended);
    const QByteArray after = test::readFile(path);
    EXPECT_EQ(after.size(), before.size() + test::handRecordLength(t) + 1);
    EXPECT_EQ(after.right(1), QByteArray("\x1a"));
}

TEST(RecordAppend, AnAutoIncrementFieldTakesItsNextValueAndTheHeaderAdvancesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("id_recp.dbf"));
    HandTable t = foxProTable();
    t.fields.insert(0, HandField{"ID", 'I', 4, 0, 0x0C, little(41, 4) + char(1)});
    for (QByteArray& r : t.records)
        r.insert(1, little(40, 4));
    const QByteArray before = test::handTableBytes(t);
    test::writeFile(path, before);
    ASSERT_EQ(appendRecord(path, kValues), AppendOutcome::Appended);
    const QByteArray after = test::readFile(path);
    const int entry = 32;
    EXPECT_EQ(after.mid(entry + 19, 4), little(42, 4));
    const int rest = test::handHeaderLength(t) - entry - 23;
    EXPECT_EQ(after.mid(entry + 23, rest), before.mid(entry + 23, rest));
    const int end = test::handHeaderLength(t) + test::handRecordLength(t);
    EXPECT_EQ(after.mid(end + 1, 4), little(41, 4));
}

TEST(RecordAppend, AFileThatCannotTakeTheRecordStaysByteForByte)
{
    HandTable indexed = dBaseTable();
    indexed.tableFlags = 0x01;
    HandTable foxIndexed = foxProTable();
    foxIndexed.tableFlags = 0x07;
    HandTable miscounted = dBaseTable();
    miscounted.records.append(miscounted.records.first());   // counted below as two
    HandTable numericDate = dBaseTable();
    numericDate.fields[2].type = 'N';   // the date given cannot stand in a number
    const struct {
        const char* name;
        HandTable table;
        AppendOutcome outcome;
        int countAs;   // -1: as the records are
    } cases[] = {
        {"structural index, dBase", indexed, AppendOutcome::StructuralIndex, -1},
        {"structural index, Visual FoxPro", foxIndexed, AppendOutcome::StructuralIndex, -1},
        {"a record beyond the count", miscounted, AppendOutcome::Failed, 2},
        {"a value its field cannot hold", numericDate, AppendOutcome::Failed, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(S("id_recp.dbf"));
        QByteArray before = test::handTableBytes(c.table);
        if (c.countAs >= 0)
            before.replace(4, 4, little(quint32(c.countAs), 4));
        test::writeFile(path, before);
        QString error;
        EXPECT_EQ(appendRecord(path, kValues, &error), c.outcome);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(test::readFile(path), before);
    }
}

TEST(RecordAppend, AMissingFileIsAFailureNamingIt)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_EQ(appendRecord(dir.filePath(S("id_recp.dbf")), kValues, &error), AppendOutcome::Failed);
    EXPECT_TRUE(error.contains(S("id_recp.dbf")));
}
