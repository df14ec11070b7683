/*
 * Declares a header table and its item table, derives an updatable entry view from each, and
 * supplies a gtest fixture that builds them into a database file and opens it. The views take
 * their columns from the table definitions, so a field added to a table reaches its view as well.
 * The fixture installs the catalogue first, then builds the file, then opens the connection on its
 * directory.
 */
#pragma once
// A small record of every field type (C, N, D, I, L, M) with item lines, in a catalogue of
// its own over real databases in a temporary site, for the tests of the bound controls and
// the record window.

#include "framework/framework_site.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"
#include "schema/table_notation.h"
#include "support/temp_site.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tav::test {

inline const std::vector<store::TableDef>& probeTables()
{
    // A function-local static, built at the first call and kept until the program ends. The
    // catalogue lookups and buildDatabase are given pointers to its elements, so the vector must
    // not be changed afterwards.
    static const std::vector<store::TableDef> t{
        schema::notation::table("tax", "probe",
                                "code C(10), name C(40) zh, amount N(12,2), day D, count I, done L, note M",
                                {schema::notation::tag("proben", "code")}),
        schema::notation::table("tax", "probeitem", "code C(10), line_no N(5,1), goodname C(40) zh, qty N(10,2)",
                                {schema::notation::tag("probeitemn", "code")}),
    };
    return t;
}

inline const std::vector<store::ViewDef>& probeViews()
{
    static const std::vector<store::ViewDef> v = [] {
        // Makes a view that differs from its table only in name, kind, keys and order: "probe"
        // gives "probe_v", with each field both shown and updatable.
        auto of = [](const store::TableDef& t, store::ViewKind kind, QStringList keys, QStringList order) {
            store::ViewDef d;
            d.database = t.database;
            d.name = t.name + QStringLiteral("_v");
            d.table = t.name;
            d.kind = kind;
            d.columns = t.fields;
            d.keyFields = keys;
            d.order = order;
            d.sendUpdates = true;
            d.updatableTables = {QStringLiteral("tax!") + t.name};
            for (const store::FieldDef& f : t.fields)
                d.updatableFields << f.name;
            return d;
        };
        store::ViewDef head = of(probeTables()[0], store::ViewKind::HeaderEntry, {"code"}, {"code"});
        store::ViewDef item = of(probeTables()[1], store::ViewKind::ItemEntry, {"code", "line_no"}, {"line_no"});
        // Ties the item lines to their header through the shared code field. The keys are code
        // plus line_no, since one code can have several lines.
        item.filterField = item.headerField = QStringLiteral("code");
        item.headerView = head.name;
        return std::vector<store::ViewDef>{head, item};
    }();
    return v;
}

// The probe tables in the site's tax database, opened on the process's connection; the
// schema's catalogue answers every other name.
class ProbeSite : public SiteConnection {
protected:
    void SetUp() override
    {
        store::setCatalogue(
            [](const QString& n) -> const store::TableDef* {
                // The probe names are tried first and without regard to case, so "PROBE" finds
                // "probe" and hides a schema table of the same name.
                for (const auto& t : probeTables())
                    if (t.name.compare(n, Qt::CaseInsensitive) == 0)
                        return &t;
                return schema::findTable(n);
            },
            [](const QString& n) -> const store::ViewDef* {
                for (const auto& v : probeViews())
                    if (v.name.compare(n, Qt::CaseInsensitive) == 0)
                        return &v;
                return schema::findView(n);
            });
        const QString dataDir = site.path(QStringLiteral("data"));
        QDir().mkpath(dataDir);
        QString error;
        // A failed ASSERT leaves SetUp at once, and gtest then skips the test body, so no test
        // runs on a half-built site.
        ASSERT_TRUE(store::buildDatabase(dataDir + QStringLiteral("/tax.db"), {&probeTables()[0], &probeTables()[1]},
                                         {&probeViews()[0], &probeViews()[1]}, {}, &error))
            << error.toStdString();
        store::ConnectOptions o;
        o.dataDir = dataDir;
        ASSERT_TRUE(store::connection().open(o)) << store::connection().lastError().toStdString();
    }
};

}  // namespace tav::test
