/*
 * Supplies a small store to test against: table and view definitions, database files built from
 * them and a connection opened over their folder. The definitions live in function-local statics,
 * and both the catalogue's lookups and the builder work with pointers into them. For every test,
 * the Store fixture installs the catalogue, builds the files in a new folder, opens the connection
 * and closes it afterwards. A second process working on the same folder needs only openAt, as the
 * files are already there.
 */
#pragma once
// A small catalogue of test tables and views over a fresh data folder, built with the
// store's builder and opened on the process's connection.

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace storetest {

using namespace tav::store;

// Names go through QLatin1String, which takes each byte as one character, so they must be plain
// ASCII. Types given no width keep 0 for both width and decimals.
inline FieldDef field(const char* name, FieldType t, int w = 0, int d = 0, bool chinese = false)
{
    FieldDef f;
    f.name = QLatin1String(name);
    f.type = t;
    f.width = w;
    f.decimals = d;
    f.chinese = chinese;
    return f;
}

// Works on its own copy and returns it, so it can wrap a field() call inside an initializer list.
inline FieldDef nullable(FieldDef f)
{
    f.nullable = true;
    return f;
}

// Built once on first use and not changed afterwards, which keeps pointers to its elements valid
// for the life of the process.
inline const std::vector<TableDef>& tables()
{
    static const std::vector<TableDef> t = [] {
        TableDef doc{QStringLiteral("tax"), QStringLiteral("doc"),
                     {field("recpno", FieldType::Char, 10), field("name", FieldType::Char, 10, 0, true),
                      field("amount", FieldType::Numeric, 10, 2), field("recpdate", FieldType::Date),
                      field("note", FieldType::Memo), field("done", FieldType::Logical)},
                     {{QStringLiteral("docn"), QStringLiteral("recpno"), false, true},
                      {QStringLiteral("docm"), QStringLiteral("name")}}};
        // The 5 and 1 in the index expression repeat line_no's own width and decimals; change them
        // together.
        TableDef item{QStringLiteral("tax"), QStringLiteral("item"),
                      {field("recpno", FieldType::Char, 10), field("line_no", FieldType::Numeric, 5, 1),
                       field("qty", FieldType::Numeric, 8, 0), field("pkno", FieldType::Integer)},
                      {{QStringLiteral("itemn"), QStringLiteral("recpno + STR(line_no, 5, 1)")}}};
        TableDef code{QStringLiteral("st"), QStringLiteral("code"),
                      {field("codeno", FieldType::Char, 4), field("text", FieldType::Char, 10, 0, true)}, {}};
        // Kinds whose name, note and deletion date may be null, beside a text that may not.
        TableDef kind{QStringLiteral("st"), QStringLiteral("kind"),
                      {field("kindno", FieldType::Char, 10), nullable(field("kindname", FieldType::Char, 20, 0, true)),
                       nullable(field("note", FieldType::Memo)), nullable(field("deldate", FieldType::Date)),
                       field("psalesni", FieldType::Char, 10)},
                      {}};
        // views() picks tables by position (0 doc, 1 item, 2 code), so a new table belongs at the
        // end.
        return std::vector<TableDef>{doc, item, code, kind};
    }();
    return t;
}

inline const std::vector<ViewDef>& views()
{
    static const std::vector<ViewDef> v = [] {
        // Fills what the views have in common: database, table name and all of the table's fields
        // are copied from t, so a field added to a table appears in its views too.
        auto of = [](const TableDef& t, const char* name, ViewKind kind, QStringList keys, QStringList order) {
            ViewDef d;
            d.database = t.database;
            d.name = QLatin1String(name);
            d.table = t.name;
            d.kind = kind;
            d.columns = t.fields;
            d.keyFields = keys;
            d.order = order;
            // Every kind but Search sends its changes back: doc_v does, doc_sv does not.
            d.sendUpdates = kind != ViewKind::Search;
            return d;
        };
        const auto& t = tables();
        ViewDef docV = of(t[0], "doc_v", ViewKind::HeaderEntry, {QStringLiteral("recpno")}, {QStringLiteral("recpno")});
        ViewDef itemV = of(t[1], "item_v", ViewKind::ItemEntry, {QStringLiteral("recpno"), QStringLiteral("line_no")},
                           {QStringLiteral("line_no")});
        // Items are tied to their document by recpno, and to the header's view by name, so "doc_v"
        // here must match the name given to docV above.
        itemV.filterField = itemV.headerField = QStringLiteral("recpno");
        itemV.headerView = QStringLiteral("doc_v");
        ViewDef docSv = of(t[0], "doc_sv", ViewKind::Search, {}, {QStringLiteral("recpno")});
        docSv.filterField = QStringLiteral("recpno");
        // Same table and key as doc_v, but ordered by name.
        ViewDef nameV = of(t[0], "docname_v", ViewKind::HeaderEntry, {QStringLiteral("recpno")}, {QStringLiteral("name")});
        ViewDef codeV = of(t[2], "code_v", ViewKind::HeaderEntry, {QStringLiteral("codeno")}, {QStringLiteral("codeno")});
        return std::vector<ViewDef>{docV, itemV, docSv, nameV, codeV};
    }();
    return v;
}

inline void installCatalogue()
{
    // Both lookups compare the bare name and ignore the database, so a name has to be unique
    // across all three databases. An unknown name gives nullptr.
    setCatalogue(
        [](const QString& n) -> const TableDef* {
            for (const auto& t : tables())
                if (t.name == n)
                    return &t;
            return nullptr;
        },
        [](const QString& n) -> const ViewDef* {
            for (const auto& v : views())
                if (v.name == n)
                    return &v;
            return nullptr;
        });
}

// Builds the three test databases in `dir`.
inline bool buildAll(const QString& dir)
{
    // No definition names "ga", so its lists stay empty, yet its file is still built.
    for (const char* db : {"tax", "st", "ga"}) {
        std::vector<const TableDef*> t;
        std::vector<const ViewDef*> v;
        for (const auto& d : tables())
            if (d.database == QLatin1String(db))
                t.push_back(&d);
        for (const auto& d : views())
            if (d.database == QLatin1String(db))
                v.push_back(&d);
        QString error;
        if (!buildDatabase(dir + QStringLiteral("/") + QLatin1String(db) + QStringLiteral(".db"), t, v, {}, &error)) {
            // ADD_FAILURE records the error without returning, which a function with a bool result
            // needs, as ASSERT macros return void. The first failure ends the build.
            ADD_FAILURE() << error.toStdString();
            return false;
        }
    }
    return true;
}

inline bool openAt(const QString& dir)
{
    // Installed here as well as in SetUp, because a child process calls openAt without going
    // through the fixture.
    installCatalogue();
    ConnectOptions o;
    o.dataDir = dir;
    // A write that meets another process's lock may wait up to 20 seconds before it fails.
    o.busyTimeoutMs = 20000;
    return connection().open(o);
}

// GoogleTest creates a new fixture object for each test, so each gets its own folder and no rows
// carry over. A fatal failure in SetUp skips the test's body but still runs TearDown.
struct Store : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override
    {
        installCatalogue();
        ASSERT_TRUE(buildAll(dir.path()));
        ASSERT_TRUE(openAt(dir.path())) << connection().lastError().toStdString();
    }
    void TearDown() override { connection().close(); }

    // Rows written straight through the connection.
    void addDoc(const QString& recpno, const QString& name, double amount)
    {
        // Fields not listed are left to the table's defaults. A failed ASSERT returns from addDoc
        // only; the calling test goes on.
        ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO doc (recpno, name, amount) VALUES (?, ?, ?)"), {recpno, name, amount}))
            << connection().lastError().toStdString();
    }
    QVariant one(const QString& sql, const QVariantList& p = {}) { return connection().scalar(sql, p); }
};

}  // namespace storetest
