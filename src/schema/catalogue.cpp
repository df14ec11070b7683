/*
 * Joins the table and view definitions of the three databases into two lists and answers lookups
 * on them by name or by database. The lists are built once, on first use, and the lookups return
 * pointers into them, which stay valid while the program runs.
 */
#include "schema/catalogue.h"

#include "schema/catalogue_parts.h"

namespace tav::schema {

namespace {

template <class T>
void append(std::vector<T>& to, std::vector<T> from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Ignores case and returns the first match, or null when there is none. The lists run tax, st, ga,
// so a name held by two databases gives the earlier one's definition.
template <class T>
const T* findByName(const std::vector<T>& list, const QString& name)
{
    for (const T& d : list)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Keeps the catalogue's order; an unknown database gives an empty list, not an error. The list
// passed in must outlive the pointers returned.
template <class T>
std::vector<const T*> ofDatabase(const std::vector<T>& list, const QString& database)
{
    std::vector<const T*> out;
    for (const T& d : list)
        if (d.database.compare(database, Qt::CaseInsensitive) == 0)
            out.push_back(&d);
    return out;
}

}  // namespace

const std::vector<store::TableDef>& tables()
{
    static const std::vector<store::TableDef> all = [] {
        std::vector<store::TableDef> t;
        append(t, parts::taxTables());
        append(t, parts::stTables());
        append(t, parts::gaTables());
        return t;
    }();
    return all;
}

const std::vector<store::ViewDef>& views()
{
    static const std::vector<store::ViewDef> all = [] {
        std::vector<store::ViewDef> v;
        append(v, parts::taxViews());
        append(v, parts::stViews());
        append(v, parts::gaViews());
        return v;
    }();
    return all;
}

const store::TableDef* findTable(const QString& name) { return findByName(tables(), name); }
const store::ViewDef* findView(const QString& name) { return findByName(views(), name); }
std::vector<const store::TableDef*> tablesOf(const QString& database) { return ofDatabase(tables(), database); }
std::vector<const store::ViewDef*> viewsOf(const QString& database) { return ofDatabase(views(), database); }

}  // namespace tav::schema
