// The cursor's writes: the buffered changes sent to the table, one statement a row, all of
// them or none.

#include "platform/store/cursor.h"

#include "platform/store/catalogue.h"
#include "platform/store/cursor_parts.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/field_value.h"
#include "platform/store/statement.h"
#include "platform/store/transaction.h"

#include <optional>

namespace tav::store {

using namespace cursor_parts;

// Writes without the check for others' changes and leaves no pending edit behind on failure. The
// message is put aside so that the caller reads why the write failed, whatever the revert does to
// it.
bool Cursor::writeNow()
{
    if (update(true))
        return true;
    const QString why = m_error;
    revert(true);
    m_error = why;
    return false;
}

// Runs once per cursor, with the insert's text as the mark that it is done; a second run would
// append to the lists again. m_updatable and m_isKey run parallel to the fields, one entry each.
void Cursor::prepareWrites()
{
    if (!m_insertSql.isEmpty())
        return;
    for (const FieldDef& f : m_def.fields) {
        m_updatable.push_back(updatesField(m_def.updatableFields, f.name));
        m_isKey.push_back(m_def.keyFields.contains(f.name, Qt::CaseInsensitive));
    }
    // The insert's columns type after type, bound in that order.
    QStringList cols, marks;
    // m_insertFields records which field each placeholder belongs to. writeRow binds by place
    // through this list, so it must grow in step with the columns.
    for (int i : byType())
        if (m_updatable[static_cast<size_t>(i)]) {
            m_insertFields.push_back(i);
            cols << m_def.fields[static_cast<size_t>(i)].name.toLower();
            marks << QStringLiteral("?");
        }
    m_insertSql = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                      .arg(Connection::schemaOf(m_def.database), m_def.table.toLower(), cols.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
}

// Sends one row as an insert, update or delete. `insert` is the prepared statement shared by the
// appended rows of a write, while changes get a statement of their own because their columns
// differ from row to row. The row's state is left alone: update settles it once all rows are
// through.
bool Cursor::writeRow(Row& row, bool force, Statement& insert)
{
    Connection& c = connection();
    prepareWrites();
    // Read only: a shared list is never copied here.
    const QVariantList& current = row.current;
    const QVariantList& fetched = row.fetched;
    // Adds the condition that a column still holds the value read. In SQL `= NULL` matches no row,
    // so a null needs IS NULL and takes no parameter.
    auto matchOn = [&](QStringList& conds, QVariantList& params, size_t i) {
        const FieldDef& f = m_def.fields[i];
        const QString col = f.name.toLower();
        const QVariant v = boundValue(f, fetched[qsizetype(i)]);
        if (f.nullable && v.isNull()) {
            conds << col + QStringLiteral(" IS NULL");
        } else {
            conds << col + QStringLiteral(" = ?");
            params << v;
        }
    };
    Statement changeStatement;
    Statement* q = &insert;
    if (row.appended) {
        if (!insert.isValid())
            insert = c.statement(m_insertSql);
        if (row.encoded) {
            EncodedRows::bind(insert, row.encoded, m_insertFields.size());
        } else {
            const QVariant* values = current.constData();
            for (size_t place = 0; place < m_insertFields.size(); ++place) {
                const int i = m_insertFields[place];
                bindKept(insert, int(place), m_def.fields[static_cast<size_t>(i)], values[i]);
            }
        }
    } else {
        QString sql;
        const QString target = Connection::schemaOf(m_def.database) + QLatin1Char('.') + m_def.table.toLower();
        QStringList sets, conds{QStringLiteral("_rid = ?")};
        QVariantList setParams, condParams{row.rid};
        for (size_t i = 0; i < m_def.fields.size(); ++i) {
            // An empty `current` means that no value was edited, so no field counts as changed.
            const bool changed = !current.isEmpty() && !sameValue(m_def.fields[i], current[qsizetype(i)], fetched[qsizetype(i)]);
            // Key fields are matched in every case, other changed fields only when not forced.
            // With key code 'A' and qty edited from 5 to 7, the update is `SET qty = ? WHERE _rid
            // = ? AND code = ? AND qty = ?`, bound to 7, the id, 'A' and 5. If another user has
            // saved qty = 6 meanwhile, no row matches and the conflict shows. Forced, the qty
            // condition is left out and 7 overwrites 6.
            if (m_isKey[i] || (changed && !force))
                matchOn(conds, condParams, i);
            if (changed && m_updatable[i] && row.state != RowState::Deleted) {
                sets << m_def.fields[i].name.toLower() + QStringLiteral(" = ?");
                setParams << boundValue(m_def.fields[i], current[qsizetype(i)]);
            }
        }
        if (row.state == RowState::Deleted) {
            sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(target, conds.join(QStringLiteral(" AND ")));
        } else {
            // Counts as success with nothing sent; an UPDATE with an empty SET list would not
            // prepare.
            if (sets.isEmpty())
                return true;   // only fields that are not written changed
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(target, sets.join(QStringLiteral(", ")), conds.join(QStringLiteral(" AND ")));
        }
        changeStatement = c.statement(sql);
        q = &changeStatement;
        // The SET placeholders stand before those of the WHERE, so their values go first; for a
        // delete the first list is empty.
        q->bind(setParams + condParams);
    }
    const bool ok = q->exec();
    const QString why = ok ? QString() : q->lastError();
    const int affected = ok ? q->changes() : 0;
    const qint64 newRid = ok && row.appended ? q->lastInsertId() : 0;
    if (!ok)
        return fail(QStringLiteral("資料寫入失敗: %1").arg(why));
    // A statement that matches no row still succeeds in SQL, so only the count shows that the row
    // is gone or no longer holds the values matched on.
    if (affected != 1)
        return fail(force ? QStringLiteral("資料已被其他使用者刪除或變更鍵值") : QStringLiteral("資料已被其他使用者修改,更新衝突"));
    // Set only after success; update puts the old id back if a later row fails.
    if (row.appended)
        row.rid = newRid;
    return true;
}

// Works in three stages: it gathers the changed rows, sends them if the cursor writes to a table,
// then makes the edited values the fetched ones. A failure returns before the last stage, so the
// edits stay pending for another try or a revert. A cursor that sends nothing goes straight to the
// last stage.
bool Cursor::update(bool force)
{
    m_error.clear();
    std::vector<size_t> todo;
    todo.reserve(m_def.buffering == Buffering::Table ? m_rows.size() : 1);
    // Table buffering writes every changed row; otherwise only the current row is written, and a
    // position outside the rows writes nothing.
    if (m_def.buffering == Buffering::Table) {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].state != RowState::Unchanged)
                todo.push_back(i);
    } else if (!eof() && !bof() && m_rows[static_cast<size_t>(m_pos)].state != RowState::Unchanged) {
        todo.push_back(static_cast<size_t>(m_pos));
    }
    const bool sends = m_def.sendUpdates && !m_def.table.isEmpty();
    if (sends && !todo.empty()) {
        if (!isSqlName(m_def.table))
            return fail(QStringLiteral("資料表名稱不正確: %1").arg(m_def.table));
        // One statement is atomic by itself; several go inside a savepoint (or a transaction
        // of their own) so that a failure undoes every row of this write.
        const bool single = todo.size() == 1 && connection().transactionDepth() > 0;
        // Left empty when a single row is written inside a transaction already open; otherwise,
        // leaving the function without a commit undoes the rows sent.
        std::optional<Transaction> tx;
        if (!single) {
            tx.emplace(QStringList{m_def.database});
            if (!tx->ok())
                return fail(failureKindOf(tx->lastError()) == FailureKind::Damaged
                                ? tx->lastError()
                                : QStringLiteral("資料庫忙碌中,請稍後再試: %1").arg(tx->lastError()));
        }
        // writeRow gives appended rows their new ids as it goes. After a rollback those ids name
        // no stored row, so the old ones are kept here to be put back.
        std::vector<qint64> rids;
        rids.reserve(todo.size());
        for (size_t i : todo)
            rids.push_back(m_rows[i].rid);
        for (size_t k = 0; k < todo.size(); ++k) {
            // The next row's texts are asked for while this row is written, so they are on their
            // way when their turn comes. Encoded rows are bound from their encoded form and need
            // none of this.
            if (k + 1 < todo.size()) {
                const Row& next = m_rows[todo[k + 1]];
                if (!next.encoded)
                    prefetchTexts(next.values().constData(), static_cast<size_t>(next.values().size()));
            }
            if (!writeRow(m_rows[todo[k]], force, m_insert.statement)) {
                for (size_t j = 0; j < todo.size(); ++j)
                    m_rows[todo[j]].rid = rids[j];
                return false;   // the transaction or savepoint rolls back as it ends
            }
        }
        if (tx && !tx->commit()) {
            for (size_t k = 0; k < todo.size(); ++k)
                m_rows[todo[k]].rid = rids[k];
            return fail(QStringLiteral("資料寫入失敗: %1").arg(tx->lastError()));
        }
    }
    // Written (or kept locally): the buffer now holds the values as stored.
    for (size_t k = todo.size(); k-- > 0;) {
        // Goes from the last row to the first, because erasing shifts the rows behind: with rows 2
        // and 5 deleted, taking 2 first would leave index 5 pointing one row too far.
        Row& r = m_rows[todo[k]];
        if (r.state == RowState::Deleted) {
            const int at = static_cast<int>(todo[k]);
            m_rows.erase(m_rows.begin() + at);
            ++m_layout;
            // A row removed before the position shifts the current row down by one. If the current
            // row itself goes, the position stays and the following row takes its place.
            if (m_pos > at)
                --m_pos;
            continue;
        }
        // An empty `current` would wipe the fetched values of a row that was marked changed
        // without an edit.
        if (!r.current.isEmpty())
            r.fetched = std::move(r.current);
        r.current.clear();
        r.state = RowState::Unchanged;
        r.appended = false;
        r.encoded = nullptr;
    }
    dropEncodedIfUnused();
    if (m_def.onDemand && !todo.empty()) {
        // The written row may now sort elsewhere: the window is re-read around it as it moves.
        if (!eof() && !bof() && m_rows.size() > 1) {
            Row current = std::move(m_rows[static_cast<size_t>(m_pos)]);
            m_rows.clear();
            m_rows.push_back(std::move(current));
            ++m_layout;
            m_pos = 0;
        }
        // What lies before and after the remaining rows has to be found anew, so both ends count
        // as unread.
        m_hasFirst = m_hasLast = false;
    }
    return true;
}

}  // namespace tav::store
