// The main menu and the launcher over the window registry, with windows that the tests
// register themselves.

#include "core/globals.h"
#include "core/window_registry.h"
#include "core/windows/launcher.h"
#include "core/windows/main_menu.h"
#include "core/windows/menu_items.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include "platform/ui/msgbox.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tav;
using core::globals;
using core::windows::Launcher;
using core::windows::MainMenu;

namespace {

// A window that keeps the rights cell it was opened with.
class CellWindow : public QWidget {
public:
    explicit CellWindow(const core::WindowArgs& a) : args(a) {}
    core::WindowArgs args;
};

// The window factories append a pair of pad and function each time they run, so the size of the
// list is also the number of windows made.
struct Opened {
    QList<std::pair<int, int>> cells;
};

// Positions count from 1, so setMark(40, "1") overwrites index 39. As many characters are replaced
// as the value has, which keeps the later positions where they are.
void setMark(int position, const QString& value)
{
    QString s = globals().text("_xsysmark");
    s.replace(position - 1, value.size(), value);
    globals().setText("_xsysmark", s);
}

// Pad and function select the cell, and function is the ordinal from the menu table, not the
// position of the bar in its popup.
void setRight(int pad, int function, const QString& rights)
{
    *globals().element("_xur", pad, function) = core::Value::text(rights);
}

// The members are built in the order they are declared, before SetUp runs: the workspace needs the
// main window, and the menu needs its menu bar. A new member that uses another must stand below
// it.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assignment empties the shared registry but keeps the same object, so the menu, which
        // was given that object earlier, sees the windows added below.
        core::windowRegistry() = core::WindowRegistry();
        registry().setWorkspace(main.findChild<QMdiArea*>());
        // Just these two windows are registered. Tests that need a bar or a spot without its
        // window rely on the others being absent.
        for (const char* name : {"ctm", "outrecp"})
            registry().add(name, core::WindowMode::Modeless, [this](const core::WindowArgs& a) {
                opened.cells.append({a.pad, a.function});
                return new CellWindow(a);
            });
    }
    void TearDown() override
    {
        // The factories hold a pointer to this fixture, so after the windows are closed the shared
        // registry is emptied too. Otherwise a later test could call a factory whose fixture is
        // gone.
        registry().closeAll();
        core::windowRegistry() = core::WindowRegistry();
    }
    core::WindowRegistry& registry() { return core::windowRegistry(); }
    // Position counts the separators as well, from 1, so it is one more than the index in the
    // popup's list of actions.
    QAction* bar(int pad, int position) { return menu->action(pad, position); }

    test::TempSite site;
    QMainWindow main;
    // setCentralWidget gives the area to the main window, which deletes it; the pointer here is
    // only for access. SetUp finds the same area again as a child of the window.
    QMdiArea* workspace = [this] {
        auto* w = new QMdiArea;
        main.setCentralWidget(w);
        main.resize(800, 523);
        return w;
    }();
    int exits = 0;
    // Leaving the program is replaced by a counter, so a test can trigger the last bar and go on.
    MainMenu* menu = new MainMenu(main.menuBar(), core::windowRegistry(), [this] { ++exits; });
    Opened opened;
};

}  // namespace

TEST_F(MenuTest, TenPadsWithTheirBarsAndSeparators)
{
    const QList<QAction*> pads = main.menuBar()->actions();
    ASSERT_EQ(pads.size(), 10);
    EXPECT_EQ(pads[0]->text(), "發票開立");
    EXPECT_EQ(pads[9]->text(), "系統維護");
    QMenu* pad10 = pads[9]->menu();
    const QList<QAction*> items = pad10->actions();
    ASSERT_EQ(items.size(), 22);
    // These eight separators leave 14 bars that can be chosen among the 22 entries.
    for (int position : {3, 5, 7, 10, 12, 16, 19, 21})
        EXPECT_TRUE(items[position - 1]->isSeparator()) << position;
    EXPECT_EQ(items[21]->text(), "結束系統作業");
    EXPECT_EQ(items[7]->text(), "系統密碼設定");
    QMenu* pad6 = pads[5]->menu();
    ASSERT_EQ(pad6->actions().size(), 19);
    EXPECT_EQ(pad6->actions()[18]->text(), "業務基本資料建立系統");
    EXPECT_TRUE(pad6->actions()[1]->isSeparator());
    EXPECT_EQ(pads[3]->menu()->actions().size(), 1);
}

// A bar's function is its position less the separators above it. On pad 10, bar 20 has seven
// separators above it, at 3, 5, 7, 10, 12, 16 and 19, so its function is 13. Adding or moving a
// separator must leave the functions alone, because the rights are stored by them.
TEST_F(MenuTest, CellsFollowTheFunctionOrdinalsOfEachPad)
{
    // (pad, bar) -> function.
    const QList<std::tuple<int, int, int>> cells = {
        {1, 1, 1}, {1, 7, 4}, {6, 15, 8}, {6, 19, 10}, {8, 11, 6}, {9, 19, 10},
        {10, 1, 1}, {10, 2, 2}, {10, 4, 3}, {10, 8, 5}, {10, 9, 6}, {10, 14, 9}, {10, 20, 13},
    };
    for (const auto& [pad, position, function] : cells) {
        // Without this flag a bar missing from the table would pass, since the comparison inside
        // the loop would never run.
        bool found = false;
        for (const auto& def : core::windows::menuBars())
            if (def.pad == pad && def.bar == position) {
                EXPECT_EQ(def.function, function) << pad << "," << position;
                found = true;
            }
        EXPECT_TRUE(found) << pad << "," << position;
    }
}

TEST_F(MenuTest, ABarOpensItsWindowWithItsCellAndIsDisabledWhileItIsOpen)
{
    // The enabled state is worked out in refresh, so the test calls it after each change before it
    // looks at a bar.
    menu->refresh();
    ASSERT_TRUE(bar(6, 1)->isEnabled());
    bar(6, 1)->trigger();
    ASSERT_EQ(opened.cells.size(), 1);
    EXPECT_EQ(opened.cells[0], std::make_pair(6, 1));
    // Despite its name, the function gives true while the window is open and false once it is
    // gone.
    EXPECT_TRUE(core::isnullobj("ctm.form1.name"));
    menu->refresh();
    EXPECT_FALSE(bar(6, 1)->isEnabled());
    EXPECT_TRUE(bar(1, 1)->isEnabled());

    workspace->subWindowList().first()->close();
    // A closed window is deleted through a posted event. No event loop runs here, so the event is
    // sent by hand; until then the window could still count as open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(core::isnullobj("ctm.form1.name"));
    menu->refresh();
    EXPECT_TRUE(bar(6, 1)->isEnabled());
}

TEST_F(MenuTest, ABarOfAWindowNothingRegisteredIsDisabled)
{
    menu->refresh();
    EXPECT_FALSE(bar(6, 3)->isEnabled());   // goods: not installed
    EXPECT_TRUE(bar(10, 22)->isEnabled());
    // Qt ignores trigger on a disabled action, so the registry is never asked for the unknown
    // window.
    bar(6, 3)->trigger();
    EXPECT_TRUE(opened.cells.isEmpty());
}

TEST_F(MenuTest, RightsDisableBarsOnlyWithLoginOn)
{
    // The two strings are opposites, so that only the first character can explain the result: nine
    // ones do not help after a leading 0, and nine zeros do no harm after a leading 1.
    setRight(6, 1, "0111111111");
    setRight(1, 1, "1000000000");
    menu->refresh();
    EXPECT_TRUE(bar(6, 1)->isEnabled()) << "login off: every right is open";

    // Position 40 is the login switch. The rights set above were ignored until now and take effect
    // at the next refresh.
    setMark(40, "1");
    menu->refresh();
    EXPECT_FALSE(bar(6, 1)->isEnabled());
    EXPECT_TRUE(bar(1, 1)->isEnabled()) << "a right beginning with 1 opens the window";
    EXPECT_FALSE(bar(10, 2)->isEnabled()) << "a cell the login never filled denies";
    EXPECT_TRUE(bar(10, 22)->isEnabled()) << "the last bar is always enabled";
}

TEST_F(MenuTest, TheLastBarEndsTheProgram)
{
    bar(10, 22)->trigger();
    EXPECT_EQ(exits, 1);
}

TEST_F(MenuTest, HelpWithoutHelpTextsSaysSo)
{
    test::Boxes boxes;
    boxes.expect("目前沒有操作說明資料");
    bar(10, 1)->trigger();
}

TEST_F(MenuTest, LauncherSpotsOpenTheirWindowsWithTheMenuCells)
{
    // The launcher gets the same registry as the menu, which is how a window opened from a spot
    // also disables its bar.
    Launcher launcher(workspace, registry(), [this] { ++exits; });
    main.show();
    QTest::mouseClick(launcher.spot(8), Qt::LeftButton);
    ASSERT_EQ(opened.cells.size(), 1);
    EXPECT_EQ(opened.cells[0], std::make_pair(1, 1));
    menu->refresh();
    EXPECT_FALSE(bar(1, 1)->isEnabled()) << "opened from the launcher, its bar is disabled too";

    // A spot does not test whether its window is open: a second click gives a second window.
    QTest::mouseClick(launcher.spot(2), Qt::LeftButton);
    QTest::mouseClick(launcher.spot(2), Qt::LeftButton);
    EXPECT_EQ(registry().openCount("ctm"), 2);
    EXPECT_EQ(opened.cells.last(), std::make_pair(6, 1));

    setMark(40, "1");
    setRight(1, 1, "0000000000");
    // There was no refresh after the right was changed, so the spot must test the right at the
    // moment of the click. Three windows were opened before, one by spot 8 and two by spot 2, and
    // the number stays at three.
    launcher.click(8);
    EXPECT_EQ(opened.cells.size(), 3) << "without the right the spot does nothing";

    launcher.click(1);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(launcher.isVisible());
}

TEST_F(MenuTest, LauncherSpotsLieOverThePictureAndFollowItsSize)
{
    Launcher launcher(workspace, registry(), [] {});
    main.show();
    main.resize(1200, 800);
    // The new size reaches the launcher through events, so they are processed before the geometry
    // is read.
    QCoreApplication::processEvents();
    const QRect all = launcher.rect();
    for (int n = 1; n <= 19; ++n) {
        ASSERT_NE(launcher.spot(n), nullptr);
        EXPECT_TRUE(all.contains(launcher.spot(n)->geometry())) << n;
        // The comparison works both ways: a spot that is live must show the hand, and one that is
        // not must not.
        EXPECT_EQ(launcher.spot(n)->cursor().shape() == Qt::PointingHandCursor, launcher.live(n)) << n;
    }
    EXPECT_GT(launcher.spot(8)->width(), 170) << "scaled with the picture";
    EXPECT_EQ(launcher.spot(20), nullptr);
}

TEST_F(MenuTest, ASpotWithoutItsWindowOrItsRightShowsNoHandAndDoesNothing)
{
    test::Boxes boxes;   // no spot here may show anything
    Launcher launcher(workspace, registry(), [this] { ++exits; });
    main.show();
    // The cursor is read anew at each call, so the same check serves before and after the rights
    // change.
    const auto hand = [&](int n) { return launcher.spot(n)->cursor().shape() == Qt::PointingHandCursor; };
    // Spot 4 opens "goods", which nothing registered; 2 and 8 open registered windows; 6 starts
    // the filing-link program (its bar is always enabled); 1 is the exit.
    EXPECT_FALSE(hand(4));
    for (int n : {1, 2, 6, 8})
        EXPECT_TRUE(hand(n)) << n;
    QTest::mouseClick(launcher.spot(4), Qt::LeftButton);
    EXPECT_TRUE(opened.cells.isEmpty());
    EXPECT_TRUE(workspace->subWindowList().isEmpty());

    setMark(40, "1");
    setRight(6, 1, "0111111111");
    setRight(1, 1, "1111111111");
    setRight(8, 6, "0111111111");
    // Setting a right does not touch the cursors. They change here, for all spots at once, or for
    // a single spot when the mouse enters it, as at the end of this test.
    launcher.refresh();
    EXPECT_FALSE(hand(2)) << "right \"0\"";
    EXPECT_FALSE(hand(6)) << "right \"0\"";
    EXPECT_TRUE(hand(8));
    EXPECT_TRUE(hand(1)) << "the exit needs no right";
    QTest::mouseClick(launcher.spot(2), Qt::LeftButton);
    QTest::mouseClick(launcher.spot(6), Qt::LeftButton);   // no box: nothing is started
    EXPECT_TRUE(opened.cells.isEmpty());

    // The cursor follows the rights when the mouse comes over the spot again.
    setRight(6, 1, "1111111111");
    // The event is sent directly because no real mouse moves. Since refresh is not called again,
    // the returning hand can come only from this event.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(launcher.spot(2), &enter);
    EXPECT_TRUE(hand(2));
    EXPECT_EQ(exits, 0);
}

TEST_F(MenuTest, ExtraPictureOnlyWithTheMarkerFile)
{
    {
        // The first launcher ends with its block before the marker file exists, and a new one is
        // made afterwards, so each answer comes from a launcher created in that state.
        Launcher launcher(workspace, registry(), [] {});
        main.show();
        EXPECT_FALSE(launcher.showsExtraPicture());
    }
    QFile marker(site.path("sysinit.bar"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    Launcher launcher(workspace, registry(), [] {});
    EXPECT_TRUE(launcher.showsExtraPicture());
}

TEST_F(MenuTest, AModalWindowOpensOverTheMainWindowAndABoxOverIt)
{
    main.show();
    QApplication::setActiveWindow(&main);
    ui::setMainWindow(&main);
    // The window is registered before refresh is called, or its bar would stay disabled and the
    // trigger would do nothing.
    registry().add("autondx", core::WindowMode::Modal, [](const core::WindowArgs&) { return new QDialog; });
    QWidget* dialogParent = nullptr;
    QWidget* boxParent = nullptr;
    QWidget* opened = nullptr;
    // The trigger below returns only when the dialog has ended, so the checks are queued first and
    // run in the dialog's event loop. The inner timer is queued before msgbox for the same reason.
    // Accepting the box lets msgbox return, and accepting the dialog then lets the trigger return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Only the address is kept, to be compared after the trigger; the dialog may be gone by
        // then, so it must not be used through this pointer.
        opened = dialog;
        dialogParent = dialog->parentWidget();
        // A box asked from the window stands over it, not over the main window behind it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxParent = box->parentWidget();
            box->accept();
        });
        ui::msgbox("S完成");
        dialog->accept();
    });
    menu->refresh();
    bar(10, 4)->trigger();
    EXPECT_EQ(dialogParent, &main);
    EXPECT_EQ(boxParent, opened);
    // The main window belongs to the fixture and ends with it, so the message boxes must not keep
    // a pointer to it.
    ui::setMainWindow(nullptr);
}
