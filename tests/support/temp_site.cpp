/*
 * Enters a site in a fixed order: root, schema catalogue, then globals. A TempSite first builds
 * the databases when asked and leaves opening them to openData, while openSite opens them at once.
 */
#include "support/temp_site.h"

#include "core/globals.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/startup.h"
#include "platform/store/database.h"
#include "schema/builders.h"
#include "schema/store_catalogue.h"

#include <gtest/gtest.h>

namespace tav::test {

TempSite::TempSite(bool make)
{
    EXPECT_TRUE(m_dir.isValid());
    core::site().setRoot(m_dir.path());
    schema::installCatalogue();
    if (make) {
        const auto prepared = core::prepareSite(m_dir.path(), schema::buildSiteDatabases);
        EXPECT_TRUE(prepared.ok) << prepared.message.toStdString();
        EXPECT_TRUE(core::restoreGlobals(core::globals()));
    }
}

TempSite::~TempSite()
{
    store::Connection& c = store::connection();
    // This body runs before m_dir is destroyed, so the connection closes before its folder is
    // removed. A connection on another folder stays open.
    if (c.isOpen() && c.options().dataDir.startsWith(m_dir.path()))
        c.close();
}

QString TempSite::path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }

bool TempSite::openData() { return core::openDatabases(); }

bool openSite(const QString& root)
{
    core::site().setRoot(root);
    schema::installCatalogue();
    return core::restoreGlobals(core::globals()) && core::openDatabases();
}

}  // namespace tav::test
