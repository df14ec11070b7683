/*
 * Keeps the open cursors under their lower-case aliases, each with its table lock and, for a view,
 * the view's definition. Opening a table or view builds a cursor definition, takes the lock, reads
 * the rows and only then enters the cursor, so a failed open leaves the entries as they were and
 * its reason in m_error. A query takes the same path without a lock. Lookups by alias go through a
 * one-entry cache, which has to be reset wherever an entry is replaced or removed.
 */
#include "platform/store/data_session.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "platform/store/tag_key.h"

#include <QFileInfo>

namespace tav::store {

DataSession& mainSession()
{
    static DataSession* const s = new DataSession;   // lives as long as the connection
    return *s;
}

// Takes over the cursor and selects it. An alias already in use has its old cursor destroyed here,
// so pointers to that one end with this call.
Cursor* DataSession::add(const QString& alias, std::unique_ptr<Cursor> cursor, std::optional<ViewDef> view, LockHandle lock)
{
    const QString key = alias.toLower();
    // The cached pointer may be the cursor about to be replaced.
    m_lastCursor = nullptr;
    Entry& e = m_entries[key];
    e.cursor = std::move(cursor);
    e.view = std::move(view);
    // Assigned after the cursor, so the old table's lock is held until its cursor is gone.
    e.lock = std::move(lock);
    m_selected = key;
    return e.cursor.get();
}

// Success does not imply an open lock: for a temporary table `out` stays closed, and lock() then
// returns null for its alias.
bool DataSession::lockFor(const QString& database, const QString& table, LockUse use, LockHandle& out)
{
    const QString file = connection().databaseFile(database);
    if (file.isEmpty())
        return true;   // a temporary table: no other workstation sees it
    // Locks are taken by the database's folder and the table's name.
    out = locks().openTable(QFileInfo(file).absolutePath(), table, use);
    if (!out.isOpen()) {
        m_error = locks().lastError();
        return false;
    }
    return true;
}

// The pointer leads into the entry, so it is good only until the alias is closed.
LockHandle* DataSession::lock(const QString& alias)
{
    const auto it = m_entries.find(alias.toLower());
    return it == m_entries.end() || !it->second.lock.isOpen() ? nullptr : &it->second.lock;
}

Cursor* DataSession::openTable(const QString& table, const QString& alias, Buffering buffering, LockUse use)
{
    const TableDef* def = findTable(table);
    if (!def) {
        m_error = QStringLiteral("資料表 %1 不存在").arg(table);
        return nullptr;
    }
    return openTable(*def, alias, buffering, use);
}

Cursor* DataSession::openTable(const TableDef& table, const QString& alias, Buffering buffering, LockUse use)
{
    CursorDef def;
    def.alias = (alias.isEmpty() ? table.name : alias).toLower();
    def.fields = table.fields;
    def.database = table.database;
    def.table = table.name;
    // Table buffering loads all rows, since changes may be pending on many of them at once; other
    // modes read pages by key.
    def.onDemand = buffering != Buffering::Table;
    def.buffering = buffering;
    def.sendUpdates = true;
    LockHandle lock;
    // Taken before the first read. The handle is local until add, so a failed read gives the lock
    // up on return.
    if (!lockFor(table.database, table.name, use, lock))
        return nullptr;
    auto c = std::make_unique<Cursor>(std::move(def));
    if (!c->requery()) {
        m_error = c->lastError();
        return nullptr;
    }
    // Read before the call, because the order in which arguments are evaluated is not fixed and
    // the cursor is moved away in the same call.
    const QString name = c->alias();
    return add(name, std::move(c), std::nullopt, std::move(lock));
}

// Gives as many values as the filter set by openView has placeholders: one for an item view, one
// or none for a search, none for a header view.
QVariantList DataSession::viewParams(const ViewDef& view) const
{
    switch (view.kind) {
    case ViewKind::ItemEntry: {
        const Cursor* header = cursor(view.headerView);
        const FieldDef* f = findField(view.columns, view.filterField);
        QVariant key = header ? header->value(view.headerField) : QVariant();
        // The header's value may be of another type than the item column it is compared with, so
        // it is brought to the column's type first.
        if (f) {
            QVariant v;
            normaliseValue(*f, key, v);
            key = boundValue(*f, v);
        }
        // Without a header cursor or a key, a text stands in for the missing value, so the
        // placeholder is still bound.
        return {key.isValid() ? key : QVariant(QString(QLatin1String("")))};
    }
    case ViewKind::Search:
        return view.filterField.isEmpty() ? QVariantList{} : QVariantList{m_keyValue.isValid() ? m_keyValue.toString() : QString(QLatin1String(""))};
    case ViewKind::HeaderEntry: break;
    }
    return {};
}

Cursor* DataSession::openView(const QString& view, const QString& alias, std::optional<Buffering> buffering)
{
    const ViewDef* def = findView(view);
    if (!def) {
        m_error = QStringLiteral("檢視 %1 不存在").arg(view);
        return nullptr;
    }
    return openView(*def, alias, buffering);
}

Cursor* DataSession::openView(const ViewDef& view, const QString& alias, std::optional<Buffering> buffering)
{
    CursorDef def;
    def.alias = (alias.isEmpty() ? view.name : alias).toLower();
    def.fields = view.columns;
    def.database = view.database;
    def.table = view.table;
    def.keyFields = view.keyFields;
    def.updatableFields = view.updatableFields;
    def.sendUpdates = view.sendUpdates;
    // A view that names no order is sorted by its key fields.
    def.order = fieldKey(view.columns, view.order.isEmpty() ? view.keyFields : view.order);
    // Both checks come before the filter's key part is used below: with an unknown or absent field
    // there would be no first part to take.
    if (view.kind != ViewKind::HeaderEntry && !view.filterField.isEmpty() && !findField(view.columns, view.filterField)) {
        m_error = QStringLiteral("檢視 %1 的欄位 %2 不存在").arg(view.name, view.filterField);
        return nullptr;
    }
    if (view.kind == ViewKind::ItemEntry && view.filterField.isEmpty()) {
        m_error = QStringLiteral("檢視 %1 沒有表頭鍵值欄位").arg(view.name);
        return nullptr;
    }
    const auto filterKey = fieldKey(view.columns, {view.filterField});
    switch (view.kind) {
    case ViewKind::HeaderEntry:
        def.onDemand = true;
        def.buffering = buffering.value_or(Buffering::Row);
        break;
    case ViewKind::ItemEntry:
        // Only the items of the header's current key are read. They are few beside the table and
        // edited together, hence all rows at once with table buffering unless the caller asks
        // otherwise.
        def.filter = filterKey.front().field + QStringLiteral(" = ?");
        def.buffering = buffering.value_or(Buffering::Table);
        break;
    case ViewKind::Search:
        // Read by key on demand, as the header views are, unless table buffering is asked
        // for (a grid that edits the rows): a pick over a long table holds a page, not the table.
        if (!view.filterField.isEmpty())
            def.filter = keyTerm(filterKey.front()) + QStringLiteral(" >= ?");
        def.onDemand = true;
        def.buffering = buffering.value_or(Buffering::Row);
        break;
    }
    // Computed at opening from the header's current row or the key value; later moves of the
    // header take effect only through requery.
    def.params = viewParams(view);
    LockHandle lock;
    if (!lockFor(view.database, view.table, LockUse::Shared, lock))
        return nullptr;
    auto c = std::make_unique<Cursor>(std::move(def));
    if (!c->requery()) {
        m_error = c->lastError();
        return nullptr;
    }
    const QString name = c->alias();
    return add(name, std::move(c), view, std::move(lock));
}

// With no fields given, the cursor takes them from the result's columns. No view is stored, so a
// requery of this alias computes no parameters.
Cursor* DataSession::query(const QString& sql, const QVariantList& params, const QString& alias, const std::vector<FieldDef>& fields,
                           QueryRows kept)
{
    CursorDef def;
    def.alias = alias.toLower();
    def.fields = fields;
    auto c = std::make_unique<Cursor>(std::move(def));
    if (!c->runQuery(sql, params, kept)) {
        m_error = c->lastError();
        return nullptr;
    }
    return add(alias, std::move(c), std::nullopt);
}

bool DataSession::requery(const QString& alias)
{
    const auto it = m_entries.find(alias.toLower());
    if (it == m_entries.end()) {
        m_error = QStringLiteral("別名 %1 未開啟").arg(alias);
        return false;
    }
    Cursor& c = *it->second.cursor;
    // The parameters are worked out again from where the header stands now, so the header must be
    // moved or re-read before its items.
    if (it->second.view)
        c.setParams(viewParams(*it->second.view));
    // Tries to stay on the same row; pending changes make it fail instead of being dropped.
    if (!c.requery(true)) {
        m_error = c.lastError();
        return false;
    }
    return true;
}

Cursor* DataSession::cursor(const QString& alias) const
{
    // Compares the alias exactly as it was last written. Another spelling, such as `Items` after
    // `items`, goes through the map and finds the same cursor. Misses are not cached, so an alias
    // opened later is found.
    if (m_lastCursor && alias == m_lastAlias)
        return m_lastCursor;
    const auto it = m_entries.find(alias.toLower());
    if (it == m_entries.end())
        return nullptr;
    m_lastAlias = alias;
    m_lastCursor = it->second.cursor.get();
    return m_lastCursor;
}

bool DataSession::select(const QString& alias)
{
    if (!used(alias)) {
        m_error = QStringLiteral("別名 %1 未開啟").arg(alias);
        return false;
    }
    // Stored in lower case like the keys, which close relies on when it compares the two.
    m_selected = alias.toLower();
    return true;
}

void DataSession::close(const QString& alias)
{
    // Reset before the cursor is destroyed, or the next lookup of this alias would return a
    // dangling pointer.
    m_lastCursor = nullptr;
    m_entries.erase(alias.toLower());
    // Closing the selected alias leaves none selected; no other takes its place.
    if (m_selected == alias.toLower())
        m_selected.clear();
}

void DataSession::closeAll()
{
    m_lastCursor = nullptr;
    m_entries.clear();
    m_selected.clear();
}

// Gives the keys, so the names come in lower case however they were written at opening.
QStringList DataSession::aliases() const
{
    QStringList out;
    for (const auto& [alias, entry] : m_entries)
        out << alias;
    return out;
}

}  // namespace tav::store
