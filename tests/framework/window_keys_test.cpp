// Keys that must do what the desktop has them do, in every window of their kind opened
// through the registry on a seeded site: Esc in a print window leaves it as its exit button
// does; Enter in the last box of a query or criteria window moves the focus to the OK
// button, which shows its focus frame; Enter on a focused button of a window in the
// workspace presses it.

#include "framework/bars/prtseter.h"
#include "framework/base/stdforms.h"
#include "framework/controls/simple_controls.h"
#include "framework/patterns/boxes_form.h"
#include "support/every_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// Every registered window whose visit finds it of kind W, with `check` run on it.
template <class W>
int visitEvery(test::EveryWindowSite& site, const std::function<void(W&)>& check)
{
    int seen = 0;
    for (const QString& name : site.names()) {
        SCOPED_TRACE(name.toStdString());
        site.visit(name, [&](QWidget& window) {
            if (auto* w = qobject_cast<W*>(&window)) {
                ++seen;
                check(*w);
            }
        });
    }
    return seen;
}

}  // namespace

TEST(WindowKeys, EscLeavesEveryPrintWindowAsItsExitButtonDoes)
{
    test::EveryWindowSite site;
    int printWindows = 0;
    visitEvery<framework::stdforms>(site, [&](framework::stdforms& w) {
        auto* frame = qobject_cast<framework::prtseter*>(w.resolve(QStringLiteral("prtseter1")));
        if (!frame)
            return;
        ++printWindows;
        w.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window()));
        QPointer<framework::stdforms> open = &w;
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at && w.isAncestorOf(at) ? at : &w, Qt::Key_Escape);
        EXPECT_TRUE(!open || !open->isVisible()) << "the print window is still open";
    });
    EXPECT_GE(printWindows, 20);
}

TEST(WindowKeys, EnterInTheLastBoxOfAQueryWindowGoesToItsOkButtonWithItsFocusFrame)
{
    test::EveryWindowSite site;
    const int seen = visitEvery<framework::BoxesForm>(site, [&](framework::BoxesForm& w) {
        w.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window()));
        // The last box: the stop before OK.
        w.Command1->setFocus();
        QTest::keyClick(w.Command1, Qt::Key_Backtab);
        QWidget* box = QApplication::focusWidget();
        ASSERT_TRUE(box && w.isAncestorOf(box));
        if (qobject_cast<QAbstractButton*>(box) && !qobject_cast<QRadioButton*>(box))
            return;   // a window of buttons only
        w.setAttribute(Qt::WA_KeyboardFocusChange, false);   // as after a click
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w.Command1))
            << "Enter in the last box " << box->parentWidget()->objectName().toStdString() << "."
            << box->objectName().toStdString();
        EXPECT_TRUE(w.window()->testAttribute(Qt::WA_KeyboardFocusChange)) << "its focus frame is shown";
    });
    EXPECT_GE(seen, 15);
}

TEST(WindowKeys, EnterOnAFocusedButtonOfAWindowInTheWorkspacePressesIt)
{
    test::EveryWindowSite site;
    struct Case {
        const char* window;
        const char* button;
    };
    for (const Case& c : {Case{"inprecp", "Scmdbtn1"}, Case{"trecp", "bringinbtn"}, Case{"elsrecp", "bringinbtn"}}) {
        SCOPED_TRACE(c.window);
        bool visited = false;
        site.visit(QLatin1String(c.window), [&](QWidget& window) {
            visited = true;
            auto* button = window.findChild<QPushButton*>(QLatin1String(c.button));
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isEnabled());
            window.window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
            button->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(button));
            bool pressed = false;
            QObject::connect(button, &QAbstractButton::pressed, [&] { pressed = true; });
            // What the button opens (a modal window or a box) is closed as it comes up.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    modal->reject();
            });
            closer.start(50);
            QTest::keyClick(button, Qt::Key_Return);
            closer.stop();
            EXPECT_TRUE(pressed) << "Enter on " << c.button;
        });
        EXPECT_TRUE(visited);
    }
}
