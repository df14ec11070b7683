// The cursor's buffer: values replaced, rows appended, removed and rewritten, the changes
// held until they are written, and reverted.

#include "platform/store/cursor.h"

#include "platform/store/cursor_parts.h"
#include "platform/store/field_value.h"

#include <algorithm>

namespace tav::store {

using namespace cursor_parts;

bool Cursor::replace(const QString& field, const QVariant& value)
{
    const int i = fieldIndex(field);
    if (i < 0)
        return fail(QStringLiteral("欄位 %1 不存在").arg(field));
    return replace(i, value);
}

bool Cursor::replace(int field, const QVariant& value)
{
    if (refusedWhenSpilled())
        return false;
    if (eof() || bof())
        return fail(QStringLiteral("沒有目前記錄"));
    if (field < 0 || field >= static_cast<int>(m_def.fields.size()))
        return fail(QStringLiteral("欄位不存在"));
    QVariant v;
    if (!normaliseValue(m_def.fields[static_cast<size_t>(field)], value, v, &m_error))
        return false;
    Row& r = m_rows[static_cast<size_t>(m_pos)];
    if (r.state == RowState::Deleted)
        return fail(QStringLiteral("記錄已刪除"));
    if (r.current.isEmpty())
        r.current = r.fetched;
    r.current[field] = v;
    r.encoded = nullptr;
    if (r.appended)
        return m_def.buffering != Buffering::None || writeNow();
    bool changed = false;
    for (qsizetype k = 0; k < r.current.size() && !changed; ++k)
        changed = !sameValue(m_def.fields[static_cast<size_t>(k)], r.current.at(k), r.fetched.at(k));
    r.state = changed ? RowState::Changed : RowState::Unchanged;
    return m_def.buffering != Buffering::None || writeNow();
}

bool Cursor::refusedWhenSpilled()
{
    if (!m_spill)
        return false;
    fail(QStringLiteral("查詢結果只供讀取,不可修改"));
    return true;
}

bool Cursor::append()
{
    return appendRow({});
}

bool Cursor::newRow(const QVariantList& values, Row& r)
{
    // An appended row holds only its current values: there is nothing fetched to match. The
    // list given is shared, not copied, and a value not in its field's form put in it there.
    prefetchTexts(values.constData(), size_t(values.size()));
    const qsizetype n = static_cast<qsizetype>(m_def.fields.size());
    r.current = values;
    if (r.current.size() > n)
        r.current.resize(n);
    // Most rows come in their fields' forms: tested type after type, and only a row with a
    // value to change goes field by field (so that the first field refused is the one told).
    const qsizetype given = r.current.size();
    const QVariant* in = r.current.constData();
    const bool kept = std::all_of(byType().begin(), byType().end(), [&](int k) {
        return k >= given || isKept(m_def.fields[static_cast<size_t>(k)], in[k]);
    });
    for (qsizetype k = 0; !kept && k < r.current.size(); ++k) {
        const FieldDef& f = m_def.fields[static_cast<size_t>(k)];
        if (isKept(f, r.current.at(k)))
            continue;
        QVariant v;
        if (!normaliseValue(f, r.current.at(k), v, &m_error))
            return false;
        r.current[k] = std::move(v);
    }
    while (r.current.size() < n)
        r.current.push_back(blankValue(m_def.fields[static_cast<size_t>(r.current.size())]));
    if (m_def.buffering == Buffering::Table && m_def.sendUpdates && !m_def.table.isEmpty()) {
        // Rows written later, many at once: encoded now, while their values were just read, and
        // their write binds from these bytes.
        prepareWrites();
        r.encoded = m_encoded.add(m_def.fields, m_insertFields, r.current.constData());
    }
    r.state = RowState::Appended;
    r.appended = true;
    return true;
}

bool Cursor::rewriteRows(const std::vector<QVariantList>& rows)
{
    if (m_def.buffering != Buffering::Table)
        return fail(QStringLiteral("此資料需表格緩衝才能插入或刪除行"));
    std::vector<Row> fresh(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (!newRow(rows[i], fresh[i]))
            return false;
    std::deque<Row> kept;
    for (Row& r : m_rows)
        if (!r.appended) {
            r.state = RowState::Deleted;
            kept.push_back(std::move(r));
        }
    for (Row& r : fresh)
        kept.push_back(std::move(r));
    m_rows = std::move(kept);
    ++m_layout;
    m_pos = static_cast<int>(m_rows.size());
    return true;
}

bool Cursor::appendRow(const QVariantList& values)
{
    if (refusedWhenSpilled() || !movable())
        return false;
    Row r;
    if (!newRow(values, r))
        return false;
    if (m_def.onDemand && m_def.buffering == Buffering::None) {
        // Written at once: the window is just the new row, re-read around it on the next move.
        m_rows.clear();
        m_hasFirst = m_hasLast = false;
    }
    m_rows.push_back(std::move(r));
    ++m_layout;
    m_pos = static_cast<int>(m_rows.size()) - 1;
    return m_def.buffering != Buffering::None || writeNow();
}

bool Cursor::remove()
{
    if (refusedWhenSpilled())
        return false;
    if (eof() || bof())
        return fail(QStringLiteral("沒有目前記錄"));
    Row& r = m_rows[static_cast<size_t>(m_pos)];
    if (r.appended && m_def.buffering != Buffering::None) {
        // Appended and deleted again before a write: nothing will be sent.
        m_rows.erase(m_rows.begin() + m_pos);
        ++m_layout;
        return true;
    }
    r.state = RowState::Deleted;
    return m_def.buffering != Buffering::None || writeNow();
}

bool Cursor::hasChanges() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.state != RowState::Unchanged; });
}

const std::vector<int>& Cursor::byType()
{
    if (m_byType.size() != m_def.fields.size()) {   // a query's cursor takes its fields at its run
        m_byType.resize(m_def.fields.size());
        for (size_t i = 0; i < m_byType.size(); ++i)
            m_byType[i] = static_cast<int>(i);
        // Texts (C and M) first, then the other types each together.
        const auto group = [&](int i) {
            const FieldDef& f = m_def.fields[static_cast<size_t>(i)];
            return isText(f) ? 0 : int(f.type);
        };
        std::stable_sort(m_byType.begin(), m_byType.end(), [&](int a, int b) { return group(a) < group(b); });
    }
    return m_byType;
}

void Cursor::revert(bool currentOnly)
{
    for (size_t i = m_rows.size(); i-- > 0;) {
        if (currentOnly && static_cast<int>(i) != m_pos)
            continue;
        Row& r = m_rows[i];
        if (r.appended) {
            m_rows.erase(m_rows.begin() + static_cast<qsizetype>(i));
            ++m_layout;
            if (m_pos > static_cast<int>(i))
                --m_pos;
            continue;
        }
        r.current.clear();
        r.state = RowState::Unchanged;
    }
    if (m_pos >= static_cast<int>(m_rows.size()) && !m_rows.empty())
        m_pos = std::max(lastVisible(), 0);
    dropEncodedIfUnused();
}

void Cursor::dropEncodedIfUnused()
{
    if (m_encoded.isEmpty() || std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.encoded; }))
        return;
    // The insert's bindings may still point into the bytes let go.
    if (m_insert.statement.isValid())
        m_insert.statement.clearBindings();
    m_encoded.clear();
}

}  // namespace tav::store
