#pragma once
// A site folder with the real databases built, opened on the process's connection with the
// schema catalogue installed, for the framework's controls.

#include "platform/store/database.h"
#include "schema/builders.h"
#include "schema/store_catalogue.h"
#include "support/temp_site.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace tav::test {

// A temporary site whose databases a test opens on the process's connection, closed after
// the test; exec() and scalar() run checked statements on it.
class SiteConnection : public ::testing::Test {
protected:
    void TearDown() override { store::connection().close(); }

    static void exec(const QString& sql, const QVariantList& params = {})
    {
        ASSERT_TRUE(store::connection().exec(sql, params)) << store::connection().lastError().toStdString();
    }
    static QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        return store::connection().scalar(sql, params);
    }

    TempSite site;
};

class FrameworkSite : public SiteConnection {
protected:
    void SetUp() override
    {
        schema::installCatalogue();
        QString error;
        ASSERT_TRUE(schema::buildSiteDatabases(error)) << error.toStdString();
        store::ConnectOptions options;
        options.dataDir = site.path(QStringLiteral("data"));
        options.create = false;
        ASSERT_TRUE(store::connection().open(options)) << store::connection().lastError().toStdString();
    }
};

}  // namespace tav::test
