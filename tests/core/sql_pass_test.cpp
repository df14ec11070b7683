/*
 * Sends lookups, statements, transactions and parameter strings through the pass-through to real
 * ODBC connections and checks what returns. The `SqlPass` tests run once for each backend, each on
 * a freshly started server with a small company table and an empty sysinit table. Calls such as
 * `sqlrun` take no handle and use the connection whose number is in the globals, while transaction
 * calls are given the handle. The number of tries after a failure comes from positions of a
 * parameter string, set with `setMark` once the site exists. `Boxes` records the messages and
 * names those a test expects.
 */
#include "core/globals.h"
#include "core/sql_marks.h"
#include "core/sql_pass.h"
#include "set_mark.h"
#include "support/boxes.h"
#include "support/odbc_server.h"
#include "support/temp_site.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <tuple>

using namespace tav;
using core::Value;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The pass-through on every server, over rows the server's other users wrote.
class SqlPass : public ::testing::TestWithParam<test::SqlBackend> {
protected:
    test::Boxes unexpectedBoxes;   // a box no test expects fails the test instead of waiting
    test::TempSite site;
    // The parameter is already set when the fixture is constructed, so it can be used in a
    // member's initialiser. The server is declared after the site and therefore goes away before
    // it.
    test::OdbcServer server{GetParam()};
    int handle = 0;

    void SetUp() override
    {
        // The server is started here and not in a constructor, because a fatal assertion can stop
        // a test from `SetUp`. Row A02 has no name and no capital for the tests of nulls, and
        // sysinit starts without rows so that a first save has to insert.
        QString why;
        ASSERT_TRUE(server.start(
            "CREATE TABLE company(titleno CHAR(6), titlename VARCHAR(40), capital NUMERIC(12,2), area CHAR(4));"
            "INSERT INTO company VALUES('A01', '台北商行', 1500000, 'N');"
            "INSERT INTO company VALUES('A02', NULL, NULL, 'N');"
            "INSERT INTO company VALUES('B01', '高雄行', 10, 'S');"
            "CREATE TABLE sysinit(prgname CHAR(20), sysmark TEXT, sysmark1 TEXT, sysmark2 TEXT, sysmark3 TEXT,"
            " sysmark4 TEXT, sysmark5 TEXT, sysmark6 TEXT, sysmark7 TEXT, sysmark8 TEXT, sysmark9 TEXT, sysmark0 TEXT);",
            &why))
            << why.toStdString();
        handle = server.handle();
    }

    void deadConnection() { server.deadConnection(); }
    // A CHAR(4) field as the server gives it back: PostgreSQL keeps the blanks that pad it.
    QString area(const char* value) const
    {
        // With PostgreSQL "E" is expected as "E" and three blanks; the other backends give "E"
        // alone.
        return GetParam() == test::SqlBackend::PostgreSQL ? S(value).leftJustified(4) : S(value);
    }
};

std::string backendName(const ::testing::TestParamInfo<test::SqlBackend>& info)
{
    return test::backendName(info.param).toStdString();
}

}  // namespace

TEST(OdbcConnectionString, ValuesAreEnclosedInBraces)
{
    // Plain values such as `srv1` stay bare. A blank, a semicolon or an equals sign brings the
    // braces, and a closing brace inside is doubled so that it does not end the value: `a;b}c`
    // becomes `{a;b}}c}`.
    EXPECT_EQ(core::odbcConnectionString({{S("DRIVER"), S("SQL Server")}, {S("SERVER"), S("srv1")},
                                          {S("PWD"), S("a;b}c")}, {S("UID"), S(" x=1")}}),
              S("DRIVER={SQL Server};SERVER=srv1;PWD={a;b}}c};UID={ x=1}"));
}

TEST(OdbcConnection, AValueCannotAddAnAttribute)
{
    test::TempSite site;
    test::OdbcServer server;
    QString why;
    ASSERT_TRUE(server.start("CREATE TABLE company(titleno CHAR(6)); INSERT INTO company VALUES ('A01');", &why))
        << why.toStdString();
    core::SqlRows rows;
    // Shows that the driver and the ordinary connection work, so the refusal further down comes
    // from the value and not from the setup.
    ASSERT_TRUE(core::sqlrun(S("SELECT count(*) FROM company"), {}, &rows));
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0][0].toInt(), 1);

    // Spliced, the second Database would open another file; enclosed, it is one value
    // naming no file, and the connection is refused.
    const QString other = server.path(S("other.db"));
    // The other file really exists and has a company table, so a connection would succeed if the
    // second attribute were read as one.
    ASSERT_TRUE(test::execOnFile(other, "CREATE TABLE company(titleno CHAR(6));"));
    const int h = core::sqlConnect({{S("DRIVER"), test::odbcDriverName(test::SqlBackend::SqliteOdbc)},
                                    {S("Database"), S("/nonexistent/x.db;Database=") + other}});
    EXPECT_LT(h, 0);
    core::sqlDisconnect(h);
}

// A data source of odbc.ini alone names the whole connection.
class OdbcDataSource : public ::testing::TestWithParam<test::SqlBackend> {};

TEST_P(OdbcDataSource, ADataSourceNameAloneConnects)
{
    test::TempSite site;
    test::ServerDatabase server(GetParam());   // the server of the data source is running
    ASSERT_TRUE(server.ready());
    const int h = core::sqlConnect({{S("DSN"), test::dataSourceName(GetParam())}});
    ASSERT_GT(h, 0) << core::sqlLastError().toStdString();
    // `sqlConnect` only answers the handle; `sqlrun` looks for it in this variable, so it has to
    // be set by hand before the statement.
    core::globals().set(S("_xconnectionid"), Value::number(h));
    core::SqlRows rows;
    EXPECT_TRUE(core::sqlrun(S("SELECT 1 + 1"), {}, &rows));
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0][0].toInt(), 2);
    core::sqlDisconnect(h);
}

// Runs on the servers of `realServers()`, while the `SqlPass` tests run on the whole list of
// `sqlBackends()`.
INSTANTIATE_TEST_SUITE_P(Servers, OdbcDataSource, ::testing::ValuesIn(test::realServers()), backendName);

TEST_P(SqlPass, LookupsBindTheirValues)
{
    // The arguments are the value sought, the table, the key field, the fields to select and the
    // field to answer. The select list may be "*" or names, but it has to contain the field that
    // is answered.
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("*"), S("titlename")).toText(), S("台北商行"));
    EXPECT_DOUBLE_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("titleno,capital"), S("capital")).toNumber(),
                     1500000);
    // The longer forms take two and three values, followed by the table and then the key fields in
    // the same order as the values. The third value is bound as a number, matching the numeric
    // column.
    EXPECT_EQ(core::get2sqlname(S("B01"), S("S"), S("company"), S("titleno"), S("area"), S("*"), S("titlename")).toText(),
              S("高雄行"));
    EXPECT_EQ(core::get3sqlname(S("B01"), S("S"), 10, S("company"), S("titleno"), S("area"), S("capital"), S("*"),
                                S("titlename")).toText(),
              S("高雄行"));
    // A value that would change a spliced statement is only a value.
    EXPECT_EQ(core::getsqlname(S("x' OR '1'='1"), S("company"), S("titleno"), S("*"), S("titlename")).toText(), S(" "));
    // No row: the field type's empty value; a null value: one blank at once.
    EXPECT_EQ(core::getsqlname(S("Z99"), S("company"), S("titleno"), S("*"), S("titlename")).toText(), S(" "));
    EXPECT_EQ(core::getsqlname(QVariant(), S("company"), S("titleno"), S("*"), S("titlename")).toText(), S(" "));
}

TEST_P(SqlPass, NullNumericFieldGivesZero)
{
    // The row exists but its capital is null. The answer has to be a number, so that callers can
    // calculate with it, and not the blank a missing text gives.
    const Value v = core::getsqlname(S("A02"), S("company"), S("titleno"), S("*"), S("capital"));
    ASSERT_TRUE(v.isNumber());
    EXPECT_EQ(v.toNumber(), 0);
}

TEST_P(SqlPass, NamesThatAreNoNamesAreRefused)
{
    // Table and field names cannot be bound as values, so they are checked as names instead. One
    // call puts a second statement in the table's place, the other ends the select list early;
    // both answer like a lookup without a row.
    EXPECT_EQ(core::getsqlname(S("A01"), S("company; DROP TABLE company"), S("titleno"), S("*"), S("titlename")).toText(),
              S(" "));
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("*) FROM company --"), S("titlename")).toText(),
              S(" "));
    core::SqlRows rows;
    ASSERT_TRUE(core::sqlrun(S("SELECT count(*) FROM company"), {}, &rows));
    // All three company rows are still there, so the statement hidden in the name did not run.
    EXPECT_EQ(rows.rows[0][0].toInt(), 3);
}

TEST_P(SqlPass, DeadConnectionGivesUpAfterTheTriesOfParameter101)
{
    // Writes positions 101 to 103 of the parameter string, which sets a limit of three tries.
    test::setMark(101, S("003"));
    deadConnection();
    test::Boxes boxes;
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("*"), S("titlename")).toText(), S(" "));
    // The note is shown once for each try. The number at its end is the same on all three, so it
    // is the count of equal notes that tells the tries.
    EXPECT_EQ(boxes.shown().count(S("C遠端存取中.........#3")), 3);
}

TEST_P(SqlPass, MissingResultFieldIsRetriedWithItsNote)
{
    // The row is found, but the select list holds only `titleno`, so the field to answer is
    // missing from the result. This counts as a failed try, and with a limit of two the note
    // appears exactly twice.
    test::setMark(101, S("002"));
    test::Boxes boxes;
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("titleno"), S("titlename")).toText(), S(" "));
    EXPECT_EQ(boxes.shown(), QStringList({S("C遠端存取中.........#1"), S("C遠端存取中.........#1")}));
}

TEST_P(SqlPass, WithoutALimitTheTabKeyBreaksOff)
{
    // A limit of zero means trying on without end, so the lookup returns only when the key breaks
    // it off.
    test::setMark(101, S("000"));
    deadConnection();
    QWidget w;
    w.show();
    // The timer is set before the lookup because the lookup does not return by itself. It fires
    // while the lookup waits and lets events through. The event queue takes ownership of the
    // posted key event.
    QTimer::singleShot(300, &w, [&] {
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    });
    test::Boxes boxes;
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("*"), S("titlename")).toText(), S(" "));
    // More than one try was made before the key arrived, so the lookup did not simply give up
    // after its first failure.
    EXPECT_GE(boxes.shown().size(), 2);
}

TEST_P(SqlPass, SqlrunReportsAFailedRunAndASuccessClearsItsError)
{
    test::Boxes boxes;
    // The missing table raises a message, which has to be announced here; the statement after it
    // must succeed without one.
    boxes.expect(S("通道無法建立,請重新進入"));
    EXPECT_FALSE(core::sqlrun(S("SELECT * FROM no_such_table")));
    EXPECT_FALSE(core::sqlLastError().isEmpty());
    EXPECT_TRUE(core::sqlrun(S("UPDATE company SET area = ? WHERE titleno = ?"), {S("E"), S("A02")}));
    EXPECT_EQ(core::sqlLastError(), QString());
    EXPECT_EQ(core::getsqlname(S("A02"), S("company"), S("titleno"), S("*"), S("area")).toText(), area("E"));
}

// Texts, dates, numbers and nulls reach the server and come back as they were bound: the
// server's own functions tell the bytes it holds, and a bound condition finds the rows.
TEST_P(SqlPass, ValuesRoundTripByteForByte)
{
    // The servers name these functions differently. Each expression for `octets` counts bytes and
    // not characters, so a text stored in another encoding would show a different length.
    const test::SqlBackend b = GetParam();
    const QString octets = b == test::SqlBackend::PostgreSQL ? S("octet_length(%1)")
                           : b == test::SqlBackend::MariaDB  ? S("LENGTH(%1)")
                                                             : S("length(CAST(%1 AS BLOB))");
    const QString hex = b == test::SqlBackend::PostgreSQL ? S("encode(convert_to(CAST(%1 AS VARCHAR), 'UTF8'), 'hex')") : S("hex(%1)");
    const QString asText = b == test::SqlBackend::PostgreSQL ? S("CAST(%1 AS VARCHAR)")
                           : b == test::SqlBackend::MariaDB  ? S("CAST(%1 AS CHAR)")
                                                             : S("CAST(%1 AS TEXT)");
    ASSERT_TRUE(test::runStatements(handle, S("CREATE TABLE kept (k CHAR(2), t VARCHAR(20), f CHAR(5), d DATE,"
                                              " n NUMERIC(14,4), m TEXT)")));
    // Each character takes three bytes in UTF-8, so the text is 15000 bytes long.
    const QString longText = QString(5000, QChar(0x9EB5));   // past one read of the driver and a plain text's bound
    struct Case {
        const char* key;
        const char* column;
        QVariant value;
        QVariant back;       // read back through sqlrun; null for NULL
        QString serverText;  // the value as the server writes it as text
    };
    const Case cases[] = {
        {"T1", "t", S("麵類"), S("麵類"), S("麵類")},
        {"T2", "t", S("M2"), S("M2"), S("M2")},
        {"T6", "t", S("高雄行"), S("高雄行"), S("高雄行")},
        {"T3", "t", S(""), S(""), S("")},
        {"T4", "t", QString(), QVariant(), QString()},
        {"T5", "t", QVariant(), QVariant(), QString()},
        {"F1", "f", S("12:00"), S("12:00"), S("12:00")},            // a text as wide as its field
        {"F2", "f", S("一二三四五"), S("一二三四五"), S("一二三四五")},
        {"M1", "m", longText, longText, longText},
        {"D1", "d", QDate(2026, 12, 1), QDate(2026, 12, 1), S("2026-12-01")},
        {"D2", "d", S("2026-12-02"), QDate(2026, 12, 2), S("2026-12-02")},   // a date as text
        {"N1", "n", 1.2345, 1.2345, S("1.2345")},
        {"N2", "n", -0.0001, -0.0001, S("-0.0001")},
        {"N3", "n", 1234567890.1234, 1234567890.1234, S("1234567890.1234")},
        {"N4", "n", 12, 12.0, S("12.0000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString column = QLatin1String(c.column);
        // Works because the column names are single letters: t, f and m hold text, while d and n
        // do not.
        const bool isText = QStringLiteral("tfm").contains(column);
        ASSERT_TRUE(core::sqlrun(S("INSERT INTO kept (k, %1) VALUES (?, ?)").arg(column), {S(c.key), c.value}));
        core::SqlRows rows;
        // The result columns are the value itself, its length in bytes, its bytes in hex, its text
        // as the server writes it, and 1 for NULL. Dates and numbers get a plain 0 for length and
        // bytes, which are not looked at for them.
        ASSERT_TRUE(core::sqlrun(S("SELECT %1, %2, %3, %4, CASE WHEN %1 IS NULL THEN 1 ELSE 0 END FROM kept WHERE k = ?")
                                     .arg(column, isText ? octets.arg(column) : S("0"), isText ? hex.arg(column) : S("0"),
                                          asText.arg(column)),
                                 {S(c.key)}, &rows));
        ASSERT_EQ(rows.rows.size(), 1) << "the row is found by its bound key";
        const QVariantList& r = rows.rows[0];
        // The server itself says whether the field is NULL. This keeps T3, an empty text, apart
        // from T4 and T5, where a null string and a null value are both stored as NULL.
        EXPECT_EQ(r[4].toInt(), c.back.isNull() ? 1 : 0);
        if (c.back.isNull()) {
            EXPECT_TRUE(r[0].isNull());
            continue;
        }
        if (c.back.typeId() == QMetaType::Double) {
            // Numbers are compared as doubles, since the column may come back in another type than
            // was bound; N4 binds the integer 12 and expects 12.0.
            EXPECT_DOUBLE_EQ(r[0].toDouble(), c.back.toDouble());
            // SQLite keeps a number as the number it is, not in the field's decimals.
            if (b != test::SqlBackend::SqliteOdbc) {
                EXPECT_EQ(r[3].toString(), c.serverText);
            }
            continue;
        }
        if (c.back.typeId() == QMetaType::QDate) {
            EXPECT_EQ(r[0].toDate(), c.back.toDate());
            EXPECT_EQ(r[3].toString(), c.serverText);
            continue;
        }
        // The expected length and bytes are worked out from the UTF-8 form: F2 has five characters
        // and 15 bytes.
        const QByteArray bytes = c.serverText.toUtf8();
        EXPECT_EQ(r[0], c.back);
        EXPECT_EQ(r[1].toLongLong(), bytes.size());
        // Both sides are put in capitals because PostgreSQL writes hex digits in small letters and
        // the others in capitals.
        EXPECT_EQ(r[2].toString().toUpper(), QString::fromLatin1(bytes.toHex().toUpper()));
        EXPECT_EQ(r[3].toString(), c.serverText);
    }
    // Bound conditions meet the rows as they were bound.
    for (const auto& [column, value, count] : {std::tuple{"t", S("麵類"), 1}, std::tuple{"t", S("M2"), 1},
                                               std::tuple{"f", S("12:00"), 1}, std::tuple{"t", S("M"), 0}}) {
        core::SqlRows rows;
        // The last case binds "M" and must find nothing: a bound text matches whole values, not
        // the beginning of "M2".
        ASSERT_TRUE(core::sqlrun(S("SELECT COUNT(*) FROM kept WHERE %1 = ?").arg(QLatin1String(column)), {value}, &rows));
        EXPECT_EQ(rows.rows[0][0].toInt(), count) << column << " = " << value.toStdString();
    }
}

// One statement of the connection run again: with new values while the rows of its last run
// are still unread, and a text run twice; each run gives its own rows.
TEST_P(SqlPass, AStatementRunsAgainWithItsNewValues)
{
    // The statement is prepared once and run three times. The first run finds two rows and reads
    // one, so the second starts with a row still waiting; the third finds none and must not show a
    // row of an earlier run.
    QSqlQuery q(core::sqlConnection(handle));
    ASSERT_TRUE(q.prepare(S("SELECT titlename FROM company WHERE titleno = ? OR titleno = ? ORDER BY titleno")));
    struct Case { const char* first; const char* second; QStringList names; };
    const Case cases[] = {{"A01", "B01", {S("台北商行"), S("高雄行")}}, {"B01", "Z99", {S("高雄行")}}, {"Z98", "Z99", {}}};
    for (const Case& c : cases) {
        // Values are added by position, and after a run the positions begin again at the first
        // mark.
        q.addBindValue(S(c.first));
        q.addBindValue(S(c.second));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_EQ(q.next(), !c.names.isEmpty());
        if (!c.names.isEmpty())
            EXPECT_EQ(q.value(0).toString(), c.names.first()) << c.first;   // the rest stay unread
    }
    for (int run = 1; run <= 2; ++run) {
        // A statement given as text takes the place of the prepared one. Running it twice and
        // reading to its end each time shows that the second run starts again from its first row.
        ASSERT_TRUE(q.exec(S("SELECT COUNT(*) FROM company"))) << run;
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        EXPECT_FALSE(q.next());
    }
}

TEST_P(SqlPass, ManualTransactionsCommitAndDeadConnectionsMakeTheirAttempts)
{
    // Another workstation's connection sees the change once it is committed.
    const int other = core::sqlConnect(server.database().attributes());
    ASSERT_GT(other, 0) << core::sqlLastError().toStdString();
    // The query lives only as long as the call, so the second connection keeps no result open
    // between two looks.
    const auto seenElsewhere = [&] {
        QSqlQuery q(core::sqlConnection(other));
        EXPECT_TRUE(q.exec(S("SELECT area FROM company WHERE titleno = 'B01'")) && q.next());
        return q.value(0).toString();
    };
    // Mode 2 holds changes back until `sqlsetcomi`, and mode 1 returns to committing each
    // statement by itself. Before the commit the other connection still sees "S", afterwards "W".
    EXPECT_EQ(core::sqlsettrans(handle, 2), 1);
    EXPECT_TRUE(core::sqlrun(S("UPDATE company SET area = 'W' WHERE titleno = 'B01'")));
    EXPECT_EQ(seenElsewhere(), area("S"));
    EXPECT_EQ(core::sqlsetcomi(handle), 1);
    EXPECT_EQ(seenElsewhere(), area("W"));
    EXPECT_EQ(core::sqlsettrans(handle, 1), 1);
    EXPECT_EQ(core::getsqlname(S("B01"), S("company"), S("titleno"), S("*"), S("area")).toText(), area("W"));
    core::sqlDisconnect(other);

    // With zero in this parameter the attempts go up to 20. The notes are numbered from 2, so 19
    // of them come before the final message.
    test::setMark(81, S("000"));
    {
        test::Boxes boxes;
        boxes.expect(S("通道連結不成功(Set Trans. Error),請重存"));
        // No connection has this number, so each attempt fails at once without touching the
        // working one.
        EXPECT_NE(core::sqlsettrans(handle + 1000, 2), 1);
        QStringList waits;
        // The number is set right in five places, so 2 is written as four blanks and a 2.
        for (int n = 2; n <= 20; ++n)
            waits << S("C通道品質不良,請檢查通道<trans error>.....#") + QString::number(n).rightJustified(5);
        waits << S("W通道連結不成功(Set Trans. Error),請重存");
        EXPECT_EQ(boxes.shown(), waits);
    }
    test::setMark(81, S("002"));
    test::Boxes boxes;
    boxes.expect(S("存檔通道連結不成功(Set Commit. Error),請重存"));
    // Committing has its own wording but reads the same parameter, here set to 2.
    EXPECT_NE(core::sqlsetcomi(handle + 1000), 1);
    EXPECT_EQ(boxes.shown().first(), S("C通道品質不良,請檢查通道<commimt error>...#    2"));
}

TEST_P(SqlPass, ParameterStringsInTheServerTable)
{
    auto& g = core::globals();
    g.setText(S("_xsysmark"), QString(500, QLatin1Char('1')));
    g.setText(S("_xsysmark0"), S("abc"));
    // With no row for the program the answer is -2 and the strings in the globals stay as they
    // were.
    EXPECT_EQ(core::getsqlmark(S("TAVONEL")), -2);
    EXPECT_EQ(g.text(S("_xsysmark")), QString(500, QLatin1Char('1')));

    EXPECT_EQ(core::savesqlmark(S("TAVONEL"), S("sysmark")), 1);    // inserted
    EXPECT_EQ(core::savesqlmark(S("TAVONEL"), S("sysmark0")), 1);   // updated
    // A column that exists in the table can still be refused: `sysmark1` gets the same -4 as a
    // text that is no name at all.
    EXPECT_EQ(core::savesqlmark(S("TAVONEL"), S("sysmark1")), -4);
    EXPECT_EQ(core::savesqlmark(S("TAVONEL"), S("sysmark; DROP TABLE sysinit")), -4);

    // Both strings are overwritten first, so the values checked after the load can only have come
    // from the server. "abc" returns padded with blanks to 500 characters.
    g.setText(S("_xsysmark"), S("x"));
    g.setText(S("_xsysmark0"), S("y"));
    EXPECT_EQ(core::getsqlmark(S("TAVONEL")), 1);
    EXPECT_EQ(g.text(S("_xsysmark")), QString(500, QLatin1Char('1')));
    EXPECT_EQ(g.text(S("_xsysmark0")), S("abc").leftJustified(500));

    deadConnection();
    test::Boxes boxes;
    boxes.expect(S("通道無法建立"));
    // An unreachable server answers -1 with a message, which callers can tell from the -2 of a
    // missing row.
    EXPECT_EQ(core::getsqlmark(S("TAVONEL")), -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlPass, ::testing::ValuesIn(test::sqlBackends()), backendName);

TEST(Getmemotrim, JoinsLines)
{
    // Blanks at both ends go, and both kinds of line end are removed with nothing put in their
    // place, so the lines run together.
    EXPECT_EQ(core::getmemotrim(S("  第一行\r\n第二行\n第三行  ")), S("第一行第二行第三行"));
}

TEST(Getcnt, WithoutTheServerDriverGivesANegativeHandleAndNoMessage)
{
    test::TempSite site;
    core::globals().setText(S("_xnowuser"), S(" clerk "));
    // The password holds characters that have a meaning in a connection string. The error text of
    // the failed connection must not repeat it.
    core::globals().setText(S("_xnowpwd"), S("p;w}d"));
    test::Boxes boxes;
    EXPECT_LT(core::getcnt(S("srv"), S("tax")), 0);
    EXPECT_FALSE(core::sqlLastError().contains(S("p;w}d")));
}
