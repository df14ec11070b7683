#include "core/globals.h"
#include "core/sql_marks.h"
#include "core/sql_pass.h"
#include "set_mark.h"
#include "support/boxes.h"
#include "support/odbc_server.h"
#include "support/sqlite_odbc.h"
#include "support/temp_site.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tav;
using core::Value;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class SqlPass : public ::testing::Test {
protected:
    test::TempSite site;
    test::OdbcServer server;
    int handle = 0;

    void SetUp() override
    {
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
};

}  // namespace

TEST(OdbcConnectionString, ValuesAreEnclosedInBraces)
{
    EXPECT_EQ(core::odbcConnectionString({{S("DRIVER"), S("SQL Server")}, {S("SERVER"), S("srv1")},
                                          {S("PWD"), S("a;b}c")}, {S("UID"), S(" x=1")}}),
              S("DRIVER={SQL Server};SERVER=srv1;PWD={a;b}}c};UID={ x=1}"));
}

TEST_F(SqlPass, AValueCannotAddAnAttribute)
{
    core::SqlRows rows;
    ASSERT_TRUE(core::sqlrun(S("SELECT count(*) FROM company"), {}, &rows));
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0][0].toInt(), 3);

    // Spliced, the second Database would open another file; enclosed, it is one value
    // naming no file, and the connection is refused.
    const QString other = server.path(S("other.db"));
    ASSERT_TRUE(test::execOnFile(other, "CREATE TABLE company(titleno CHAR(6));"));
    const int h = core::sqlConnect({{S("DRIVER"), test::sqliteOdbcDriverName()}, {S("Database"), S("/nonexistent/x.db;Database=") + other}});
    EXPECT_LT(h, 0);
    core::sqlDisconnect(h);
}

TEST_F(SqlPass, LookupsBindTheirValues)
{
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("*"), S("titlename")).toText(), S("台北商行"));
    EXPECT_DOUBLE_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("titleno,capital"), S("capital")).toNumber(),
                     1500000);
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

TEST_F(SqlPass, NullNumericFieldGivesZero)
{
    const Value v = core::getsqlname(S("A02"), S("company"), S("titleno"), S("*"), S("capital"));
    ASSERT_TRUE(v.isNumber());
    EXPECT_EQ(v.toNumber(), 0);
}

TEST_F(SqlPass, NamesThatAreNoNamesAreRefused)
{
    EXPECT_EQ(core::getsqlname(S("A01"), S("company; DROP TABLE company"), S("titleno"), S("*"), S("titlename")).toText(),
              S(" "));
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("*) FROM company --"), S("titlename")).toText(),
              S(" "));
    core::SqlRows rows;
    ASSERT_TRUE(core::sqlrun(S("SELECT count(*) FROM company"), {}, &rows));
    EXPECT_EQ(rows.rows[0][0].toInt(), 3);
}

TEST_F(SqlPass, DeadConnectionGivesUpAfterTheTriesOfParameter101)
{
    test::setMark(101, S("003"));
    deadConnection();
    test::Boxes boxes;
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("*"), S("titlename")).toText(), S(" "));
    EXPECT_EQ(boxes.shown().count(S("C遠端存取中.........#3")), 3);
}

TEST_F(SqlPass, MissingResultFieldIsRetriedWithItsNote)
{
    test::setMark(101, S("002"));
    test::Boxes boxes;
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("titleno"), S("titlename")).toText(), S(" "));
    EXPECT_EQ(boxes.shown(), QStringList({S("C遠端存取中.........#1"), S("C遠端存取中.........#1")}));
}

TEST_F(SqlPass, WithoutALimitTheTabKeyBreaksOff)
{
    test::setMark(101, S("000"));
    deadConnection();
    QWidget w;
    w.show();
    QTimer::singleShot(300, &w, [&] {
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    });
    test::Boxes boxes;
    EXPECT_EQ(core::getsqlname(S("A01"), S("company"), S("titleno"), S("*"), S("titlename")).toText(), S(" "));
    EXPECT_GE(boxes.shown().size(), 2);
}

TEST_F(SqlPass, SqlrunReportsAFailedRun)
{
    test::Boxes boxes;
    boxes.expect(S("通道無法建立,請重新進入"));
    EXPECT_FALSE(core::sqlrun(S("SELECT * FROM no_such_table")));
    EXPECT_TRUE(core::sqlrun(S("UPDATE company SET area = ? WHERE titleno = ?"), {S("E"), S("A02")}));
    EXPECT_EQ(core::getsqlname(S("A02"), S("company"), S("titleno"), S("*"), S("area")).toText(), S("E"));
}

TEST_F(SqlPass, ManualTransactionsCommitAndDeadConnectionsMakeTheirAttempts)
{
    EXPECT_EQ(core::sqlsettrans(handle, 2), 1);
    EXPECT_TRUE(core::sqlrun(S("UPDATE company SET area = 'W' WHERE titleno = 'B01'")));
    EXPECT_EQ(core::sqlsetcomi(handle), 1);
    EXPECT_EQ(core::sqlsettrans(handle, 1), 1);
    EXPECT_EQ(core::getsqlname(S("B01"), S("company"), S("titleno"), S("*"), S("area")).toText(), S("W"));

    test::setMark(81, S("000"));
    {
        test::Boxes boxes;
        boxes.expect(S("通道連結不成功(Set Trans. Error),請重存"));
        EXPECT_NE(core::sqlsettrans(handle + 1000, 2), 1);
        QStringList waits;
        for (int n = 2; n <= 20; ++n)
            waits << S("C通道品質不良,請檢查通道<trans error>.....#") + QString::number(n).rightJustified(5);
        waits << S("W通道連結不成功(Set Trans. Error),請重存");
        EXPECT_EQ(boxes.shown(), waits);
    }
    test::setMark(81, S("002"));
    test::Boxes boxes;
    boxes.expect(S("存檔通道連結不成功(Set Commit. Error),請重存"));
    EXPECT_NE(core::sqlsetcomi(handle + 1000), 1);
    EXPECT_EQ(boxes.shown().first(), S("C通道品質不良,請檢查通道<commimt error>...#    2"));
}

TEST_F(SqlPass, ParameterStringsInTheServerTable)
{
    auto& g = core::globals();
    g.setText(S("_xsysmark"), QString(500, QLatin1Char('1')));
    g.setText(S("_xsysmark0"), S("abc"));
    EXPECT_EQ(core::getsqlmark(S("TAVONEL")), -2);
    EXPECT_EQ(g.text(S("_xsysmark")), QString(500, QLatin1Char('1')));

    EXPECT_EQ(core::savesqlmark(S("TAVONEL"), S("sysmark")), 1);    // inserted
    EXPECT_EQ(core::savesqlmark(S("TAVONEL"), S("sysmark0")), 1);   // updated
    EXPECT_EQ(core::savesqlmark(S("TAVONEL"), S("sysmark1")), -4);
    EXPECT_EQ(core::savesqlmark(S("TAVONEL"), S("sysmark; DROP TABLE sysinit")), -4);

    g.setText(S("_xsysmark"), S("x"));
    g.setText(S("_xsysmark0"), S("y"));
    EXPECT_EQ(core::getsqlmark(S("TAVONEL")), 1);
    EXPECT_EQ(g.text(S("_xsysmark")), QString(500, QLatin1Char('1')));
    EXPECT_EQ(g.text(S("_xsysmark0")), S("abc").leftJustified(500));

    deadConnection();
    test::Boxes boxes;
    boxes.expect(S("通道無法建立"));
    EXPECT_EQ(core::getsqlmark(S("TAVONEL")), -1);
}

TEST(Getmemotrim, JoinsLines)
{
    EXPECT_EQ(core::getmemotrim(S("  第一行\r\n第二行\n第三行  ")), S("第一行第二行第三行"));
}

TEST(Getcnt, WithoutTheServerDriverGivesANegativeHandleAndNoMessage)
{
    test::TempSite site;
    core::globals().setText(S("_xnowuser"), S(" clerk "));
    core::globals().setText(S("_xnowpwd"), S("p;w}d"));
    test::Boxes boxes;
    EXPECT_LT(core::getcnt(S("srv"), S("tax")), 0);
    EXPECT_FALSE(core::sqlLastError().contains(S("p;w}d")));
}
