#pragma once
// The connection's prepared statements at the SQLite C API, by their text: a bounded cache,
// least recently used first out (the cursor's UPDATE texts vary with the columns changed).
// A statement is lent out whole for one use and taken back reset; the same text asked for
// again while it is out is prepared afresh (a nested use), and only one copy is kept.
// clear() finalizes every statement, the ones lent out included, before the database closes.

#include "platform/store/statement.h"

#include <QHash>
#include <QString>
#include <list>
#include <vector>

namespace tav::store {

class StatementCache {
public:
    static constexpr int kBound = 128;

    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { clear(); }

    void setDatabase(sqlite3* db) { m_db = db; }
    // The statement of `sql`, ready to bind; an invalid one (with SQLite's message) when the
    // text does not prepare or the connection is not open.
    Statement take(const QString& sql);
    void clear();
    int idleCount() const { return static_cast<int>(m_idle.size()); }

private:
    friend class Statement;
    struct Idle {
        QString sql;
        sqlite3_stmt* stmt;
    };
    void giveBack(Statement& s);
    void moved(Statement* from, Statement* to);
    sqlite3* m_db = nullptr;
    std::list<Idle> m_idle;   // most recently used first
    QHash<QString, std::list<Idle>::iterator> m_index;
    std::vector<Statement*> m_lent;
};

}  // namespace tav::store
