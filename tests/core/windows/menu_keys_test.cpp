// The menu bar by the keyboard alone, from a box of a window placed in the main window: F10
// and Alt pressed and released alone enter the bar at its first pad; the arrows go across
// the pads and down the bars, Enter chooses a bar, Esc goes back to the bar and then to the
// box. Alt with a letter is that letter's access key, and a window that gives F10 a focus
// target keeps F10 for it.

#include "core/window_registry.h"
#include "core/windows/main_menu.h"
#include "framework/base/focus_controller.h"
#include "framework/base/key_map.h"
#include "framework/base/stdforms.h"
#include "invoices/windows/outrecp.h"
#include "support/every_window.h"
#include "support/temp_site.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// A window of the framework with two boxes that carry the key map and an access key.
class BoxWindow : public framework::stdforms {
public:
    BoxWindow() : stdforms(QStringLiteral("boxes"))
    {
        auto* lay = new QVBoxLayout(this);
        for (QLineEdit** box : {&first, &second}) {
            *box = new QLineEdit(this);
            framework::focusController().join(*box, framework::EntryRule::Editing);
            framework::installKeyMap(*box);
            lay->addWidget(*box);
        }
        first->setObjectName(QStringLiteral("getkey1"));
        second->setObjectName(QStringLiteral("getkey2"));
        access = new QPushButton(QStringLiteral("新增"), this);
        access->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
        connect(access, &QPushButton::clicked, this, [this] { ++pressed; });
        lay->addWidget(access);
        pcondflag = framework::COND_EDIT;
    }
    QLineEdit *first, *second;
    QPushButton* access;
    int pressed = 0;
};

class MenuKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::windowRegistry() = core::WindowRegistry();
        core::windowRegistry().setWorkspace(workspace);
        core::windowRegistry().add(QStringLiteral("outrecp"), core::WindowMode::Modeless, [this](const core::WindowArgs& a) {
            opened.append({a.pad, a.function});
            return new QWidget;
        });
        new core::windows::MainMenu(main.menuBar(), core::windowRegistry(), [] {});
        window = new BoxWindow;
        workspace->addSubWindow(window);
        main.show();
        window->show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        window->first->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), window->first);
    }
    void TearDown() override
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        core::windowRegistry().closeAll();
        core::windowRegistry() = core::WindowRegistry();
    }
    // Keys to whatever has the keyboard: the open popup, else the focused widget.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* at = QApplication::activePopupWidget();
        if (!at)
            at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, key, modifiers);
    }
    QMenu* pad(int n) const { return main.menuBar()->actions().at(n - 1)->menu(); }

    test::TempSite site;
    QMainWindow main;
    QMdiArea* workspace = [this] {
        auto* w = new QMdiArea;
        main.setCentralWidget(w);
        main.resize(800, 523);
        return w;
    }();
    BoxWindow* window = nullptr;
    QList<std::pair<int, int>> opened;
};

struct Entry {
    const char* name;
    std::function<void()> enter;
};

const Entry kEntries[] = {
    {"F10", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10); }},
    {"Alt alone", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt); }},
};

}  // namespace

TEST_F(MenuKeysTest, TheKeysEnterTheBarWhereArrowsAndEnterChooseABar)
{
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        opened.clear();
        window->first->setFocus();
        e.enter();
        ASSERT_EQ(QApplication::activePopupWidget(), pad(1)) << "the first pad is open";
        EXPECT_EQ(main.menuBar()->actions().first()->text(), QStringLiteral("發票開立")) << "its caption as it is";
        press(Qt::Key_Right);
        EXPECT_EQ(QApplication::activePopupWidget(), pad(2));
        press(Qt::Key_Left);
        ASSERT_EQ(QApplication::activePopupWidget(), pad(1));
        press(Qt::Key_Down);   // its first bar, "銷貨發票開立管理系統"
        EXPECT_EQ(pad(1)->activeAction()->text(), QStringLiteral("銷貨發票開立管理系統"));
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(opened, (QList<std::pair<int, int>>{{1, 1}})) << "the bar opened its window with its cell";
        core::windowRegistry().closeAll();
    }
}

TEST_F(MenuKeysTest, EscGoesBackToTheBarAndThenToTheBox)
{
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        window->second->setFocus();
        e.enter();
        ASSERT_EQ(QApplication::activePopupWidget(), pad(1));
        press(Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the popup closed";
        press(Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), window->second) << "back in the box";
        QTest::keyClicks(window->second, QStringLiteral("7"));
        EXPECT_EQ(window->second->text(), QStringLiteral("7")) << "typing goes on there";
        window->second->clear();
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(MenuKeysTest, AltWithALetterAndAWindowsOwnF10LeaveTheBarAlone)
{
    QTest::keyClick(window->first, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->pressed == 1; })) << "Alt+A is the access key";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    window->pfocus_f10 = QStringLiteral("getkey2");
    QTest::keyClick(window->first, Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), window->second) << "F10 went to the window's own target";
}

// The same keys on the program's own menu and registry open the real sales invoice window in
// the workspace.
TEST(MenuKeys, F10DownAndEnterOpenTheRealSalesInvoiceWindow)
{
    test::EveryWindowSite site(false);
    QTest::keyClick(site.main().window(), Qt::Key_F10);
    QMenu* first = site.main().menuBar()->actions().first()->menu();
    ASSERT_EQ(QApplication::activePopupWidget(), first);
    QTest::keyClick(first, Qt::Key_Down);
    ASSERT_EQ(first->activeAction()->text(), QStringLiteral("銷貨發票開立管理系統"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(site.registry().openCount(QStringLiteral("outrecp")), 1);
    QMdiSubWindow* placed = site.main().workspace()->activeSubWindow();
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(qobject_cast<invoices::windows::Outrecp*>(placed->widget()), nullptr);
    site.registry().closeAll();
}
