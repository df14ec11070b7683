/*
 * Turns a chain of short calls into the definition of a view on one table. The functions of
 * DatabaseViews start a ViewBuilder with the settings usual for a header, item, search or cursor
 * view; the caller may add to or override these and then calls build(). The setters only store
 * what they are given, so their order hardly matters and mistakes in names surface in build() at
 * the earliest. build() looks the table up in the catalogue and copies its fields, which is why
 * tables have to be declared before views are built.
 */
#include "schema/view_builder.h"

#include "schema/catalogue.h"

#include <QDebug>

namespace tav::schema::parts {

namespace {

// Gives the first field with this name in any case, so CTMNO finds ctmno, or null if there is
// none. The pointer leads into the table's own list and holds only while that list is unchanged;
// build() copies the field at once.
const store::FieldDef* fieldOf(const store::TableDef& table, const QString& name)
{
    for (const store::FieldDef& f : table.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

}  // namespace

// The table is kept by name and not looked up yet, so a builder can be made before the table is
// declared.
ViewBuilder::ViewBuilder(QString database, QString table, store::ViewKind kind)
    : m_database(std::move(database)), m_table(std::move(table)), m_kind(kind)
{
}

// Like each setter, returns the builder itself for chaining. On a temporary builder the chain must
// end in build() or a copy within the same statement, as the reference dies with it.
ViewBuilder& ViewBuilder::named(const QString& name) { m_name = name; return *this; }
// Takes precedence over firstColumns(); an empty list counts as no choice.
ViewBuilder& ViewBuilder::columns(const QStringList& names) { m_columns = names; return *this; }
// A negative count stands for all fields of the table.
ViewBuilder& ViewBuilder::firstColumns(int count) { m_firstColumns = count; return *this; }
// Adds to the list instead of replacing it, so several columns can be narrowed; for one column
// named twice the last width wins.
ViewBuilder& ViewBuilder::narrowed(const QString& column, int width) { m_narrowed.emplace_back(column, width); return *this; }
ViewBuilder& ViewBuilder::keyedBy(const QStringList& fields) { m_keys = fields; return *this; }
ViewBuilder& ViewBuilder::orderedBy(const QStringList& fields) { m_order = fields; return *this; }
ViewBuilder& ViewBuilder::filteredBy(const QString& field) { m_filterField = field; return *this; }
// Sets a flag only, because the columns are not known until build().
ViewBuilder& ViewBuilder::everyFieldUpdatable() { m_everyFieldUpdatable = true; return *this; }
ViewBuilder& ViewBuilder::sendingUpdates() { m_sendUpdates = true; return *this; }
ViewBuilder& ViewBuilder::withoutUpdatableTables() { m_updatableTable = false; return *this; }

// Stores the link to the header only; the field that filters this view is set separately with
// filteredBy().
ViewBuilder& ViewBuilder::underHeader(const QString& headerView, const QString& headerField)
{
    m_headerView = headerView;
    m_headerField = headerField;
    return *this;
}

// Changes nothing in the builder, so it can be called again, for instance once the table is
// declared.
store::ViewDef ViewBuilder::build() const
{
    store::ViewDef v;
    v.database = m_database;
    v.name = m_name;
    v.table = m_table;
    v.kind = m_kind;
    v.keyFields = m_keys;
    v.sendUpdates = m_sendUpdates;
    v.filterField = m_filterField;
    v.headerView = m_headerView;
    v.headerField = m_headerField;
    v.order = m_order;
    // The entry has the form database!table, such as tax!waker.
    if (m_updatableTable)
        v.updatableTables = {m_database + QLatin1Char('!') + m_table};

    // The catalogue builds its views after its tables, so the source table is known here
    // once its part is declared; until then the view has no columns.
    if (const store::TableDef* table = findTable(m_table)) {
        // Named columns come in the order of the list, not of the table. An unknown name is
        // reported and left out, and the view is still built with the others.
        if (!m_columns.isEmpty()) {
            for (const QString& name : m_columns) {
                if (const store::FieldDef* f = fieldOf(*table, name))
                    v.columns.push_back(*f);
                else
                    qWarning() << "view" << m_name << "names" << name << "which" << m_table << "does not have";
            }
        } else {
            // The count is capped at the table's size so that the copy cannot run past the end: 50
            // asked of the two fields of sales gives 2.
            const std::size_t count = m_firstColumns < 0 ? table->fields.size()
                                                         : std::min<std::size_t>(m_firstColumns, table->fields.size());
            v.columns.assign(table->fields.begin(), table->fields.begin() + count);
        }
    }
    // Works on the view's copies, so the table keeps its own widths. A name that matches no column
    // is passed over without a warning.
    for (const auto& [name, width] : m_narrowed)
        for (store::FieldDef& c : v.columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                c.width = width;
    // Runs after the columns are settled, so the list names exactly those the view has, and stays
    // empty if the table was not found.
    if (m_everyFieldUpdatable)
        for (const store::FieldDef& c : v.columns)
            v.updatableFields << c.name;
    return v;
}

// The key also serves as the sort order. For outrecp the view is called outrecp_v.
ViewBuilder DatabaseViews::header(const QString& table, const QStringList& key) const
{
    ViewBuilder b(m_database, table, store::ViewKind::HeaderEntry);
    b.named(table + QLatin1String("_v")).keyedBy(key).orderedBy(key).everyFieldUpdatable().sendingUpdates();
    return b;
}

// The one field is used twice: it filters the lines and is recorded as the field of the header
// view they hang on. Unlike in header(), key and order are given apart, so lines can be sorted
// otherwise than they are identified.
ViewBuilder DatabaseViews::item(const QString& table, const QString& headerView, const QString& field,
                                const QStringList& key, const QStringList& order) const
{
    ViewBuilder b(m_database, table, store::ViewKind::ItemEntry);
    b.named(table + QLatin1String("_v"))
        .filteredBy(field)
        .underHeader(headerView, field)
        .keyedBy(key)
        .orderedBy(order)
        .everyFieldUpdatable()
        .sendingUpdates();
    return b;
}

// The suffix _sv keeps the name apart from the entry view of the same table. The key is both
// filter and sort order, and no field is made updatable.
ViewBuilder DatabaseViews::search(const QString& table, const QString& key) const
{
    ViewBuilder b(m_database, table, store::ViewKind::Search);
    b.named(table + QLatin1String("_sv")).filteredBy(key).orderedBy({key});
    return b;
}

// The name is taken as given, without a suffix, so one table can have several cursors; the caller
// has to keep the names distinct.
ViewBuilder DatabaseViews::cursor(const QString& table, const QString& name, const QStringList& order) const
{
    // Every row, like a header entry view, but nothing goes back to the table.
    ViewBuilder b(m_database, table, store::ViewKind::HeaderEntry);
    b.named(name).orderedBy(order);
    return b;
}

}  // namespace tav::schema::parts
