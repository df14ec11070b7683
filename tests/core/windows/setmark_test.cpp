// The system-parameter window: parameters changed in the window and read back by their
// names after a restart, the runs it keeps, the shown forms of zeros, the temporary folder,
// the colour sample and the counters.

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/settings_file.h"
#include "core/windows/setmark.h"
#include "core/windows/setmark_box.h"
#include "framework/controls/simple_controls.h"
#include "platform/store/database.h"
#include "support/boxes.h"
#include "administrator.h"
#include "core/windows/login_lockout.h"
#include "usermark_site.h"
#include "../set_mark.h"

#include <QColor>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;
using core::globals;
using core::windows::setmark;
using core::windows::WidthBox;
namespace p = core::param;

namespace {

// Stands in for closing and starting the program: the globals are emptied and filled again from
// the settings file, so only what was really written there survives.
void restart()
{
    globals().clear();
    ASSERT_TRUE(core::restoreGlobals(globals()));
}

setmark* openSetmark() { return test::AdminSite::openWindow<setmark>("setmark", 10, 6); }

// Presses OK and expects the message of a successful save. The answer is queued first because the
// box comes up during the click.
void confirm(setmark* w)
{
    test::Boxes boxes;
    boxes.expect("系統參數更新完成,請關閉本系統,重新進入");
    QTest::mouseClick(w->okButton, Qt::LeftButton);
}

// Sets a few marks that the window must leave alone next to ones it changes, then compares the
// whole strings after a restart.
TEST(Setmark, ParametersChangedInTheWindowAreReadByNameAfterARestart)
{
    test::AdminSite site;
    // Mark n is the character at index n - 1, so 204 is read back at 203 and 349 at 348. Marks 204
    // and 188 lie right beside changed ones, which would expose a write that is off by one.
    test::setMark(204, "X");
    test::setMark(349, "Y");
    test::setMark(353, "INVNO     ");
    test::setMark(188, "Q", "_xsysmark2");
    // Without a user who may open both administration windows, switching the login on would be
    // refused and confirm() would fail.
    test::addUserWithRights("admin", "1111111111", "1000000000");   // someone can come back
    const QString before1 = globals().text("_xsysmark");
    setmark* w = openSetmark();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pages()->count(), 4);
    EXPECT_EQ(w->pages()->tabText(3), "匯入格式");
    // The choice counts from 1 but the stored digit counts from 0: choice 2 is stored as "1", and
    // choice 3 further down as "2".
    w->control<framework::opkey>("mark2_186_outincomplete")->setValue(2);   // "可"
    w->control<framework::opkey>("mark40_login")->setValue(2);              // "啟動密碼"
    w->control<framework::opkey>("mark2_187_customsdefault")->setValue(3);  // "經海關"
    w->control<QSpinBox>("mark201_qtydec")->setValue(3);
    // Blanks typed in front are dropped and the value is filled up on the right; the " R" below
    // comes back as "R" in the same way.
    w->control<WidthBox>("mark205_zeroname")->setText("  勞務  ");
    w->control<WidthBox>("mark303_salesretprefix")->setText(" R");
    w->control<WidthBox>("mark353_impinvno")->setText("CHANGED");   // shown only
    confirm(w);

    restart();
    EXPECT_TRUE(core::markIs(p::mark2_186_outincomplete, "1"));
    EXPECT_TRUE(core::markIs(p::mark40_login, "1"));
    EXPECT_TRUE(core::markIs(p::mark2_187_customsdefault, "2"));
    EXPECT_EQ(core::markNumber(p::mark201_qtydec), 3);
    EXPECT_EQ(core::mark(p::mark205_zeroname), "勞務      ");
    EXPECT_EQ(core::mark(p::mark303_salesretprefix), "R");
    EXPECT_EQ(core::mark(p::mark353_impinvno), "INVNO     ");
    const QString after1 = globals().text("_xsysmark");
    // Checked before the single positions are read, since at() needs an index inside the string.
    ASSERT_EQ(after1.size(), 500);
    EXPECT_EQ(after1.at(203), QChar('X'));
    EXPECT_EQ(after1.at(348), QChar('Y'));
    // Everything from position 401 onwards must come through the save unchanged.
    EXPECT_EQ(after1.mid(400), before1.mid(400));
    EXPECT_EQ(globals().text("_xsysmark2").at(187), QChar('Q'));
    EXPECT_EQ(globals().text("_xsysmark2").size(), 500);
}

TEST(Setmark, TurningTheLoginOnIsRefusedWhileNoUserMayOpenBothAdministrationWindows)
{
    test::AdminSite site;
    // Users who would each be locked out of one of the two windows, or cannot log in.
    test::addUserWithRights("users", "1111111111", "0111111111");
    // The reverse of the user before: full rights to the parameter window and none to the users
    // window.
    test::addUserWithRights("params", QString(), "1111111111");
    // Has both rights but a blank number, and so cannot log in and does not count.
    test::addUserWithRights("", "1111111111", "1111111111");
    ASSERT_FALSE(core::windows::someoneAdministers());
    // The whole file is kept as bytes, so that any write at all would show after the refused OK.
    const QByteArray before = [] {
        QFile f(core::settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    setmark* w = openSetmark();
    ASSERT_NE(w, nullptr);
    w->control<framework::opkey>("mark40_login")->setValue(2);   // "啟動密碼"
    {
        test::Boxes boxes;
        boxes.expect("沒有任何使用者可同時進入系統密碼設定及系統參數設定");
        QTest::mouseClick(w->okButton, Qt::LeftButton);
    }
    EXPECT_TRUE(w->isVisible()) << "the window stays open with what was chosen";
    // The refusal must leave the running parameters alone too, not only the file.
    EXPECT_FALSE(core::markIs(p::mark40_login, "1"));
    QFile f(core::settingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "nothing written";

    // Once a user holds both rights the same OK goes through.
    test::addUserWithRights("admin", "1000000000", "1000000000");
    // The window is still open with the choice made earlier, so OK is pressed again without
    // setting anything.
    confirm(w);
    restart();
    EXPECT_TRUE(core::markIs(p::mark40_login, "1"));
}

// Parameters filled with zeros are shown as empty or as a default, and pressing OK then stores
// what was shown, so the zeros turn into blanks.
TEST(Setmark, RunsOfZerosShowBlankAndTheImportFolderItsDefault)
{
    test::AdminSite site;
    test::setMark(237, QString(20, '0'));
    test::setMark(325, QString(8, '0'));
    test::setMark(310, QString(15, '0'));
    test::setMark(257, "D:/STOCK/DATA01");
    // Thirty zeros from position 1 cover both 15-character folder marks, the one at 1 and the one
    // at 16, that are read back at the end.
    test::setMark(1, QString(30, '0'), "_xsysmark2");
    setmark* w = openSetmark();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->control<WidthBox>("mark237_totalname")->text().trimmed(), "");
    EXPECT_EQ(w->control<WidthBox>("mark325_importfile")->text().trimmed(), "");
    EXPECT_EQ(w->control<WidthBox>("mark310_importdir")->text(), "\\MORVEX");
    EXPECT_EQ(w->control<WidthBox>("erpstockdir")->text(), "D:/STOCK/DATA01");
    // This box is the exception: its zeros are shown as they are.
    EXPECT_EQ(w->control<WidthBox>("erpgldir")->text(), QString(15, '0'));
    confirm(w);
    restart();
    EXPECT_EQ(core::mark(p::mark257_erpstockdir), "D:/STOCK/DATA01");
    // The window was confirmed without typing anything, yet the 15 zeros have become 15 blanks.
    EXPECT_EQ(core::mark(p::mark2_1_erpstockdir2), QString(15, ' '));
    EXPECT_EQ(core::mark(p::mark2_16_erpgldir2), QString(15, ' '));
    EXPECT_EQ(core::mark(p::mark237_totalname), QString(20, ' '));
}

TEST(Setmark, LinesPerPageAndTheTemporaryFolder)
{
    // Only "00" is replaced by 20; a single "0" is kept and padded to two characters. A folder
    // gets forward slashes and one closing slash, is cut to 30 characters before that slash is
    // added, and becomes tmp/ when left empty.
    struct Case {
        const char* lines;
        const char* storedLines;
        QString folder;
        QString storedFolder;
    } cases[] = {
        {"00", "20", "work\\tmp", "work/tmp/"},
        {"15", "15", "/var/tmp/", "/var/tmp/"},
        {"0", "0 ", QString(35, 'a'), QString(30, 'a') + "/"},
        {"", "  ", "", "tmp/"},
    };
    for (const Case& c : cases) {
        // A new site for each case, so that no stored value reaches the next one.
        test::AdminSite site;
        setmark* w = openSetmark();
        ASSERT_NE(w, nullptr);
        w->control<WidthBox>("mark2_80_a4lines")->setText(c.lines);
        w->control<WidthBox>("_xtemppath")->setText(c.folder);
        confirm(w);
        restart();
        EXPECT_EQ(core::mark(p::mark2_80_a4lines), c.storedLines) << c.lines;
        EXPECT_EQ(globals().text("_xtemppath"), c.storedFolder);
    }
}

TEST(Setmark, ACancelledPickerPaintsTheSampleWithTheStoredColourAgain)
{
    test::AdminSite site;
    globals().set("_xformrgb", core::Value::number(255));   // red
    setmark* w = openSetmark();
    ASSERT_NE(w, nullptr);
    {
        test::Boxes boxes;
        // Two answers are queued for two calls of the picker: a colour, then an empty QVariant,
        // which stands for cancelling.
        boxes.expect("更改顏色", QColor(0, 0, 255)).expect("更改顏色", QVariant());
        w->pickColour();
        EXPECT_EQ(w->sampleColour(), QColor(0, 0, 255));
        w->pickColour();
    }
    // Cancelling does not go back to the blue picked just before but to the stored red, as the
    // global only changes with OK.
    EXPECT_EQ(w->sampleColour(), QColor(255, 0, 0));
    EXPECT_EQ(globals().number("_xformrgb"), 255);
    {
        test::Boxes boxes;
        boxes.expect("更改顏色", QColor(0, 128, 0));
        w->pickColour();
    }
    confirm(w);
    restart();
    // The colour is one number with red in the lowest byte and green multiplied by 256, so a green
    // of 128 gives 32768. The plain 255 at the start was red for the same reason.
    EXPECT_EQ(globals().number("_xformrgb"), 128 * 256);
}

// Two kinds of value live in this window: a counter goes to the database as soon as its box is
// left, while the parameters wait for OK.
TEST(Setmark, ACounterIsWrittenWhenLeftAndTheCloseButtonKeepsItButNothingElse)
{
    test::AdminSite site;
    QFile f(core::settingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    setmark* w = openSetmark();
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    // Focus changes and key strokes need an active window, and leaving the box is what triggers
    // the write.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The counter is on the third page, which has to be in front before its box can take the
    // focus.
    w->pages()->setCurrentIndex(2);
    WidthBox* counter = w->control<WidthBox>("recpseqno");
    ASSERT_NE(counter, nullptr);
    counter->setFocus();
    counter->selectAll();
    QTest::keyClicks(counter, "A00041");
    QTest::keyClick(counter, Qt::Key_Tab);   // leaves the box
    // Changed but not confirmed, so the close button must drop it.
    w->control<framework::opkey>("mark40_login")->setValue(2);
    {
        test::Boxes boxes;
        QTest::mouseClick(w->quitButton, Qt::LeftButton);
    }
    EXPECT_EQ(store::connection().scalar("SELECT recpseqno FROM seqno").toString(), "A00041");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The counter is stored in the database, so the settings file must be the same byte for byte.
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(core::markIs(p::mark40_login, "1"));
}

}  // namespace
