#pragma once
// A data session: a window's cursors by alias, with the selected one. Windows with a private
// data environment own a session; the others share the main one. Every session stands on
// the process's one connection.
//
// Views of the catalogue open as cursors over their source table:
// - a header entry view is read by key on demand (a window of rows around the current one,
//   further rows read by key as the window moves), with optimistic row buffering;
// - an item entry view holds the rows whose filter field equals the header field of the
//   current row of its header view (blank when there is none), table buffering;
// - a search view shows the rows whose filter field is at or after the session's
//   `pkeyvalue`, read by key on demand like a header view (row buffering) unless it is
//   opened with table buffering, which holds them all; rows added by others after it opened
//   may appear as it moves.

#include "platform/store/cursor.h"
#include "platform/store/locks.h"
#include "platform/store/schema_def.h"

#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

namespace tav::store {

class DataSession {
public:
    DataSession() = default;
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;

    // A table of the catalogue opened as `alias` (the table's name when empty), read on
    // demand in row order, writing each change at once. nullptr (lastError) when unknown, or
    // when the table's lock refuses the use: an exclusive open while any other open of the
    // table exists here or at another workstation, any open while one is exclusive.
    Cursor* openTable(const QString& table, const QString& alias = QString(), Buffering buffering = Buffering::None,
                      LockUse use = LockUse::Shared);
    Cursor* openTable(const TableDef& table, const QString& alias = QString(), Buffering buffering = Buffering::None,
                      LockUse use = LockUse::Shared);
    // A view of the catalogue opened and queried; `buffering` overrides its kind's buffering.
    Cursor* openView(const QString& view, const QString& alias = QString(), std::optional<Buffering> buffering = {});
    Cursor* openView(const ViewDef& view, const QString& alias = QString(), std::optional<Buffering> buffering = {});
    // A local cursor of a query's rows (`fields` declare its columns' types when given); a
    // long result kept in a file when `kept` asks (Cursor::runQuery).
    Cursor* query(const QString& sql, const QVariantList& params, const QString& alias,
                  const std::vector<FieldDef>& fields = {}, QueryRows kept = QueryRows::Held);

    // Runs a view's selection again with its parameter's present value, keeping the current
    // row (by row id, else by key) when it still qualifies.
    bool requery(const QString& alias);

    Cursor* cursor(const QString& alias) const;
    // The lock of the table behind an alias (held as long as the alias is open); nullptr for
    // work tables and query cursors, which no other workstation can see.
    LockHandle* lock(const QString& alias);
    bool used(const QString& alias) const { return cursor(alias) != nullptr; }
    bool select(const QString& alias);
    Cursor* selected() const { return cursor(m_selected); }
    QString selectedAlias() const { return m_selected; }
    void close(const QString& alias);
    void closeAll();
    QStringList aliases() const;

    // The start value of the session's search views.
    void setKeyValue(const QVariant& v) { m_keyValue = v; }
    QVariant keyValue() const { return m_keyValue; }

    QString lastError() const { return m_error; }

private:
    struct Entry {
        LockHandle lock;   // released after the cursor, when the entry goes
        std::unique_ptr<Cursor> cursor;
        std::optional<ViewDef> view;
    };
    Cursor* add(const QString& alias, std::unique_ptr<Cursor> cursor, std::optional<ViewDef> view, LockHandle lock = {});
    // The lock of a table for an open; an empty handle for temporary tables. False (lastError)
    // when the lock refuses the open.
    bool lockFor(const QString& database, const QString& table, LockUse use, LockHandle& out);
    QVariantList viewParams(const ViewDef& view) const;
    std::map<QString, Entry> m_entries;   // by lower-case alias
    // The alias last found by cursor() (as the caller wrote it) and its cursor: a window asks
    // for the same one again and again. Forgotten whenever an entry comes or goes.
    mutable QString m_lastAlias;
    mutable Cursor* m_lastCursor = nullptr;
    QString m_selected;
    QVariant m_keyValue;
    QString m_error;
};

// The main data session, shared by the windows without a private one.
DataSession& mainSession();

}  // namespace tav::store
