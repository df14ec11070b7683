/*
 * Edits the rows of a store cursor by position. Insert and delete read the rows into memory,
 * change that list and write it back through `rewrite`; copy appends straight to the cursor and
 * numbers the rows where they stand. These operations move the cursor as they work, so a position
 * must be taken with `currentPosition` beforehand.
 */
#include "framework/item_lines.h"

#include "platform/store/cursor.h"
#include "platform/store/field_value.h"

#include <QVariantList>
#include <algorithm>
#include <vector>

namespace tav::framework {

namespace {

const QString kLineNo = QStringLiteral("line_no");

// Walks the cursor from its top and leaves it past the last row, so the caller's current row is
// lost.
std::vector<QVariantList> rowsOf(store::Cursor& c)
{
    std::vector<QVariantList> rows;
    const int n = int(c.fields().size());
    for (bool more = c.goTop(); more; more = c.skip(1)) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << c.value(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every row marked deleted, then `rows` appended in order.
bool rewrite(store::Cursor& c, const std::vector<QVariantList>& rows)
{
    // Going to the top again after each removal works because a removed row is no longer found
    // there; the loop ends when no row is left.
    while (c.goTop())
        if (!c.remove())
            return false;
    for (const QVariantList& row : rows)
        if (!c.appendRow(row))
            return false;
    return true;
}

void renumber(std::vector<QVariantList>& rows, int field)
{
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i][field] = double(i + 1);
}

// Row `n` (1-based) made current, or the end when there are fewer.
void goRow(store::Cursor& c, int n)
{
    if (!c.goTop())
        return;
    if (n > 1)
        c.skip(n - 1);
}

}  // namespace

bool hasNumericLineNo(const store::Cursor& c)
{
    const int i = c.fieldIndex(kLineNo);
    if (i < 0)
        return false;
    const auto t = c.fields()[size_t(i)].type;
    return t == store::FieldType::Numeric || t == store::FieldType::Integer;
}

int currentPosition(store::Cursor& c)
{
    // Past the end of five rows this gives 5, so an insert lands after the last row; an empty
    // cursor gives 0, which `deleteRowAt` refuses.
    if (c.eof() || c.bof())
        return c.rowCount();
    return c.recno();
}

bool insertBlankAfter(store::Cursor& c, int p)
{
    std::vector<QVariantList> rows = rowsOf(c);
    QVariantList blank;
    for (const store::FieldDef& f : c.fields())
        blank << store::blankValue(f);
    // With three rows and `p` 2, `at` is 2 and the blank becomes row 3. The empty case stands
    // apart because a clamp between 1 and 0 is undefined.
    const int at = rows.empty() ? 0 : std::clamp(p, 1, int(rows.size()));
    rows.insert(rows.begin() + at, blank);
    if (hasNumericLineNo(c))
        renumber(rows, c.fieldIndex(kLineNo));
    if (!rewrite(c, rows))
        return false;
    goRow(c, at + 1);
    return true;
}

bool deleteRowAt(store::Cursor& c, int p, bool renumberLines)
{
    std::vector<QVariantList> rows = rowsOf(c);
    if (p < 1 || p > int(rows.size()))
        return false;
    rows.erase(rows.begin() + (p - 1));
    if (renumberLines && hasNumericLineNo(c))
        renumber(rows, c.fieldIndex(kLineNo));
    if (!rewrite(c, rows))
        return false;
    // Deleting row 3 makes row 2 current; deleting row 1 keeps position 1, now held by the former
    // second row.
    goRow(c, std::max(p - 1, 1));
    return true;
}

bool copyCurrentRow(store::Cursor& c)
{
    if (c.eof() || c.bof())
        return false;
    QVariantList row;
    for (int i = 0; i < int(c.fields().size()); ++i)
        row << c.value(i);
    if (!c.appendRow(row))
        return false;
    if (hasNumericLineNo(c)) {
        const int f = c.fieldIndex(kLineNo);
        int n = 0;
        for (bool more = c.goTop(); more; more = c.skip(1))
            if (!c.replace(f, double(++n)))
                return false;
    }
    // The numbering walk ends past the last row, so the cursor is brought back to the copy.
    c.goBottom();
    return true;
}

}  // namespace tav::framework
