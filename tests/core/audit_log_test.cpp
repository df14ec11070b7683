// The audit log: its table, the rows written, and the start's archive.

#include "core/audit_log.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/sql_pass.h"
#include "platform/text/trim.h"
#include "support/boxes.h"
#include "support/odbc_server.h"
#include "support/temp_site.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace tav;
using core::globals;

namespace {

// Position 104 counted from one is index 103. A one-character `v` keeps the length of the string,
// so the marks after it stay at their positions.
void setMark104(const QString& v)
{
    QString s = globals().text("_xsysmark");
    s.replace(103, 1, v);
    globals().setText("_xsysmark", s);
}

// Reads the log file directly, apart from the program's own routines.
struct LogReader {
    // The connection name "reader" is fixed, so one LogReader at a time may live. Opening also
    // creates the SQLite file when it is missing, which the renewal test uses to build an old log
    // by hand.
    explicit LogReader(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
        db.setDatabaseName(path);
        db.open();
    }
    // Qt wants no query or QSqlDatabase object left on a connection when it is removed. The
    // constructor's `db` and the methods' queries are locals for that reason, and a test with its
    // own query must declare it after the reader so that it goes first.
    ~LogReader() { QSqlDatabase::removeDatabase("reader"); }
    // The records are copies, so they can still be read after a temporary LogReader has gone.
    // `_rid` gives the order of insertion.
    QList<QSqlRecord> rows()
    {
        QList<QSqlRecord> r;
        QSqlQuery q(QSqlDatabase::database("reader"));
        q.exec("SELECT * FROM syskvlog ORDER BY _rid");
        while (q.next())
            r << q.record();
        return r;
    }
    QStringList fields()
    {
        QStringList f;
        QSqlQuery q(QSqlDatabase::database("reader"));
        q.exec("PRAGMA table_info(syskvlog)");
        // Column 0 of table_info is the position of the field, column 1 its name.
        while (q.next())
            f << q.value(1).toString();
        return f;
    }
    // ASSERT_TRUE needs a void function and leaves only this one: after a failed statement the
    // calling test goes on, already marked as failed.
    void exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database("reader"));
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
};

// Fills the log with `n` rows in one statement.
void fillLog(qint64 n)
{
    LogReader r(core::auditLogPath());
    r.exec(QString("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                   "INSERT INTO syskvlog (datadate, sysname, tradeno, starttime, okmark, transnote) "
                   "SELECT '2024-03-15', '銷貨發票', 'AB' || printf('%08d', i), '14:05:00', 'OK', 'n' || i FROM c")
               .arg(n));
}

QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

class AuditLog : public ::testing::Test {
protected:
    // Mark 104 is set to "1" before the table is made. The fixed `_xtoday` appears in the composed
    // note, while `datadate` follows the real clock. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        setMark104("1");
        globals().set("_xtoday", core::Value::date(QDate(2024, 3, 15)));
        ASSERT_TRUE(core::Crtkvlog());
    }
    test::TempSite site;
    test::Boxes unexpectedBoxes;   // any box not expected by a test fails it
};

}  // namespace

TEST_F(AuditLog, TheTableHasItsFieldsInOrder)
{
    // The archive's heading line has these names in the same order, without `_rid` and `rem`.
    EXPECT_EQ(LogReader(core::auditLogPath()).fields(),
              QStringList({"_rid", "datadate", "sysname", "tradeno", "starttime", "cmdname", "hostid", "osuser",
                           "dbuser", "okmark", "rem", "transnote"}));
}

TEST_F(AuditLog, ARowWithTranslatedButtonAndTheComposedNote)
{
    globals().setText("_xnowuser", "clerk01");
    globals().setText("_xsysrunid", "_RUNID0001");
    // The fourth argument lands in `okmark`; the fifth goes into the note. The note is `_xtoday`,
    // a slash, that fifth argument and the run id: 8 + 1 + 2 + 10 = 21 positions, so the last "1"
    // of `_RUNID0001` is lost.
    core::insertlog("銷貨發票開立", "AB12345678", "SaveBtn", "新增", "OK");
    // Blanks and letter case do not matter when the button name is looked up.
    core::insertlog("銷貨發票開立", "AB12345678", " s a v e b t n", "", "");
    // A name without a translation is stored as it came. The edition "DBF" writes to the local
    // log, as leaving the edition out does.
    core::insertlog("銷貨發票開立", "離開處理", "closebtn", "EXIT", "", "", "DBF");
    const auto rows = LogReader(core::auditLogPath()).rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value("cmdname").toString(), "存檔");
    EXPECT_EQ(rows[1].value("cmdname").toString(), "存檔");
    EXPECT_EQ(rows[2].value("cmdname").toString(), "closebtn");
    EXPECT_EQ(rows[0].value("transnote").toString(), "20240315/OK_RUNID000") << "cut to 20 positions";
    EXPECT_EQ(rows[0].value("dbuser").toString(), "clerk01");
    EXPECT_EQ(rows[0].value("okmark").toString(), "新增");
    EXPECT_EQ(rows[0].value("rem").toString(), "");
    EXPECT_EQ(rows[0].value("datadate").toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(rows[0].value("starttime").toString().size(), 8);
    EXPECT_FALSE(rows[0].value("hostid").toString().isEmpty());
    EXPECT_EQ(core::auditLogRows(), 3);
}

TEST_F(AuditLog, WithParameter104AtZeroNothingIsWrittenOrOpened)
{
    setMark104("0");
    // SetUp has already made the log, so it is removed first: whatever insertlog then created
    // would show in auditLogExists().
    QFile::remove(core::auditLogPath());
    core::insertlog("x", "y", "NEWBTN", "", "");
    EXPECT_FALSE(core::auditLogExists());
    // Neither "0" nor "1": written when the table exists, silently nothing when it does not.
    setMark104(" ");
    core::insertlog("x", "y", "NEWBTN", "", "");
    EXPECT_FALSE(core::auditLogExists());
}

TEST_F(AuditLog, TheSqlEditionWithoutAServerChannelSaysSo)
{
    // The message is expected here because no server was started. The zero rows below show that
    // the SQL edition does not fall back to the local log.
    test::Boxes boxes;
    boxes.expect("LOG通道無法建立!");
    core::insertlog("x", "y", "NEWBTN", "", "", "", "SQL");
    EXPECT_EQ(core::auditLogRows(), 0);
}

// The SQL edition over ODBC, on every server: the server's tables (made by the server's
// owner, here the test), the main one with its date as DATE or as CHAR(8); every value
// bound, the suffix or `_xlog_head` naming the table; a failed insert says the one message.
class AuditLogSql : public AuditLog, public ::testing::WithParamInterface<test::SqlBackend> {};

TEST_P(AuditLogSql, TheSqlEditionWritesTheServersTable)
{
    // A CHAR field as the server gives it back, without the blanks that pad it.
    const auto field = [](const QVariant& v) { return text::rightTrimmed(v.toString()); };
    // Each round builds its own server and tables, so the counts of one row below hold for both
    // column types.
    for (const char* datadate : {"CHAR(8)", "DATE"}) {
        SCOPED_TRACE(datadate);
        if (QString(datadate) == "DATE" && GetParam() == test::SqlBackend::SqliteOdbc)
            continue;   // SQLite has no dates: a DATE column keeps the text as it came
        test::OdbcServer server(GetParam());
        QString why;
        QString tables;
        // Only the main table takes the date type under test; the two with a suffix keep CHAR(8).
        for (const char* name : {"syskvlog", "syskvlog_ab", "syskvlog_hq"})
            tables += QString("CREATE TABLE %1 (datadate %2, sysname CHAR(20), tradeno CHAR(20), starttime CHAR(15),"
                              " cmdname CHAR(15), hostid CHAR(20), osuser CHAR(20), dbuser CHAR(20), okmark CHAR(15),"
                              " transnote CHAR(20));")
                          .arg(name, QString(name) == "syskvlog" ? datadate : "CHAR(8)");
        ASSERT_TRUE(server.start(tables.toUtf8().constData(), &why)) << why.toStdString();
        globals().setText("_xnowuser", "clerk01");
        globals().setText("_xsysrunid", "_RUNID0001");
        globals().setText("_xprgver", "SQL");
        // The first round leaves `_xlog_head` at "hq". Without this reset the first row of the
        // next round would go to `syskvlog_hq`.
        globals().setText("_xlog_head", "");
        EXPECT_EQ(core::programEdition(), "SQL");

        core::insertlog("銷貨發票開立", "AB12345678", "SaveBtn", "新增", "OK", "", core::programEdition());
        // Blanks are taken out of the suffix, so " a b " names `syskvlog_ab`. The quote and the
        // DROP in the first value must arrive as plain text.
        core::insertlog("O'Brien'); DROP TABLE syskvlog; --", "x", "", "", "", " a b ", "SQL");
        globals().setText("_xlog_head", "hq");
        // With an empty suffix `_xlog_head` names the table, here `syskvlog_hq`. The edition is
        // recognised in lower case too.
        core::insertlog("總公司", "x", "closebtn", "", "", "", "sql");
        EXPECT_EQ(core::auditLogRows(), 0) << "nothing in the local log";

        // The tests below address the fields by their place in this SELECT: 0 is `datadate`, 6 is
        // `starttime`. A lambda that returns a value cannot use ASSERT, hence EXPECT.
        const auto serverRows = [&](const char* table) {
            core::SqlRows rows;
            EXPECT_TRUE(core::sqlrun(QString("SELECT datadate, sysname, cmdname, dbuser, okmark, transnote, starttime FROM %1")
                                         .arg(table), {}, &rows));
            return rows.rows;
        };
        const auto main = serverRows("syskvlog");
        // Exactly one row shows that the table outlived the DROP text and that the two rows with a
        // suffix went elsewhere.
        ASSERT_EQ(main.size(), 1);
        // A DATE column is compared as a date. A CHAR(8) column holds eight digits without dashes,
        // unlike the ISO form in the local log.
        if (QString(datadate) == "DATE")
            EXPECT_EQ(main[0][0].toDate(), QDate::currentDate());
        else
            EXPECT_EQ(field(main[0][0]), QDate::currentDate().toString("yyyyMMdd"));
        EXPECT_EQ(field(main[0][1]), "銷貨發票開立");
        EXPECT_EQ(field(main[0][2]), "存檔");
        EXPECT_EQ(field(main[0][3]), "clerk01");
        EXPECT_EQ(field(main[0][4]), "新增");
        EXPECT_EQ(field(main[0][5]), "20240315/OK_RUNID000");
        EXPECT_EQ(field(main[0][6]).size(), 8);
        const auto branch = serverRows("syskvlog_ab");
        ASSERT_EQ(branch.size(), 1);
        EXPECT_EQ(field(branch[0][1]), "O'Brien'); DROP TABL") << "a value, bound and cut to its width";
        const auto head = serverRows("syskvlog_hq");
        ASSERT_EQ(head.size(), 1);
        EXPECT_EQ(field(head[0][2]), "closebtn");

        // No such table, a suffix that is no name, a dead connection: the one message each time.
        for (const char* suffix : {"zz", "a;b", ""}) {
            SCOPED_TRACE(suffix);
            if (!*suffix)
                server.deadConnection();
            test::Boxes boxes;
            boxes.expect("LOG通道無法建立!");
            core::insertlog("x", "y", "NEWBTN", "", "", suffix, "SQL");
        }
    }
}

// Every test of the suite runs once per backend, with the backend's name at the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Servers, AuditLogSql, ::testing::ValuesIn(test::sqlBackends()),
                         [](const auto& info) { return test::backendName(info.param).toStdString(); });

TEST_F(AuditLog, AChineseTextIsCutAtACharacterBoundary)
{
    // Eleven characters go in and ten come back: at two positions each, ten fill a width of 20.
    core::insertlog("一二三四五六七八九十壹", "x", "", "", "");
    EXPECT_EQ(LogReader(core::auditLogPath()).rows()[0].value("sysname").toString(), "一二三四五六七八九十");
}

// A key holding a surrogate without its pair is stored as well-formed UTF-8, the unit as U+FFFD.
TEST_F(AuditLog, ASurrogateAloneIsStoredAsTheReplacementCharacter)
{
    // The array has no closing zero, so its length of 3 is passed along.
    const char16_t key[] = {u'A', 0xD800, u'B'};
    core::insertlog("x", QString::fromUtf16(key, 3), "", "", "");
    LogReader r(core::auditLogPath());
    QSqlQuery q(QSqlDatabase::database("reader"));
    // hex() shows the stored bytes themselves, before Qt decodes them: 41 is A, EFBFBD is U+FFFD
    // and 42 is B.
    ASSERT_TRUE(q.exec("SELECT hex(tradeno) FROM syskvlog"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "41EFBFBD42");
}

TEST_F(AuditLog, StartCreatesTheLogWhenMissingAndKeepsRowsWhenRenewingItsStructure)
{
    QFile::remove(core::auditLogPath());
    // Mark 104 is saved with the settings before the start, so that it does not live in memory
    // alone.
    ASSERT_TRUE(core::writeSettings(globals()));
    ASSERT_EQ(core::Init(1), core::InitResult::Ready);
    EXPECT_TRUE(core::auditLogExists());
    core::Init(0);

    // A log without `rem` is renewed; its rows stay.
    QFile::remove(core::auditLogPath());
    {
        LogReader r(core::auditLogPath());
        r.exec("CREATE TABLE syskvlog (datadate DATE, sysname CHAR(20), okmark CHAR(15))");
        r.exec("INSERT INTO syskvlog VALUES ('2024-01-02', '舊記錄', 'OK')");
    }
    // The restore comes before the mark is set, so it cannot undo it; the settings are written
    // last, with the mark in them.
    ASSERT_TRUE(core::restoreGlobals(globals()));
    setMark104("1");
    ASSERT_TRUE(core::writeSettings(globals()));
    ASSERT_EQ(core::Init(1), core::InitResult::Ready);
    LogReader r(core::auditLogPath());
    EXPECT_TRUE(r.fields().contains("rem"));
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("sysname").toString(), "舊記錄");
    core::Init(0);
}

TEST_F(AuditLog, ArchiveLeavesTenThousandRowsAndArchivesOneMore)
{
    // The file name carries the date and the hour but not the minutes: 14:05 gives `20240315_14`.
    const QDateTime at(QDate(2024, 3, 15), QTime(14, 5));
    const QString archive = core::auditArchivePath(at);
    EXPECT_TRUE(archive.endsWith("upd/kvlog20240315_14.csv"));

    fillLog(10000);
    EXPECT_EQ(core::archiveAuditLog(at), core::ArchiveResult::NotNeeded);
    EXPECT_EQ(core::auditLogRows(), 10000);
    EXPECT_FALSE(QFile::exists(archive));

    // This brings the log to 10001 rows, the smallest number that is archived. The whole log then
    // moves out, not just the surplus row, so the file has 1 + 10001 = 10002 lines.
    fillLog(1);
    test::Boxes boxes;
    boxes.expect("封存異動記錄檔中,請稍後");
    EXPECT_EQ(core::archiveAuditLog(at), core::ArchiveResult::Archived);
    EXPECT_EQ(core::auditLogRows(), 0);
    const QStringList lines = fileLines(archive);
    ASSERT_EQ(lines.size(), 10002);
    QFile raw(archive);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("\xEF\xBB\xBF")) << "UTF-8 marked for spreadsheets";
    EXPECT_EQ(lines[0], "datadate,sysname,tradeno,starttime,cmdname,hostid,osuser,dbuser,okmark,transnote");
    // The date stands without quotes, the texts within them, and a null field becomes an empty
    // pair of quotes.
    EXPECT_EQ(lines[1], "2024-03-15,\"銷貨發票\",\"AB00000001\",\"14:05:00\",\"\",\"\",\"\",\"\",\"OK\",\"n1\"");
}

TEST_F(AuditLog, ASecondArchiveInTheSameHourKeepsTheFirstFilesRows)
{
    const QDateTime at(QDate(2024, 3, 15), QTime(9, 0));
    test::Boxes boxes;
    boxes.expect("封存異動記錄檔中").expect("封存異動記錄檔中");
    fillLog(10001);
    ASSERT_EQ(core::archiveAuditLog(at), core::ArchiveResult::Archived);
    {
        LogReader r(core::auditLogPath());
        // The quote and comma inside the value test the CSV escaping: the quote is doubled, and
        // the comma stays within the field.
        r.exec("INSERT INTO syskvlog (sysname, tradeno) VALUES ('第二次', 'x\",=1+1')");
    }
    fillLog(10001);
    ASSERT_EQ(core::archiveAuditLog(at.addSecs(1800)), core::ArchiveResult::Archived);
    const QStringList lines = fileLines(core::auditArchivePath(at));
    ASSERT_EQ(lines.size(), 1 + 10001 + 10002);
    EXPECT_TRUE(lines[1].contains("\"n1\""));
    EXPECT_TRUE(lines[10002].contains("\"第二次\",\"x\"\",=1+1\"")) << lines[10002].toStdString();
    EXPECT_EQ(lines.filter("datadate,").size(), 1) << "one line of field names";
}

TEST_F(AuditLog, ALogThatCannotBeArchivedIsLeftWhole)
{
    const QDateTime at(QDate(2024, 3, 15), QTime(10, 0));
    // A folder cannot be opened as a file for writing. Both boxes appear, progress and then
    // failure, and the count below shows that no row is deleted when the file was not written.
    fillLog(10001);
    // The archive's place is taken by a folder: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(core::auditArchivePath(at)));
    test::Boxes boxes;
    boxes.expect("封存異動記錄檔中").expect("封存失敗");
    EXPECT_EQ(core::archiveAuditLog(at), core::ArchiveResult::Failed);
    EXPECT_EQ(core::auditLogRows(), 10001);
}
