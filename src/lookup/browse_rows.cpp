/*
 * Builds and runs the SELECT behind a browse window. The window's name picks an entry of a fixed
 * list, the catalogue supplies the fields of its table in declared order, and where the entry asks
 * for it a left join adds one name as the last column. The column texts and the field definitions
 * are filled in step, so the n-th definition describes the n-th column.
 */
#include "lookup/browse_rows.h"

#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"

#include <vector>

namespace tav::lookup {

namespace {

// A name joined to the entity's rows: `field` of the row of `table` whose `key` equals the
// entity's `key`, shown under `as`.
struct JoinedName {
    QString table;
    QString key;
    QString field;
    QString as;
};

struct Source {
    QString window;
    QString table;
    JoinedName join;   // table empty: none
};

// Built on the first call and kept, so browseRows() may hold a pointer to an entry.
const std::vector<Source>& sources()
{
    static const std::vector<Source> all = {
        {QStringLiteral("lookoutrbrs"), QStringLiteral("outrecp"), {}},
        {QStringLiteral("lookinprbrs"), QStringLiteral("inprecp"), {}},
        {QStringLiteral("lookobrbrs"), QStringLiteral("obrecp"), {}},
        {QStringLiteral("lookipbrbrs"), QStringLiteral("ipbrecp"), {}},
        {QStringLiteral("lookrecpseqbrs"), QStringLiteral("recpseq"),
         {QStringLiteral("company"), QStringLiteral("titleno"), QStringLiteral("titlename"), QStringLiteral("titlename")}},
        {QStringLiteral("lookbusi403brs"), QStringLiteral("business"),
         {QStringLiteral("company"), QStringLiteral("titleno"), QStringLiteral("titlename"), QStringLiteral("titlenamea")}},
        {QStringLiteral("lookbusi401brs"), QStringLiteral("busi401"),
         {QStringLiteral("company"), QStringLiteral("titleno"), QStringLiteral("titlename"), QStringLiteral("titlenamea")}},
        {QStringLiteral("lookcompanybrs"), QStringLiteral("company"), {}},
        {QStringLiteral("lookctmbrs"), QStringLiteral("ctm"), {}},
        {QStringLiteral("looksupbrs"), QStringLiteral("sup"), {}},
        {QStringLiteral("lookgoodbrs"), QStringLiteral("goods"),
         {QStringLiteral("sup"), QStringLiteral("supno"), QStringLiteral("supname"), QStringLiteral("supname")}},
    };
    return all;
}

// A table of the database "tax" goes by its bare name; one of another database is written
// database.table.
QString tableInSql(const store::TableDef& t)
{
    return t.database == QLatin1String("tax") ? t.name : t.database + QLatin1Char('.') + t.name;
}

}  // namespace

store::Cursor* browseRows(store::DataSession& session, const QString& window, const QString& alias)
{
    const Source* source = nullptr;
    for (const Source& s : sources())
        if (s.window.compare(window, Qt::CaseInsensitive) == 0)
            source = &s;
    // An unknown window leaves both pointers null; upper and lower case count as equal in the
    // name.
    const store::TableDef* table = source ? store::findTable(source->table) : nullptr;
    if (!table)
        return nullptr;
    std::vector<store::FieldDef> fields;
    QStringList columns;
    for (const store::FieldDef& f : table->fields) {
        fields.push_back(f);
        columns << QStringLiteral("t.") + f.name;
    }
    QString from = tableInSql(*table) + QStringLiteral(" t");
    if (!source->join.table.isEmpty()) {
        const store::TableDef* other = store::findTable(source->join.table);
        const store::FieldDef* name = other ? store::findField(other->fields, source->join.field) : nullptr;
        // A join the catalogue cannot resolve fails the whole browse instead of dropping the name
        // column.
        if (!name)
            return nullptr;
        // The copy keeps the joined field's type under the new name: company's titlename becomes
        // titlenamea for lookbusi403brs.
        store::FieldDef as = *name;
        as.name = source->join.as;
        fields.push_back(as);
        columns << QStringLiteral("j.%1 AS %2").arg(name->name, as.name);
        // The key has the same name on both sides, for goods j.supno = t.supno. A key repeated in
        // the joined table would repeat the entity's row.
        from += QStringLiteral(" LEFT JOIN %1 j ON j.%2 = t.%2").arg(tableInSql(*other), source->join.key);
    }
    return session.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY t._rid").arg(columns.join(QLatin1String(", ")), from),
                         {}, alias, fields);
}

}  // namespace tav::lookup
