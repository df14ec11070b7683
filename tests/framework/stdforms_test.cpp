// The base window: rights string, opening steps, right-click menu, no close box.

#include "core/audit_log.h"
#include "core/globals.h"
#include "core/site.h"
#include "core/sql_pass.h"
#include "framework/base/stdforms.h"
#include "support/boxes.h"
#include "support/odbc_server.h"
#include "support/temp_site.h"
#include "../core/set_mark.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::framework;

namespace {

// Puts a rights string into the `_xur` array in place, through the pointer that element returns,
// so the array must have been set first. A failed ASSERT returns from this helper only; the
// calling test goes on.
void fillCell(int pad, int function, const QString& rights)
{
    core::Value* cell = core::globals().element(QStringLiteral("_xur"), pad, function);
    ASSERT_NE(cell, nullptr);
    *cell = core::Value::text(rights);
}

void writeProgram(const QString& stem, const QByteArray& source)
{
    // QFile does not create folders, so the program folder is made before the file is opened.
    QDir().mkpath(core::site().path(QStringLiteral("prg")));
    QFile f(core::site().path(QStringLiteral("prg/") + stem + QStringLiteral(".js")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(source);
}

}  // namespace

// The rights come from the cell only when mark 40 is "1" and the window was opened with two menu
// numbers. No parameters, a text as the first one, or a zero as the second count as opened by
// another window.
TEST(Stdforms, RightsString)
{
    test::TempSite site;
    struct Case {
        const char* login;
        QVariantList params;
        bool fill;
        QString expected;
    } cases[] = {
        // Rights checking off: the default stays for a menu window, all rights otherwise.
        {"0", {1, 1}, true, QString(10, ' ')},
        {"0", {}, false, "1111111111"},
        // On: the cell the login filled.
        {"1", {1, 1}, true, "1000000000"},
        // On, opened by another window: all rights.
        {"1", {}, false, "1111111111"},
        {"1", {QStringLiteral("x"), 3}, false, "1111111111"},
        {"1", {1, 0}, false, "1111111111"},
        // On, a cell the login never filled, or none at all: no rights.
        {"1", {2, 5}, false, "0000000000"},
        {"1", {99, 1}, false, "0000000000"},
    };
    for (const auto& c : cases) {
        test::setMark(40, QString::fromLatin1(c.login));
        // A new array for each case, so a cell filled in one does not give rights in the next. At
        // 60 by 200, the pair 2, 5 is inside but empty and 99, 1 is outside; both end as ten
        // zeros.
        core::globals().set(QStringLiteral("_xur"), core::Value::array(60, 200));
        if (c.fill)
            fillCell(1, 1, QStringLiteral("1000000000"));
        stdforms w(QStringLiteral("rights"));
        w.open(c.params);
        EXPECT_EQ(w.puserright, c.expected) << c.login << " " << c.params.size();
    }
}

TEST(Stdforms, MenuCellAsTwoDigits)
{
    test::TempSite site;
    stdforms w(QStringLiteral("cell"));
    // The first parameter becomes pmenucol and the second pmenurow, each padded to two digits.
    w.open({2, 1});
    EXPECT_EQ(w.pmenucol, QStringLiteral("02"));
    EXPECT_EQ(w.pmenurow, QStringLiteral("01"));
}

TEST(Stdforms, RightDeniedAndHiddenForGood)
{
    test::TempSite site;
    test::setMark(40, QStringLiteral("1"));
    stdforms w(QStringLiteral("deny"));
    // The window is never opened here, so this string stays as set. Trimmed it is 1101111111,
    // whose third character is the 0; counted with the leading blank, the third would be a 1.
    w.puserright = QStringLiteral(" 1101111111 ");   // counted after the blanks are trimmed
    QPushButton b(&w);
    EXPECT_FALSE(w.rightDenied(2));
    EXPECT_TRUE(w.rightDenied(3));
    EXPECT_FALSE(w.applyRight(&b, 2));
    // applyRight returns true when it has taken the button away. It then marks it as hidden by
    // rights and disables it, while the allowed right 2 before it leaves the button alone.
    EXPECT_TRUE(w.applyRight(&b, 3));
    EXPECT_TRUE(stdforms::rightHidden(&b));
    EXPECT_FALSE(b.isEnabled());
    // With checking off the same string denies nothing: the mark is read on each call, not kept
    // from the first.
    test::setMark(40, QStringLiteral("0"));
    EXPECT_FALSE(w.rightDenied(3));
}

TEST(Stdforms, AdjustProgramRunsWithOoKey)
{
    test::TempSite site;
    // The program is looked up as scr_ and the window's name; the capital S here and the small one
    // in the next test are both found. Assignments to ooKey reach the window's own fields, and 3
    // is COND_EDIT.
    writeProgram(QStringLiteral("Scr_adjtest"), "ooKey.pfuture1 = 'set by program'; ooKey.pcondflag = 3;");
    stdforms w(QStringLiteral("adjtest"));
    w.open();
    EXPECT_EQ(w.pfuture1.toString(), QStringLiteral("set by program"));
    EXPECT_EQ(w.pcondflag, COND_EDIT);
}

TEST(Stdforms, FailingAdjustProgramWarnsAndOpens)
{
    test::TempSite site;
    writeProgram(QStringLiteral("scr_inprecp"), "nosuchname.x = 1;\nooKey.pfuture1 = 'late';");
    const QString file = core::site().path(QStringLiteral("prg/scr_inprecp.js"));
    test::Boxes boxes;
    // The box has to be expected before open(), because the message comes up during that call. Its
    // text carries the full path of the failing program.
    boxes.expect(QStringLiteral("調整程式") + file + QStringLiteral("有誤,請修正"));
    stdforms w(QStringLiteral("inprecp"));
    w.open();
    EXPECT_EQ(w.pfuture1.toString(), QString());   // nothing after the failing line ran
    // The rights are still filled in, so a failing program does not stop the window from opening.
    EXPECT_EQ(w.puserright, QStringLiteral("1111111111"));
}

TEST(Stdforms, PscrprgNamesTheProgram)
{
    test::TempSite site;
    writeProgram(QStringLiteral("myown"), "ooKey.pfuture2 = 'own';");
    stdforms w(QStringLiteral("other"));
    // Set before open(), which runs the program. The name is used as it stands, without the scr_
    // prefix.
    w.pscrprg = QStringLiteral("myown");
    w.open();
    EXPECT_EQ(w.pfuture2.toString(), QStringLiteral("own"));
}

TEST(Stdforms, Colour)
{
    test::TempSite site;
    // The colour is one number with red in the low byte and green in the next: 255 + 128 * 256 =
    // 33023 gives red 255, green 128, blue 0.
    core::globals().set(QStringLiteral("_xformrgb"), core::Value::number(255 + 128 * 256));
    stdforms coloured(QStringLiteral("c1"));
    coloured.open();
    EXPECT_EQ(coloured.palette().color(QPalette::Window), QColor(255, 128, 0));
    stdforms own(QStringLiteral("c2"));
    // Zero keeps the window's designed colour although the global colour is still set.
    own.psetbackcolor = 0;
    const QColor designed = own.palette().color(QPalette::Window);
    own.open();
    EXPECT_EQ(own.palette().color(QPalette::Window), designed);
}

TEST(Stdforms, Placement)
{
    test::TempSite site;
    core::globals().set(QStringLiteral("_xtop2"), core::Value::number(40));
    core::globals().set(QStringLiteral("_xleft2"), core::Value::number(70));
    stdforms w(QStringLiteral("place"));
    // Type 2 takes the position from `_xtop2` and `_xleft2`. QPoint wants x first, so top 40 and
    // left 70 come out as (70, 40).
    w.pxytype = 2;
    w.open();
    EXPECT_EQ(w.pos(), QPoint(70, 40));
}

TEST(Stdforms, FormMenu)
{
    test::TempSite site;
    stdforms w(QStringLiteral("menu"));
    // Each formMenu() call builds a new menu that the caller must delete. The captions are read
    // from a fresh one each time, so changes to the shortcuts show at once.
    auto captions = [&w] {
        QStringList out;
        QMenu* m = w.formMenu();
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        delete m;
        return out;
    };
    const QStringList edits{"剪  下", "複  製", "貼 上", "全 選"};
    EXPECT_EQ(captions(), edits);
    w.pshortcut2 = QStringLiteral("second@ooKey.pfuture1 = 2");
    EXPECT_EQ(captions(), edits);   // the first blank entry ends the list
    // Filling the first entry brings back the second, but the blank third still hides the fourth.
    // The text before the @ is the caption, trimmed, and the text after it is the program to run.
    w.pshortcut1 = QStringLiteral(" first @ ooKey.pfuture1 = 'one' ");
    w.pshortcut4 = QStringLiteral("fourth@x");
    const QStringList withShortcuts = edits + QStringList{"|", "first", "second"};
    EXPECT_EQ(captions(), withShortcuts);

    QMenu* m = w.formMenu();
    // Actions 0 to 3 are the edit entries and 4 is the separator, so 5 is the first shortcut.
    m->actions().at(5)->trigger();
    EXPECT_EQ(w.pfuture1.toString(), QStringLiteral("one"));
    delete m;
}

TEST(Stdforms, FormMenuEditsTheFocusedText)
{
    test::TempSite site;
    stdforms w(QStringLiteral("menu2"));
    auto* e = new QLineEdit(&w);
    e->setText(QStringLiteral("abc"));
    w.show();
    w.activateWindow();
    // The menu works on the focused control, and a widget gets the keyboard focus only in an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    e->setFocus();
    QMenu* m = w.formMenu();
    m->actions().at(3)->trigger();   // select all
    EXPECT_EQ(e->selectedText(), QStringLiteral("abc"));
    delete m;
}

TEST(Stdforms, NoCloseBox)
{
    test::TempSite site;
    stdforms w(QStringLiteral("close"));
    w.show();
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    // Neither close() nor Escape hides the window; release() is what takes it away.
    w.close();
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.release();
    EXPECT_FALSE(w.isVisible());
}

TEST(Stdforms, ResolvesPathsWithoutCase)
{
    test::TempSite site;
    stdforms w(QStringLiteral("paths"));
    auto* outer = new QWidget(&w);
    outer->setObjectName(QStringLiteral("fgetkey1"));
    auto* inner = new QLineEdit(outer);
    inner->setObjectName(QStringLiteral("Text1"));
    EXPECT_EQ(w.resolve(QStringLiteral("FGETKEY1")), outer);
    // A path is followed one level at a time: the leading Form1 stands for the window itself, then
    // fgetkey1 is found among its children and text1 among the children of that. Case is ignored
    // at each step.
    EXPECT_EQ(w.resolve(QStringLiteral("Form1.fgetkey1.text1")), inner);
    EXPECT_EQ(w.resolve(QStringLiteral("text1")), nullptr);   // not a direct child of the form
    EXPECT_EQ(w.resolve(QString()), nullptr);
}

TEST(Stdforms, AuditEntryRowOnlyWithTheLogOn)
{
    test::TempSite site;
    // Mark 104 switches the entry rows on, but a row also needs the log table, which Crtkvlog
    // creates further down.
    test::setMark(104, QStringLiteral("1"));
    {
        stdforms w(QStringLiteral("nolog"));
        w.open();   // no log table: nothing written, nothing shown
    }
    EXPECT_FALSE(core::auditLogExists());
    ASSERT_TRUE(core::Crtkvlog());
    stdforms w(QStringLiteral("logged"));
    w.setWindowTitle(QStringLiteral("測試視窗"));
    w.open();
    EXPECT_EQ(core::auditLogRows(), 1);
    test::setMark(104, QStringLiteral("0"));
    stdforms off(QStringLiteral("off"));
    off.open();
    // Still the one row of the window before: with the mark at "0", opening adds nothing even
    // though the table is there.
    EXPECT_EQ(core::auditLogRows(), 1);
}

// The installation's edition `_xprgver` "SQL": the window's entry row goes to the server's
// log, whether or not the local table is there; on every server.
class StdformsSql : public ::testing::TestWithParam<test::SqlBackend> {};

TEST_P(StdformsSql, AuditEntryRowInTheSqlEditionGoesToTheServer)
{
    test::TempSite site;
    test::OdbcServer server(GetParam());
    QString why;
    ASSERT_TRUE(server.start("CREATE TABLE syskvlog (datadate CHAR(8), sysname CHAR(20), tradeno CHAR(20),"
                             " starttime CHAR(15), cmdname CHAR(15), hostid CHAR(20), osuser CHAR(20), dbuser CHAR(20),"
                             " okmark CHAR(15), transnote CHAR(20));",
                             &why))
        << why.toStdString();
    test::setMark(104, QStringLiteral("1"));
    // The edition and the mark are set before open(), which is where the entry row is written.
    core::globals().setText(QStringLiteral("_xprgver"), QStringLiteral("SQL"));
    stdforms w(QStringLiteral("logged"));
    w.setWindowTitle(QStringLiteral("測試視窗"));
    w.open();
    core::SqlRows rows;
    // rtrim: a server may keep the blanks that pad a CHAR field.
    ASSERT_TRUE(core::sqlrun(QStringLiteral("SELECT rtrim(sysname), rtrim(tradeno) FROM syskvlog"), {}, &rows));
    ASSERT_EQ(rows.rows.size(), 1);
    // The window's title goes into sysname, so it must be set before open() too.
    EXPECT_EQ(rows.rows[0][0].toString(), QStringLiteral("測試視窗"));
    EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral("進入處理"));
    // The local log table was never created, and opening the window must not have created it
    // either.
    EXPECT_FALSE(core::auditLogExists());
}

// Runs the test once for each server in the list and puts the server's name into the test's name,
// so a failure shows which one it came from.
INSTANTIATE_TEST_SUITE_P(Servers, StdformsSql, ::testing::ValuesIn(test::sqlBackends()),
                         [](const auto& info) { return test::backendName(info.param).toStdString(); });
