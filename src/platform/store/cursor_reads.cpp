// Rows read from the table: the select of a read, the selection read again, and for a
// cursor read on demand the pages read by key around the window of rows it keeps.

#include "platform/store/cursor.h"

#include "platform/store/catalogue.h"
#include "platform/store/cursor_parts.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "platform/store/spill_file.h"

#include <algorithm>

namespace tav::store {

using namespace cursor_parts;

// The id goes first because fetch reads column 0 as the row's id and field i from column i + 1;
// another order here would put each value into the wrong field.
QString Cursor::selectList() const
{
    QStringList cols{QStringLiteral("_rid")};
    for (const FieldDef& f : m_def.fields)
        cols << f.name.toLower();
    return cols.join(QStringLiteral(", "));
}

// The spill file is a database of its own, so its table lies in schema main. The cursor's filter
// comes before `extra`, so its placeholders do too, and callers bind the cursor's own parameters
// ahead of those of the read.
QString Cursor::fromWhere(const QString& extra) const
{
    const QString schema = m_spill ? QStringLiteral("main") : Connection::schemaOf(m_def.database);
    QString sql = QStringLiteral(" FROM %1.%2").arg(schema, m_def.table.toLower());
    QStringList conds;
    // The parentheses keep an OR inside the filter from taking in the condition joined after it:
    // `a = 1 OR b = 2` with `_rid > ?` would otherwise limit only the second half.
    if (!m_def.filter.isEmpty())
        conds << QLatin1Char('(') + m_def.filter + QLatin1Char(')');
    if (!extra.isEmpty())
        conds << extra;
    if (!conds.isEmpty())
        sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    return sql;
}

// The id as last term makes the order total, so rows with equal keys have a fixed place and a page
// can go on exactly after one of them. Descending turns every term round, the id too, which makes
// the backward order the exact mirror of the forward one.
QString Cursor::orderBy(bool descending) const
{
    QStringList terms;
    const QString dir = descending ? QStringLiteral(" DESC") : QString();
    for (const KeyPart& p : m_def.order)
        terms << keyTerm(p) + dir;
    terms << QStringLiteral("_rid") + dir;
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// Appends to `out` without clearing it, which fetchAfter uses to fill one page from several reads.
// A limit of 0 reads all rows. After a failure midway, `out` may already hold some rows.
bool Cursor::fetch(const QString& where, const QVariantList& params, const QString& order, int limit, std::vector<Row>& out)
{
    // The name is pasted into the SQL text and cannot be bound as a value, so it must be a plain
    // name before the statement is built.
    if (!isSqlName(m_def.table))
        return fail(QStringLiteral("資料表名稱不正確: %1").arg(m_def.table));
    QString sql = QStringLiteral("SELECT ") + selectList() + fromWhere(where) + order;
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    Statement q = statementFor(sql);
    if (!q.bind(m_def.params + params) || !q.exec())
        return fail(q.lastError());
    const size_t n = m_def.fields.size();
    while (q.next()) {
        Row r;
        r.rid = q.value(0).toLongLong();
        r.fetched.reserve(n);
        for (size_t i = 0; i < n; ++i)
            r.fetched.push_back(fetchedValue(m_def.fields[i], q.value(static_cast<int>(i) + 1)));
        out.push_back(std::move(r));
    }
    // next() returns false at the end and on failure alike; only the error text tells them apart.
    return q.lastError().isEmpty() || fail(q.lastError());
}

Statement Cursor::statementFor(const QString& sql) const
{
    return m_spill ? m_spill->statement(sql) : connection().statement(sql);
}

// A null value means that the count could not be read, which keeps it distinct from a count of 0;
// m_error is left alone.
QVariant Cursor::countOf(const QString& where, const QVariantList& params) const
{
    Statement q = statementFor(QStringLiteral("SELECT count(*)") + fromWhere(where));
    return q.bind(m_def.params + params) && q.exec() && q.next() ? q.value(0) : QVariant();
}

// Reads rows of a spilled result beside the window: m_rows and the position stay as they are.
// `first` itself is left out, so first = 128 with count = 64 starts at id 129 at the earliest and
// gives at most 64 rows.
bool Cursor::readPlaces(int first, int count, std::vector<QVariantList>& out)
{
    out.clear();
    if (!m_spill)
        return fail(QStringLiteral("查詢結果不在暫存檔"));
    std::vector<Row> rows;
    if (!fetch(QStringLiteral("_rid > ?"), {first}, QStringLiteral(" ORDER BY _rid"), count, rows))
        return false;
    out.reserve(rows.size());
    for (Row& r : rows)
        out.push_back(std::move(r.fetched));
    return true;
}

bool Cursor::requery(bool keepKey)
{
    if (m_def.table.isEmpty())
        return true;   // a local cursor has nothing to read again
    if (hasChanges())
        return fail(QStringLiteral("尚有未存檔的變更,請先存檔或放棄"));   // never dropped silently
    const bool had = keepKey && !eof() && !bof();
    Row anchor;
    // A copy, since the rows are cleared before the place is looked for again.
    if (had)
        anchor = m_rows[static_cast<size_t>(m_pos)];
    m_rows.clear();
    ++m_layout;
    m_pos = 0;
    m_error.clear();
    std::vector<Row> rows;
    if (m_def.onDemand) {
        if (had) {
            bool landed = false;
            if (!readAt(anchor, landed))
                return false;
            // Neither the row nor one after it is left, so the nearest place is the last row.
            if (!landed) {
                goBottom();
                return m_error.isEmpty();
            }
            return true;
        }
        goTop();   // an empty selection is no failure
        return m_error.isEmpty();
    }
    if (!fetch(QString(), {}, orderBy(false), 0, rows))
        return false;
    m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    ++m_layout;
    m_hasFirst = m_hasLast = true;
    m_pos = firstVisible();
    // The kept place is the same id if it is still there, else the first row that does not sort
    // before the old one, else the last visible row. With no visible row the position goes past
    // the end.
    if (had) {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rid == anchor.rid) {
                m_pos = static_cast<int>(i);
                return true;
            }
        const auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return compareRows(r, anchor) >= 0; });
        m_pos = it == m_rows.end() ? lastVisible() : static_cast<int>(it - m_rows.begin());
        if (m_pos < 0)
            m_pos = static_cast<int>(m_rows.size());
    }
    return true;
}

// For the order a, b and a row with a = 5, b = 7 and id 42, forward gives `a = ? AND b = ? AND
// _rid > ?` (5, 7, 42), then `a = ? AND b > ?` (5, 7), then `a > ?` (5), with a and b standing for
// their key terms. The nearest rows come first, so the steps run in turn yield rows in order. Each
// field of the order must exist, which fetchAfter checks beforehand.
void cursor_parts::chain(const std::vector<KeyPart>& order, const std::vector<FieldDef>& fields,
                         const QVariantList& values, qint64 rid, bool forward, std::vector<std::pair<QString, QVariantList>>& out)
{
    const QString beyond = forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    for (int level = static_cast<int>(order.size()); level >= 0; --level) {
        QStringList conds;
        QVariantList params;
        for (int k = 0; k < level; ++k) {
            const int i = fieldIndex(fields, order[static_cast<size_t>(k)].field);
            conds << keyTerm(order[static_cast<size_t>(k)]) + QStringLiteral(" = ?");
            params << boundValue(fields[static_cast<size_t>(i)], values[i]);
        }
        if (level == static_cast<int>(order.size())) {
            conds << QStringLiteral("_rid") + beyond;
            params << rid;
        } else {
            const int i = fieldIndex(fields, order[static_cast<size_t>(level)].field);
            conds << keyTerm(order[static_cast<size_t>(level)]) + beyond;
            params << boundValue(fields[static_cast<size_t>(i)], values[i]);
        }
        out.emplace_back(conds.join(QStringLiteral(" AND ")), params);
    }
}

bool Cursor::fetchAfter(const Row& row, bool forward, std::vector<Row>& out)
{
    for (const KeyPart& p : m_def.order)
        if (fieldIndex(p.field) < 0)
            return fail(QStringLiteral("排序欄位 %1 不存在").arg(p.field));
    std::vector<std::pair<QString, QVariantList>> steps;
    chain(m_def.order, m_def.fields, row.values(), row.rid, forward, steps);
    for (const auto& [where, params] : steps) {
        // Each step asks only for what the page still lacks: if the first gives 10 rows, the next
        // is limited to 64 - 10 = 54.
        const int want = kPage - static_cast<int>(out.size());
        if (want <= 0)
            break;
        // Backward reads in descending order, so that the limit keeps the rows nearest to the
        // start row rather than the first of the table.
        if (!fetch(where, params, orderBy(!forward), want, out))
            return false;
    }
    return true;
}

bool Cursor::loadPage(bool forward)
{
    if (m_rows.empty())
        return false;
    std::vector<Row> rows;
    if (!fetchAfter(forward ? m_rows.back() : m_rows.front(), forward, rows))
        return false;
    if (forward) {
        // A short page proves that the end was reached. A full page of 64 proves nothing, so when
        // the table ends just there, one more read finds no rows and sets the flag.
        m_hasLast = rows.size() < static_cast<size_t>(kPage);
        for (Row& r : rows)
            m_rows.push_back(std::move(r));
    } else {
        // Backward rows arrive nearest first, so putting them in front one by one restores the
        // order: 9, 8, 7 before 10 become 7, 8, 9, 10.
        m_hasFirst = rows.size() < static_cast<size_t>(kPage);
        for (Row& r : rows)
            m_rows.push_front(std::move(r));
        // The current row moved back by as many places as rows came in before it.
        m_pos += static_cast<int>(rows.size());
    }
    if (!rows.empty())
        ++m_layout;
    trimWindow();
    return !rows.empty();
}

// Drops rows from the end farther from the position. With 320 rows and position 255, 64 go from
// the front, leaving 256 rows and position 191. Changed rows and the current row are kept even if
// the window then stays too long, as a dropped change would be lost. A dropped end clears its flag
// so that those rows are read again when needed.
void Cursor::trimWindow()
{
    while (!m_keepHeld && m_rows.size() > static_cast<size_t>(kWindow)) {
        if (m_pos > static_cast<int>(m_rows.size()) / 2 && m_rows.front().state == RowState::Unchanged) {
            m_rows.pop_front();
            --m_pos;
            m_hasFirst = false;
        } else if (m_rows.back().state == RowState::Unchanged && m_pos < static_cast<int>(m_rows.size()) - 1) {
            m_rows.pop_back();
            m_hasLast = false;
        } else {
            break;
        }
        ++m_layout;
    }
}

bool Cursor::readAt(const Row& anchor, bool& landed)
{
    // The same row by its id, else the first row after its key.
    landed = false;
    std::vector<Row> rows;
    if (anchor.rid != 0 && !fetch(QStringLiteral("_rid = ?"), {anchor.rid}, QString(), 1, rows))
        return false;
    if (rows.empty() && !fetchAfter(anchor, true, rows))
        return false;
    // Success without landing: nothing lies at the anchor or after it, and the caller chooses
    // where to go.
    if (rows.empty())
        return true;
    m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    ++m_layout;
    // Only this stretch was read, so whether rows lie before or after it is not known yet.
    m_hasFirst = m_hasLast = false;
    m_pos = 0;
    landed = true;
    return true;
}

bool Cursor::moreToRead() const { return m_def.onDemand && !m_hasLast && !m_rows.empty(); }

bool Cursor::readMore()
{
    if (!moreToRead())
        return false;
    // Past the end, the position equals the row count. Once rows are added that same number would
    // point at the first new row, so the state is noted before the read.
    const bool atEnd = eof();
    const bool read = loadPage(true);
    if (atEnd)
        m_pos = static_cast<int>(m_rows.size());   // the end stays the end
    return read;
}

// While held, the window may grow beyond its limit; letting go trims it at once.
void Cursor::keepHeld(bool keep)
{
    m_keepHeld = keep;
    if (!keep)
        trimWindow();
}

}  // namespace tav::store
