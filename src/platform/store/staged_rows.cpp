/*
 * Fills a temporary table with rows under one savepoint, so that later SQL can join or scan them
 * as a set. The constructor picks a table name, makes or reuses the table, empties it and prepares
 * the insert; a failure there leaves ok() false and adding refuses. add() and the header's
 * addRows() both run beginAdding(), then insertBound() for each row, then endAdding(), which keeps
 * or undoes the batch. m_count is both the number of rows written and the `k` of the next one.
 */
#include "platform/store/staged_rows.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"

#include <sqlite3.h>

#include <QHash>

namespace tav::store {

namespace {

// Shared by all stagings of the program: the constructor raises a name's count and the destructor
// lowers it, and a name not met before starts at 0.
QHash<QString, int>& liveStagings()
{
    static QHash<QString, int> live;   // by name: how many are staged now
    return live;
}

// The columns of the connection's temporary table `name`, in order; none when there is no
// such table.
QStringList keptColumns(Connection& c, const QString& name)
{
    QStringList out;
    // A query that fails gives an empty list too, which the constructor takes as no table being
    // there.
    Statement q = c.statement(QStringLiteral("SELECT name FROM pragma_table_info(?1, 'temp') ORDER BY cid"));
    if (q.bind({name}) && q.exec())
        while (q.next())
            out << q.value(0).toString();
    return out;
}

bool sameNames(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

}  // namespace

// The number is the count before this staging: the first of a name `x` gets x0, one begun while
// that is live gets x1.
StagedRows::StagedRows(const QString& name, const QStringList& columns)
    : m_base(name), m_name(name + QString::number(liveStagings()[name]++))
{
    Connection& c = connection();
    // The names go into the SQL text as they are, so they are checked first. A column called `k`
    // or `K` would clash with the table's own key.
    bool named = isSqlName(name) && !columns.isEmpty();
    for (const QString& col : columns)
        named = named && isSqlName(col) && col.compare(QLatin1String("k"), Qt::CaseInsensitive) != 0;
    if (!named) {
        m_error = QStringLiteral("暫存資料表名稱不正確: %1").arg(name);
        return;
    }
    const QString target = table();
    // A table kept from a staging of other columns is made anew with these.
    const QStringList kept = keptColumns(c, m_name);
    if (!kept.isEmpty() && !sameNames(kept, QStringList{QStringLiteral("k")} + columns) &&
        !c.exec(QStringLiteral("DROP TABLE %1").arg(target))) {
        m_error = c.lastError();
        return;
    }
    // For a kept table the CREATE does nothing, and the DELETE clears what an earlier staging may
    // have left.
    if (!c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (k INTEGER PRIMARY KEY, %2)").arg(target, columns.join(QStringLiteral(", "))))
        || !c.exec(QStringLiteral("DELETE FROM %1").arg(target))) {
        m_error = c.lastError();
        return;
    }
    // Prepared once the table exists, as SQLite needs it to compile the insert. Two columns give
    // VALUES (?, ?, ?), the first place being `k`.
    m_insert = c.statement(QStringLiteral("INSERT INTO %1 (k, %2) VALUES (?%3)")
                               .arg(target, columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size())));
    m_ok = m_insert.isValid();
    if (!m_ok)
        m_error = m_insert.lastError();
}

StagedRows::~StagedRows()
{
    m_insert = Statement();
    if (m_ok)
        connection().exec(QStringLiteral("DELETE FROM %1").arg(table()));
    // Lowered even when the staging failed, because the constructor raised it before its checks.
    --liveStagings()[m_base];
}

bool StagedRows::add(const std::vector<QVariantList>& rows)
{
    if (!beginAdding())
        return false;
    bool ok = true;
    for (const QVariantList& r : rows)
        if (!(ok = addRow(r)))
            break;
    return endAdding(ok);
}

bool StagedRows::beginAdding()
{
    if (!m_ok)
        return false;
    Connection& c = connection();
    m_own = sqlite3_get_autocommit(c.handle()) != 0;   // else the caller's transaction holds them
    if (m_own && !c.exec(QStringLiteral("SAVEPOINT tav_stage"))) {
        m_error = c.lastError();
        return false;
    }
    m_before = m_count;
    return true;
}

bool StagedRows::endAdding(bool ok)
{
    Connection& c = connection();
    // ROLLBACK TO undoes the rows but leaves the savepoint open, so the RELEASE below is needed
    // either way. With 5 rows before and a failure after 2 more, the count returns from 7 to 5 and
    // the next row gets k = 5.
    if (m_own && !ok) {
        c.exec(QStringLiteral("ROLLBACK TO tav_stage"));
        m_count = m_before;
    }
    if (m_own)
        c.exec(QStringLiteral("RELEASE tav_stage"));
    return ok;
}

bool StagedRows::addRow(const QVariantList& values)
{
    // The insert keeps its old bindings between rows, so a short row would otherwise be written
    // with values of the one before.
    if (values.size() + 1 != m_insert.parameterCount()) {
        m_error = QStringLiteral("Parameter count mismatch");
        return false;
    }
    m_insert.bindInt(0, m_count);
    for (qsizetype i = 0; i < values.size(); ++i)
        m_insert.bindValue(int(i) + 1, values[i]);
    return insertBound();
}

bool StagedRows::insertBound()
{
    if (!m_insert.exec()) {
        m_error = m_insert.lastError();
        return false;
    }
    // Counted after the write, so a failed row uses up no `k`.
    ++m_count;
    return true;
}

}  // namespace tav::store
