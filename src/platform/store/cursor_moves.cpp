// Moving the cursor: the ends, steps, row numbers, a search by test, places held for a grid
// and bookmarks. Deleted rows are passed over; a changed row of Row buffering keeps it still.

#include "platform/store/cursor.h"

#include "platform/store/cursor_parts.h"
#include "platform/store/database.h"

namespace tav::store {

using namespace cursor_parts;

// With no visible row this gives m_rows.size(), which is the EOF position, so goTop() can store
// the result without a test.
int Cursor::firstVisible() const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].state != RowState::Deleted)
            return static_cast<int>(i);
    return static_cast<int>(m_rows.size());
}

// Gives -1, the BOF position, when no row is visible; goBottom() turns that into EOF. The index is
// unsigned, so the loop tests before it decrements and ends cleanly on an empty buffer.
int Cursor::lastVisible() const
{
    for (size_t i = m_rows.size(); i-- > 0;)
        if (m_rows[i].state != RowState::Deleted)
            return static_cast<int>(i);
    return -1;
}

bool Cursor::eof() const { return m_pos >= static_cast<int>(m_rows.size()); }
bool Cursor::bof() const { return m_pos < 0; }

// Called before a move changes anything. Only Row buffering refuses: it allows one changed row at
// a time, and that row must still be current when it is written or reverted. Table buffering may
// leave changed rows behind, as they all stay held.
bool Cursor::movable()
{
    if (m_def.buffering == Buffering::Row && !eof() && !bof() && m_rows[static_cast<size_t>(m_pos)].state != RowState::Unchanged)
        return fail(QStringLiteral("目前記錄尚未存檔"));
    return true;
}

bool Cursor::goTop()
{
    if (!movable())
        return false;
    if (m_def.onDemand) {
        std::vector<Row> rows;
        // A failed read returns before m_rows is touched, so the cursor stays where it was.
        if (!fetch(QString(), {}, orderBy(false), kFirstPage, rows))
            return false;
        m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        ++m_layout;
        m_hasFirst = true;
        // A page shorter than asked for proves the selection ends here. A full page proves
        // nothing, so a later skip() past it tries another read.
        m_hasLast = m_rows.size() < static_cast<size_t>(kFirstPage);
    }
    m_pos = firstVisible();
    return !eof();
}

bool Cursor::goBottom()
{
    if (!movable())
        return false;
    if (m_def.onDemand) {
        std::vector<Row> rows;
        if (!fetch(QString(), {}, orderBy(true), kFirstPage, rows))
            return false;
        // The page was read in descending order, so it is put in backwards to keep m_rows in
        // display order.
        m_rows.assign(std::make_move_iterator(rows.rbegin()), std::make_move_iterator(rows.rend()));
        ++m_layout;
        m_hasLast = true;
        m_hasFirst = m_rows.size() < static_cast<size_t>(kFirstPage);
    }
    m_pos = lastVisible();
    // With nothing visible the cursor rests at EOF, as goTop() leaves it, and not at BOF.
    if (m_pos < 0)
        m_pos = static_cast<int>(m_rows.size());
    return !eof();
}

bool Cursor::skip(int n)
{
    if (!movable())
        return false;
    if (n == 0)
        return !eof() && !bof();
    const int dir = n > 0 ? 1 : -1;
    // With no row held there is nothing to step back from, so the last row of the selection counts
    // as the first step: skip(-3) goes to the bottom and then does skip(-2).
    if (m_rows.empty() && m_def.onDemand && dir < 0)
        return goBottom() && (n == -1 || skip(n + 1));
    for (int moved = 0; moved != n; moved += dir) {
        int idx = m_pos + dir;
        // Looks for the next visible row, passing over deleted ones and reading a further page
        // whenever the window runs out while more rows may follow. It repeats after a page is
        // read, because the rows that came in may not settle the search.
        while (true) {
            while (idx >= 0 && idx < static_cast<int>(m_rows.size()) && m_rows[static_cast<size_t>(idx)].state == RowState::Deleted)
                idx += dir;
            if (idx >= 0 && idx < static_cast<int>(m_rows.size()))
                break;
            const bool more = m_def.onDemand && (dir > 0 ? !m_hasLast : !m_hasFirst);
            if (!more)
                break;
            const int posBefore = m_pos;
            if (!loadPage(dir > 0))
                break;
            // Keeps idx on the same neighbour when the current row's index shifts. If 50 rows go
            // in front, m_pos moves from 0 to 50 and idx from -1 to 49, the row just before the
            // current one.
            idx += m_pos - posBefore;   // rows put before or dropped before the current one
        }
        if (idx < 0) {
            m_pos = -1;
            return false;
        }
        // Running out part way leaves the cursor at the end and not on the last row reached:
        // skip(5) from the third of four rows gives EOF and false.
        if (idx >= static_cast<int>(m_rows.size())) {
            m_pos = static_cast<int>(m_rows.size());
            return false;
        }
        m_pos = idx;
    }
    return true;
}

int Cursor::rowCount() const
{
    int pending = 0, visible = 0;
    for (const Row& r : m_rows) {
        if (r.state != RowState::Deleted)
            ++visible;
        if (r.appended)
            ++pending;
    }
    if (!m_def.onDemand)
        return visible;
    // The count comes from the table, which does not have the appended rows yet, so those are
    // added from the buffer.
    return countOf(QString(), {}).toInt() + pending;
}

int Cursor::recno() const
{
    // EOF is numbered one past the last row and BOF is 0, so with four rows the numbers run from 0
    // to 5.
    if (eof())
        return rowCount() + 1;
    if (bof())
        return 0;
    if (!m_def.onDemand) {
        int n = 0;
        for (int i = 0; i <= m_pos; ++i)
            if (m_rows[static_cast<size_t>(i)].state != RowState::Deleted)
                ++n;
        return n;
    }
    const Row& row = m_rows[static_cast<size_t>(m_pos)];
    // An appended row is not in the table to be counted by key; it takes the last number.
    if (row.appended)
        return rowCount();
    std::vector<std::pair<QString, QVariantList>> steps;
    // Splits "sorts before this row" into separate conditions whose counts are added. Counts of 3
    // and 4 make the current row number 8.
    chain(m_def.order, m_def.fields, row.values(), row.rid, false, steps);
    int before = 0;
    for (const auto& [where, params] : steps) {
        before += countOf(where, params).toInt();
    }
    return before + 1;
}

bool Cursor::goTo(int recno)
{
    if (!movable())
        return false;
    if (recno < 1)
        return fail(QStringLiteral("記錄號碼超出範圍"));
    if (m_def.onDemand) {
        std::vector<Row> rows;
        // The text carries its own LIMIT and OFFSET, so fetch() gets 0 as its limit. Row numbers
        // start at 1 and offsets at 0: row 5 is read at offset 4.
        const QString order = orderBy(false) + QStringLiteral(" LIMIT 1 OFFSET %1").arg(recno - 1);
        if (!fetch(QString(), {}, order, 0, rows))
            return false;
        if (rows.empty())
            return fail(QStringLiteral("記錄號碼超出範圍"));
        m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        ++m_layout;
        m_hasFirst = recno == 1;
        m_hasLast = false;
        m_pos = 0;
        return true;
    }
    int n = 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].state != RowState::Deleted && ++n == recno) {
            m_pos = static_cast<int>(i);
            return true;
        }
    return fail(QStringLiteral("記錄號碼超出範圍"));
}

// The test gets the cursor itself, standing on each visible row in turn, so it can read values by
// field. A failed search leaves the cursor where skip() stopped.
bool Cursor::locate(const std::function<bool(const Cursor&)>& test)
{
    if (!goTop())
        return false;
    do {
        if (test(*this))
            return true;
    } while (skip(1));
    return false;
}

bool Cursor::goToHeld(int held)
{
    // Asked before movable(), so choosing the row that is already current succeeds even while it
    // holds unwritten changes.
    if (held == m_pos && !eof() && !bof())
        return true;
    if (!movable())
        return false;
    if (!heldShown(held))
        return fail(QStringLiteral("記錄號碼超出範圍"));
    m_pos = held;
    return true;
}

// The values are kept with the place, so the row's key can still be looked for after the row has
// left the buffer.
Cursor::Bookmark Cursor::bookmark() const
{
    Bookmark b;
    b.layout = m_layout;
    b.held = eof() || bof() ? -1 : m_pos;
    if (b.held >= 0) {
        b.rid = m_rows[static_cast<size_t>(m_pos)].rid;
        const QVariantList& values = m_rows[static_cast<size_t>(m_pos)].values();
        b.values.assign(values.cbegin(), values.cend());
    }
    return b;
}

bool Cursor::goToBookmark(const Bookmark& b)
{
    if (b.held < 0)
        return false;
    // remove() can mark a row deleted without changing the layout, so an equal layout alone is not
    // enough and the place must still be shown.
    if (b.layout == m_layout && heldShown(b.held))
        return goToHeld(b.held);
    if (!movable())
        return false;
    // Rows not yet written share the id 0, so it cannot tell one from another and the search goes
    // by key.
    if (b.rid != 0)
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rid == b.rid && m_rows[i].state != RowState::Deleted) {
                m_pos = static_cast<int>(i);
                return true;
            }
    Row anchor;
    anchor.rid = b.rid;
    // Put in fetched with current left empty, so values() returns the remembered values for the
    // comparison.
    anchor.fetched = QVariantList(b.values.cbegin(), b.values.cend());
    if (m_def.onDemand) {
        bool landed = false;
        if (!readAt(anchor, landed))
            return false;
        return landed || goTop();
    }
    // Gone from the rows held: the first row after its key, else the first row.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].state != RowState::Deleted && compareRows(m_rows[i], anchor) >= 0) {
            m_pos = static_cast<int>(i);
            return true;
        }
    return goTop();
}

}  // namespace tav::store
