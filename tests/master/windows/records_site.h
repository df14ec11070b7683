#pragma once
// A new site with its databases built and open and every window registered, for the
// windows of the master data.

#include "app/window_libraries.h"
#include "core/window_registry.h"
#include "framework/framework_site.h"

#include <QCoreApplication>

namespace tav::test {

class RecordsSite : public FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        app::registerEveryWindow(core::windowRegistry());
    }
    void TearDown() override
    {
        core::windowRegistry().closeAll();
        QCoreApplication::processEvents();
        FrameworkSite::TearDown();
    }
    template <class W>
    static W* openWindow(const QString& name, int pad = 0, int function = 0)
    {
        const core::Opened o = core::windowRegistry().open(name, {pad, function, {}});
        EXPECT_TRUE(o.ok) << name.toStdString();
        return qobject_cast<W*>(o.window);
    }
};

}  // namespace tav::test
