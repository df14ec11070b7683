// The in-place append of one record to table files made by other products: every byte of the
// file but the record count, the last-update date and the new record (with the end mark after
// it) stays as it was, whatever the type byte, the header's flags, the backlink and the field
// types; every field at its declared width; bytes after the counted records written over; a
// file with a structural index, a damaged file, a value too wide and a field it cannot write
// are not written. Another program's record locks on the file (a child process) are waited
// for, and that program meets the append's own.

#include "platform/dbf/record_append.h"
#include "platform/dbf/table_file.h"
#include "platform/text/big5.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/hand_table.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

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
    HandTable numericDate = dBaseTable();
    numericDate.fields[2].type = 'N';   // the date given cannot stand in a number
    HandTable unknownType = dBaseTable();
    unknownType.fields[5].type = 'X';   // no value given: its empty value is not known either
    HandTable narrowCounter = foxProTable();
    narrowCounter.fields.insert(0, HandField{"ID", 'I', 2, 0, 0x0C, little(41, 4) + char(1)});
    for (QByteArray& r : narrowCounter.records)
        r.insert(1, QByteArray(2, '\0'));
    QVariantMap memoText = kValues;
    memoText.insert(S("note"), S("備註"));
    const struct {
        const char* name;
        HandTable table;
        AppendOutcome outcome;
        int countAs;   // -1: as the records are
        QVariantMap values;
    } cases[] = {
        {"structural index, dBase", indexed, AppendOutcome::StructuralIndex, -1, kValues},
        {"structural index, Visual FoxPro", foxIndexed, AppendOutcome::StructuralIndex, -1, kValues},
        {"fewer records than the count", dBaseTable(), AppendOutcome::Failed, 3, kValues},
        {"a value its field cannot hold", numericDate, AppendOutcome::Failed, -1, kValues},
        {"a field of a type the append does not know", unknownType, AppendOutcome::Failed, -1, kValues},
        {"an auto-increment too narrow for an integer", narrowCounter, AppendOutcome::Failed, -1, kValues},
        {"text for a memo field", foxProTable(), AppendOutcome::Failed, -1, memoText},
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
        EXPECT_EQ(appendRecord(path, c.values, &error), c.outcome);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(test::readFile(path), before);
    }
}

// A header that counts fewer records than the file holds: a record written and not yet
// counted (its end mark behind it), a record cut off half-way, bytes after the end mark. The
// count is the file's truth: the counted records read without a word, and the append writes
// over the rest and ends the file with its own record and end mark, a second one after it.
TEST(RecordAppend, BytesAfterTheCountedRecordsAreWrittenOverWithoutAWord)
{
    const HandTable t = dBaseTable();
    const QByteArray counted = test::handTableBytes(t);
    const int end = test::handHeaderLength(t) + 2 * test::handRecordLength(t);
    const QByteArray stray = t.records.first();
    const QByteArray newRecord = appendCases().front().newRecord;
    const struct {
        const char* what;
        QByteArray after;   // what follows the two counted records
    } cases[] = {
        {"a record not yet counted", stray + '\x1a'},
        {"a record cut off", stray.left(stray.size() / 2)},
        {"bytes after the end mark", '\x1a' + QByteArray(3 * stray.size(), 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(S("id_recp.dbf"));
        const QByteArray before = counted.left(end) + c.after;
        test::writeFile(path, before);
        TableData read;
        QString error;
        ASSERT_TRUE(readTable(path, read, &error)) << error.toStdString();
        EXPECT_EQ(read.records.size(), 2);

        for (int n = 3; n <= 4; ++n) {
            ASSERT_EQ(appendRecord(path, kValues, &error), AppendOutcome::Appended) << error.toStdString();
            const QByteArray after = test::readFile(path);
            ASSERT_EQ(after.size(), end + (n - 2) * newRecord.size() + 1);
            EXPECT_EQ(after.mid(4, 4), little(quint32(n), 4));
            EXPECT_EQ(after.mid(8, end - 8), before.mid(8, end - 8));
            EXPECT_EQ(after.mid(end + (n - 3) * newRecord.size(), newRecord.size()), newRecord);
            EXPECT_EQ(after.right(1), QByteArray("\x1a"));
        }
        ASSERT_TRUE(readTable(path, read, &error)) << error.toStdString();
        ASSERT_EQ(read.records.size(), 4);
        EXPECT_EQ(read.records[2].values[0].toString(), S("AB00000101"));
    }
}

// Each field goes in at the width its entry declares, so the record is as long as the header
// says in any type of file. Only Visual FoxPro's types give byte 18 of a field's entry the
// meaning of field flags: elsewhere an integer flagged there as auto-increment is an integer.
TEST(RecordAppend, EveryFieldTakesItsDeclaredWidthAndOnlyVisualFoxProHasAutoIncrements)
{
    const QByteArray minusTwo8 = QByteArray(1, '\xfe') + QByteArray(7, '\xff');
    const struct {
        const char* what;
        unsigned char type;
        int width;
        QByteArray written;   // the field ID of the new record
        quint32 nextAfter;    // the entry's next value after the append
    } cases[] = {
        {"Visual FoxPro, an auto-increment 8 wide", 0x30, 8, little(41, 4) + QByteArray(4, '\0'), 42},
        {"dBase, the flag bits ignored", 0x03, 4, minusTwo8.left(4), 41},
        {"0x0F, the flag bits ignored, 8 wide", 0x0F, 8, minusTwo8, 41},
        {"FoxPro with memo, the flag bits ignored", 0xF5, 4, minusTwo8.left(4), 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandTable t;
        t.type = c.type;
        t.fields = {{"RECPNO", 'C', 10}, {"ID", 'I', c.width, 0, 0x0C, little(41, 4) + char(1)}};
        t.records = {' ' + big5("AB00000050", 10) + little(40, c.width)};
        QTemporaryDir dir;
        const QString path = dir.filePath(S("id_recp.dbf"));
        const QByteArray before = test::handTableBytes(t);
        test::writeFile(path, before);
        QVariantMap values = kValues;
        values.insert(S("id"), -2);
        QString error;
        ASSERT_EQ(appendRecord(path, values, &error), AppendOutcome::Appended) << error.toStdString();
        const QByteArray after = test::readFile(path);
        const int recordLength = test::handRecordLength(t);
        const int end = test::handHeaderLength(t) + recordLength;
        ASSERT_EQ(after.size(), before.size() + recordLength);
        EXPECT_EQ(after.mid(end, recordLength), ' ' + big5("AB00000101", 10) + c.written);
        const int entry = 64;
        EXPECT_EQ(after.mid(entry + 19, 4), little(c.nextAfter, 4));
        EXPECT_EQ(after.mid(8, entry + 19 - 8), before.mid(8, entry + 19 - 8));
        EXPECT_EQ(after.mid(entry + 23, end - entry - 23), before.mid(entry + 23, end - entry - 23));
        EXPECT_EQ(after.right(1), QByteArray("\x1a"));
        TableData read;
        EXPECT_TRUE(readTable(path, read, &error)) << error.toStdString();
    }
}

TEST(RecordAppend, AMissingFileIsAFailureNamingIt)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_EQ(appendRecord(dir.filePath(S("id_recp.dbf")), kValues, &error), AppendOutcome::Failed);
    EXPECT_TRUE(error.contains(S("id_recp.dbf")));
}

namespace {

struct flock writeLock(const QStringList& args)
{
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(args.at(1).toLongLong());
    range.l_len = off_t(args.at(2).toLongLong());
    return range;
}

}  // namespace

// Child, another program on the file: args path, first byte, length. Holds a write lock on
// those bytes until it is killed.
TEST(TableFilePeerChild, Hold)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    const int fd = ::open(QFile::encodeName(args->at(0)).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock range = writeLock(*args);
    ASSERT_EQ(::fcntl(fd, F_SETLKW, &range), 0);
    test::childSay(S("held"));
    std::this_thread::sleep_for(std::chrono::minutes(2));
}

// Child: args path, first byte, length. Says whether another process holds a lock that
// meets a write lock on those bytes: "free", or "held" and the holder's process id.
TEST(TableFilePeerChild, Probe)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    const int fd = ::open(QFile::encodeName(args->at(0)).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock range = writeLock(*args);
    ASSERT_EQ(::fcntl(fd, F_GETLK, &range), 0);
    test::childSay(range.l_type == F_UNLCK ? S("free") : S("held %1").arg(range.l_pid));
    ::close(fd);
}

namespace {

// What another program finds on `length` bytes from `start` of the file: "free" or "held <pid>".
QString probe(const QString& path, qint64 start, qint64 length)
{
    test::ChildProcess p(S("TableFilePeerChild.Probe"), {path, QString::number(start), QString::number(length)});
    if (!p.start() || !p.waitForFinished() || p.exitCode() != 0)
        return p.output();
    for (const QString& line : p.lines())
        if (line == S("free") || line.startsWith(S("held ")))
            return line;
    return p.output();
}

}  // namespace

TEST(RecordAppend, AnotherProgramsLockOnTheHeaderOrTheNewRecordIsWaitedForAndMeetsTheAppendsOwn)
{
    const HandTable t = dBaseTable();
    const int headerLength = test::handHeaderLength(t);
    const int end = headerLength + 2 * test::handRecordLength(t);
    const int tailLength = test::handRecordLength(t) + 1;
    const QString ours = S("held %1").arg(QCoreApplication::applicationPid());
    const struct {
        const char* what;
        qint64 start, length;   // the bytes the other program holds
    } cases[] = {
        {"the header", 0, headerLength},
        {"the new record's bytes", end, tailLength},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(S("id_recp.dbf"));
        const QByteArray before = test::handTableBytes(t);
        test::writeFile(path, before);
        test::ChildProcess holder(S("TableFilePeerChild.Hold"), {path, QString::number(c.start), QString::number(c.length)});
        ASSERT_TRUE(holder.start());
        ASSERT_TRUE(holder.waitForLine(S("held"))) << holder.output().toStdString();

        // A wait given up: the lock is said and the file is as it was.
        int refusals = 0;
        QString error;
        EXPECT_EQ(appendRecord(path, kValues, &error, [&](int refused) { return (refusals = refused) < 3; }),
                  AppendOutcome::Failed);
        EXPECT_EQ(refusals, 3);
        EXPECT_TRUE(error.contains(S("目前檔案被鎖定"))) << error.toStdString();
        EXPECT_EQ(test::readFile(path), before);

        // A wait that lasts until the other program lets go. While the append waits for the
        // record's bytes it holds the header: a third program finds it held by the append.
        QString headerWhileWaiting;
        const QString theirs = S("held %1").arg(holder.pid());
        const bool appended = appendRecord(path, kValues, &error, [&](int) {
            if (holder.running()) {
                headerWhileWaiting = probe(path, 0, headerLength);
                holder.kill();
            }
            return true;
        }) == AppendOutcome::Appended;
        ASSERT_TRUE(appended) << error.toStdString();
        EXPECT_EQ(headerWhileWaiting, c.start == 0 ? theirs : ours);
        EXPECT_EQ(test::readFile(path).mid(4, 4), little(3, 4));

        // Done, it holds nothing and has left nothing beside the file.
        EXPECT_EQ(probe(path, 0, headerLength), S("free"));
        EXPECT_EQ(probe(path, end, tailLength), S("free"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{S("id_recp.dbf")});
    }
}
