/*
 * Supplies the small one-table store that the benchmarks fill and read, from its definition to an
 * open connection. The table and view definitions are static objects handed out by address, and
 * the same ones serve both the builder and the catalogue, so the files on disk and the look-ups
 * agree. A caller first builds the databases in a folder and then opens that folder, which
 * installs the catalogue before connecting. Both steps report failure by returning false.
 */
#pragma once
// The table of the store benchmarks: a header table shaped like a sales-invoice header,
// with a unique key, a date tag and a Chinese name tag, built by the store's builder.

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"

#include <QDir>
#include <QString>
#include <cstdio>

namespace storebench {

using namespace tav::store;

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

inline const TableDef& table()
{
    // The tag on recpno stays first, because the move benchmarks seek through tags[0] with values
    // from key().
    static const TableDef t{QStringLiteral("tax"), QStringLiteral("hdr"),
                            {field("recpno", FieldType::Char, 10), field("recpdate", FieldType::Date),
                             field("ctmno", FieldType::Char, 10), field("ctmname", FieldType::Char, 50, 0, true),
                             field("amount", FieldType::Numeric, 14, 4), field("tax", FieldType::Numeric, 10),
                             field("tamount", FieldType::Numeric, 14, 4), field("monthno", FieldType::Char, 10),
                             field("ttype", FieldType::Integer)},
                            {{QStringLiteral("hdrn"), QStringLiteral("recpno"), false, true},
                             {QStringLiteral("hdrd"), QStringLiteral("recpdate")},
                             {QStringLiteral("hdrm"), QStringLiteral("ctmname")}}};
    return t;
}

inline const ViewDef& view()
{
    static const ViewDef v = [] {
        ViewDef d;
        d.database = QStringLiteral("tax");
        d.name = QStringLiteral("hdr_v");
        d.table = QStringLiteral("hdr");
        d.kind = ViewKind::HeaderEntry;
        // The columns are taken from the table itself, so a field added there appears in the view
        // as well.
        d.columns = table().fields;
        d.keyFields = {QStringLiteral("recpno")};
        d.order = {QStringLiteral("recpno")};
        d.sendUpdates = true;
        return d;
    }();
    return v;
}

inline void installCatalogue()
{
    // Any other name yields a null pointer, so only this table and this view can be found.
    setCatalogue([](const QString& n) { return n == QLatin1String("hdr") ? &table() : nullptr; },
                 [](const QString& n) { return n == QLatin1String("hdr_v") ? &view() : nullptr; });
}

// Two letters and eight padded digits fill the ten places of recpno, and the padding makes text
// order follow number order: 42 gives AB00000042. Numbers above 99,999,999 would outgrow the
// field.
inline QString key(long i)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "AB%08ld", i);
    return QString::fromLatin1(buf);
}

// Builds tax.db (with st.db and ga.db empty) in `dir`.
inline bool build(const QString& dir)
{
    QString error;
    for (const char* db : {"st", "ga"})
        if (!buildDatabase(QDir(dir).filePath(QLatin1String(db) + QStringLiteral(".db")), {}, {}, {}, &error))
            return false;
    return buildDatabase(QDir(dir).filePath(QStringLiteral("tax.db")), {&table()}, {&view()}, {}, &error);
}

inline bool open(const QString& dir)
{
    installCatalogue();
    ConnectOptions o;
    o.dataDir = dir;
    return connection().open(o);
}

}  // namespace storebench
