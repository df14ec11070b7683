#pragma once
// The one fixture of the framework's window tests: a temporary site (`Site`: FrameworkSite
// with the databases built and open, BareSite with none, or a test's own), the window under
// test, and its opening as the program opens a window: opened with its parameters, shown and
// made the active window. The window goes before the site's connection closes.

#include "framework/framework_site.h"
#include "support/temp_site.h"

#include <QTest>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

namespace tav::test {

// Shows `w` and waits until it is the active window (or, with `active` false, only until it
// is on screen).
inline void showWindow(QWidget& w, bool active = true)
{
    w.show();
    if (!active) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        return;
    }
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A site folder without databases, for windows that need none.
class BareSite : public ::testing::Test {
protected:
    TempSite site;
};

template <class Window, class Site = FrameworkSite>
class WindowTest : public Site {
protected:
    void TearDown() override
    {
        w.reset();
        Site::TearDown();
    }
    // Makes the window under test from its constructor's arguments.
    template <class... Args>
    Window& make(Args&&... args)
    {
        w = std::make_unique<Window>(std::forward<Args>(args)...);
        return *w;
    }
    // Opens the window made with `params`, shows it and makes it active (see showWindow).
    void openShown(const QVariantList& params = {}, bool active = true)
    {
        w->open(params);
        showWindow(*w, active);
    }

    std::unique_ptr<Window> w;
};

}  // namespace tav::test
