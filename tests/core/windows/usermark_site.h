/*
 * Gives a test a site of its own on disk, with the databases built there, the shared store
 * connection open on them and the windows registered. A test creates one AdminSite first and then
 * opens windows by name and position through it. The connection is global, so only one site can be
 * in use at a time.
 */
#pragma once
// A temporary site with its databases built and open, and the core windows registered, for
// the tests of the administration windows.

#include "core/site.h"
#include "core/window_registry.h"
#include "core/windows/register_windows.h"
#include "platform/store/database.h"
#include "schema/builders.h"
#include "schema/store_catalogue.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

namespace tav::test {

class AdminSite {
public:
    AdminSite()
    {
        schema::installCatalogue();
        QString error;
        EXPECT_TRUE(schema::buildSiteDatabases(error)) << error.toStdString();
        open();
        core::windows::registerWindows(core::windowRegistry());
    }
    // The body runs before the member site is destroyed, so the databases are closed while their
    // folder still exists.
    ~AdminSite() { store::connection().close(); }
    static void open()
    {
        store::ConnectOptions options;
        options.dataDir = core::site().dataDir();
        // The databases must already have been built; a missing one is an error here and is not
        // silently created.
        options.create = false;
        EXPECT_TRUE(store::connection().open(options)) << store::connection().lastError().toStdString();
    }
    template <class W>
    static W* openWindow(const QString& name, int pad, int function)
    {
        const core::Opened o = core::windowRegistry().open(name, {pad, function});
        EXPECT_TRUE(o.ok) << name.toStdString();
        return qobject_cast<W*>(o.window);
    }
    // Being a member, it is constructed before the constructor body runs, which needs the folder
    // in place.
    TempSite site;
};

}  // namespace tav::test
