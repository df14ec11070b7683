/*
 * Lends out prepared statements by their SQL text and keeps those handed back for reuse. take()
 * moves a statement from the idle list to a Statement handle, or prepares a new one, and notes the
 * handle's address in m_lent. The handle reports its moves through moved() and ends in giveBack().
 * m_idle and m_index must change together, as the index holds iterators into the list.
 */
#include "platform/store/statement_cache.h"

#include <QByteArray>
#include <algorithm>
#include <sqlite3.h>

namespace tav::store {

Statement StatementCache::take(const QString& sql)
{
    if (!m_db)
        return Statement(nullptr, nullptr, nullptr, sql, QStringLiteral("資料庫未開啟"), SQLITE_MISUSE);
    sqlite3_stmt* stmt = nullptr;
    const auto found = m_index.find(sql);
    if (found != m_index.end()) {
        stmt = found.value()->stmt;
        // Out of both list and index, so a nested request for the same text finds nothing here and
        // cannot share a running statement.
        m_idle.erase(found.value());
        m_index.erase(found);
    } else {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, &tail);
        if (rc != SQLITE_OK) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" Unable to execute statement");
            sqlite3_finalize(stmt);
            return Statement(nullptr, m_db, nullptr, sql, why, rc);
        }
        // SQLite compiles just the first statement of a text: "SELECT 1; SELECT 2" is refused,
        // while blanks after the semicolon pass. `tail` points into `text`, which must still be
        // alive.
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            sqlite3_finalize(stmt);
            return Statement(nullptr, m_db, nullptr, sql, QStringLiteral("Unable to execute multiple statements at a time"),
                             SQLITE_MISUSE);
        }
        if (!stmt)   // only blanks or a comment: nothing to run
            return Statement(nullptr, m_db, nullptr, sql, QStringLiteral("Unable to execute statement"), SQLITE_MISUSE);
    }
    Statement s(this, m_db, stmt, sql, QString(), 0);
    m_lent.push_back(&s);
    return s;   // the move that hands it out updates m_lent
}

void StatementCache::moved(Statement* from, Statement* to)
{
    std::replace(m_lent.begin(), m_lent.end(), from, to);
}

void StatementCache::giveBack(Statement& s)
{
    m_lent.erase(std::remove(m_lent.begin(), m_lent.end(), &s), m_lent.end());
    // SQLite does not clear bindings on a reset, and the handle's text buffers may go right after
    // this.
    sqlite3_reset(s.m_stmt);
    sqlite3_clear_bindings(s.m_stmt);
    if (m_index.contains(s.m_sql)) {   // a nested use's copy: one is enough
        sqlite3_finalize(s.m_stmt);
        return;
    }
    m_idle.push_front({s.m_sql, s.m_stmt});
    m_index.insert(s.m_sql, m_idle.begin());
    while (m_idle.size() > static_cast<size_t>(kBound)) {
        // The text is read from the list's node, so the index entry goes before the node does.
        m_index.remove(m_idle.back().sql);
        sqlite3_finalize(m_idle.back().stmt);
        m_idle.pop_back();
    }
}

void StatementCache::clear()
{
    for (Statement* s : m_lent) {
        sqlite3_finalize(s->m_stmt);
        // The handles live on but are cut loose: releasing one later does nothing, and its next()
        // gives false.
        s->m_stmt = nullptr;
        s->m_cache = nullptr;
        s->m_db = nullptr;
        s->m_done = true;
        s->m_pending = false;
    }
    m_lent.clear();
    for (const Idle& i : m_idle)
        sqlite3_finalize(i.stmt);
    m_idle.clear();
    m_index.clear();
    // From here take() gives invalid statements until setDatabase() is called again.
    m_db = nullptr;
}

}  // namespace tav::store
