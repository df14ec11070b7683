// The cursor made from its definition, and the values read off its rows: the current row's
// and, for a grid, those of the rows held.

#include "platform/store/cursor.h"

#include "platform/store/catalogue.h"
#include "platform/store/field_value.h"

namespace tav::store {

Cursor::Cursor(CursorDef def) : m_def(std::move(def))
{
    // Table buffering holds every changed row until update(), so the rows cannot be a window read
    // by key. The test reads m_def, since def has been moved from by now.
    if (m_def.buffering == Buffering::Table)
        m_def.onDemand = false;
}

bool Cursor::fail(const QString& why)
{
    m_error = why;
    return false;
}

// The store:: is needed: inside the class the plain name would find this member and not the free
// function.
int Cursor::fieldIndex(const QString& name) const { return store::fieldIndex(m_def.fields, name); }

QVariant Cursor::value(int field) const
{
    if (field < 0 || field >= static_cast<int>(m_def.fields.size()))
        return {};
    // At an end the field still gives a blank of its own type; only an unknown field gives an
    // invalid QVariant.
    if (eof() || bof())
        return blankValue(m_def.fields[static_cast<size_t>(field)]);
    return m_rows[static_cast<size_t>(m_pos)].values()[field];
}

QVariant Cursor::value(const QString& field) const { return value(fieldIndex(field)); }

QVariant Cursor::oldValue(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || eof() || bof())
        return {};
    const Row& r = m_rows[static_cast<size_t>(m_pos)];
    // An appended row's fetched list is empty, so indexing it would run past its end; a blank
    // stands in as the old value.
    return r.appended ? blankValue(m_def.fields[static_cast<size_t>(i)]) : r.fetched[i];
}

qint64 Cursor::rid() const { return eof() || bof() ? 0 : m_rows[static_cast<size_t>(m_pos)].rid; }

RowState Cursor::rowState() const
{
    return eof() || bof() ? RowState::Unchanged : m_rows[static_cast<size_t>(m_pos)].state;
}

bool Cursor::fieldChanged(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || eof() || bof())
        return false;
    const Row& r = m_rows[static_cast<size_t>(m_pos)];
    const FieldDef& f = m_def.fields[static_cast<size_t>(i)];
    // An empty current list means nothing was replaced. A field changed from "A" to "B" and back
    // to "A" counts as unchanged, because values are compared and no flag is kept.
    return !r.current.isEmpty() && !sameValue(f, r.current[i], r.appended ? blankValue(f) : r.fetched[i]);
}

bool Cursor::heldShown(int held) const
{
    return held >= 0 && held < heldCount() && m_rows[static_cast<size_t>(held)].state != RowState::Deleted;
}

QVariant Cursor::heldValue(int held, int field) const
{
    if (held < 0 || held >= heldCount() || field < 0 || field >= static_cast<int>(m_def.fields.size()))
        return {};
    return m_rows[static_cast<size_t>(held)].values()[field];
}

int Cursor::heldIndex() const { return eof() || bof() ? -1 : m_pos; }

}  // namespace tav::store
