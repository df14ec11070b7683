// The cursor's row order: rows and keys compared as the order sorts them, the order changed,
// and a seek by key.

#include "platform/store/cursor.h"

#include "platform/store/cursor_parts.h"
#include "platform/store/field_value.h"
#include "platform/text/big5.h"

#include <QDate>
#include <algorithm>

namespace tav::store {

using namespace cursor_parts;

namespace {

// Gives exactly -1, 0 or 1 in the field's own terms. Text goes by Big5 order when the key part
// asks for it, an invalid date sorts before every valid one, and the remaining types are compared
// as doubles.
int compareValues(const FieldDef& f, const QVariant& a, const QVariant& b, bool big5)
{
    if (isText(f)) {
        const QString sa = a.toString(), sb = b.toString();
        const int c = big5 ? text::big5Compare(sa, sb) : sa.compare(sb);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (f.type == FieldType::Date) {
        const QDate da = a.toDate(), db = b.toDate();
        if (da == db)
            return 0;
        if (!da.isValid())
            return -1;
        if (!db.isValid())
            return 1;
        return da < db ? -1 : 1;
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

int Cursor::compareRows(const Row& a, const Row& b) const
{
    for (const KeyPart& p : m_def.order) {
        const int i = fieldIndex(p.field);
        // A key field the cursor does not have is passed over here, while compareKey() treats it
        // as no match.
        if (i < 0)
            continue;
        const int c = compareValues(m_def.fields[static_cast<size_t>(i)], a.values()[i], b.values()[i], p.big5);
        if (c != 0)
            return c;
    }
    // The row id settles equal keys, which gives rows with different ids a fixed order. Two
    // appended rows with id 0 and the same key compare equal, and the stable sort in setOrder()
    // leaves them as they stood.
    return a.rid < b.rid ? -1 : a.rid > b.rid ? 1 : 0;
}

// Compares only as many key parts as are given, so a seek may name just the leading fields. A
// missing field or a value that does not fit gives 1, never 0, so seek() cannot take such a row
// for a match.
int Cursor::compareKey(const Row& row, const QVariantList& parts, bool prefix) const
{
    const size_t n = std::min(static_cast<size_t>(parts.size()), m_def.order.size());
    for (size_t k = 0; k < n; ++k) {
        const KeyPart& p = m_def.order[k];
        const int i = fieldIndex(p.field);
        if (i < 0)
            return 1;
        const FieldDef& f = m_def.fields[static_cast<size_t>(i)];
        QVariant want;
        if (!normaliseValue(f, parts[static_cast<qsizetype>(k)], want))
            return 1;
        QVariant have = row.values()[i];
        // Cuts the row's text to the length sought, for the last part only: with "AB" sought,
        // "AB123" becomes "AB" and matches, while "AC1" becomes "AC" and sorts after it.
        if (prefix && k + 1 == n && isText(f))
            have = have.toString().left(want.toString().size());
        const int c = compareValues(f, have, want, p.big5);
        if (c != 0)
            return c;
    }
    return 0;
}

void Cursor::setOrder(const std::vector<KeyPart>& key)
{
    m_def.order = key;
    if (m_def.onDemand) {
        if (!eof() && !bof()) {
            Row current = m_rows[static_cast<size_t>(m_pos)];
            // The neighbours were read in the old order and no longer surround this row. Only the
            // current row is kept, and with both flags false the next step reads its neighbours in
            // the new order.
            m_rows.clear();
            m_rows.push_back(std::move(current));
            ++m_layout;
            m_pos = 0;
        }
        m_hasFirst = m_hasLast = false;
        return;
    }
    const Row* currentRow = eof() || bof() ? nullptr : &m_rows[static_cast<size_t>(m_pos)];
    std::vector<std::pair<Row, bool>> rows;
    // Each row carries a mark saying whether it was current, because its index is lost in the
    // sort. Moving from an element leaves its address as it was, so the comparison with currentRow
    // still holds.
    for (size_t i = 0; i < m_rows.size(); ++i)
        rows.emplace_back(std::move(m_rows[i]), &m_rows[i] == currentRow);
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return compareRows(a.first, b.first) < 0; });
    m_rows.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        // At an end no row is marked and m_pos stays as it was, which is still the same end since
        // the number of rows does not change.
        if (rows[i].second)
            m_pos = static_cast<int>(i);
        m_rows.push_back(std::move(rows[i].first));
        ++m_layout;
    }
}

bool Cursor::seek(const std::vector<KeyPart>& key, const QVariantList& parts)
{
    if (!movable())
        return false;
    // The order is set before the parts are checked, so it stays in force even when the seek then
    // fails.
    setOrder(key);
    if (parts.isEmpty() || static_cast<size_t>(parts.size()) > key.size())
        return fail(QStringLiteral("搜尋鍵值不正確"));
    if (m_def.onDemand) {
        QStringList conds;
        QVariantList params;
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const KeyPart& p = key[static_cast<size_t>(k)];
            const int i = fieldIndex(p.field);
            if (i < 0)
                return fail(QStringLiteral("排序欄位 %1 不存在").arg(p.field));
            const FieldDef& f = m_def.fields[static_cast<size_t>(i)];
            QVariant v;
            if (!normaliseValue(f, parts[k], v, &m_error))
                return false;
            const bool last = k + 1 == parts.size();
            // Parts before the last must be equal; a last text part takes a lower bound, so that
            // longer texts starting with it come in. Seeking "A" and "Bc" asks for first = "A" and
            // second >= "Bc".
            conds << keyTerm(p) + (last && isText(f) ? QStringLiteral(" >= ?") : QStringLiteral(" = ?"));
            params << boundValue(f, v);
        }
        std::vector<Row> rows;
        if (!fetch(conds.join(QStringLiteral(" AND ")), params, orderBy(false), kFirstPage, rows))
            return false;
        m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        ++m_layout;
        m_hasFirst = false;
        m_hasLast = false;   // the rows after the sought ones (outside the seek's range) follow
        // With no row read, place 0 equals the size of the empty buffer and so is already EOF.
        m_pos = 0;
    } else {
        m_pos = static_cast<int>(m_rows.size());
        // Stops at the first visible row not below the full parts, without cutting texts. In
        // order, "AB123" sorts after "AB", so the first row with that prefix is the one reached.
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].state != RowState::Deleted && compareKey(m_rows[i], parts, false) >= 0) {
                m_pos = static_cast<int>(i);
                break;
            }
    }
    // The row reached may lie beyond the key, so it is tested again as a prefix. Seeking "AB"
    // among "AA" and "AC" stops at "AC", which fails here, and the cursor goes to EOF.
    if (!eof() && compareKey(m_rows[static_cast<size_t>(m_pos)], parts, true) == 0)
        return true;
    m_pos = static_cast<int>(m_rows.size());
    return false;
}

}  // namespace tav::store
