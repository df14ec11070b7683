/*
 * Inserts, deletes, copies and numbers the rows of a cursor, whether or not it has a numeric
 * `line_no`. Insertion and deletion snapshot the rows with rowsOf(), change the list in memory and
 * hand it to rewriteRows(), while the copies append one row and settleUnnumberedLines() edits rows
 * where they stand. Where new numbers may grow, lineCountFits() is asked before the first write,
 * so that a refusal leaves the rows as they were. The functions that can fail give false and fill
 * `why` when the caller passed one.
 */
#include "framework/rules/item_lines.h"

#include "platform/store/cursor.h"
#include "platform/store/field_value.h"

#include <QVariantList>
#include <algorithm>
#include <vector>

namespace tav::framework {

namespace {

const QString kLineNo = QStringLiteral("line_no");

// Values come out in field order, so an index from fieldIndex() also addresses the list;
// renumber() and the copies rely on this.
QVariantList currentValues(const store::Cursor& c)
{
    QVariantList row;
    const int n = int(c.fields().size());
    row.reserve(n);
    for (int i = 0; i < n; ++i)
        row << c.value(i);
    return row;
}

// Every row in display order; the cursor is left on the row it was on.
std::vector<QVariantList> rowsOf(store::Cursor& c)
{
    const store::Cursor::Bookmark mark = c.bookmark();
    std::vector<QVariantList> rows;
    for (bool more = c.goTop(); more; more = c.skip(1))
        rows.push_back(currentValues(c));
    c.goToBookmark(mark);
    return rows;
}

// Gives false in every case, so a caller can pass on the cursor's error and leave in one return
// statement.
bool failed(const store::Cursor& c, QString* why)
{
    if (why)
        *why = c.lastError();
    return false;
}

// `field` must be a valid index, which callers ensure by asking hasNumericLineNo() first. Three
// rows get 1, 2 and 3, whatever they held before.
void renumber(std::vector<QVariantList>& rows, int field)
{
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i][field] = double(i + 1);
}

// Row `n` (1-based) made current, or the end when there are fewer.
void goRow(store::Cursor& c, int n)
{
    // Row 1 needs no skip; row 4 is 3 rows below the top.
    if (c.goTop() && n > 1)
        c.skip(n - 1);
}

}  // namespace

// True also means that fieldIndex(kLineNo) is not negative, so callers index with it without a
// further test.
bool hasNumericLineNo(const store::Cursor& c)
{
    const int i = c.fieldIndex(kLineNo);
    if (i < 0)
        return false;
    const auto t = c.fields()[size_t(i)].type;
    return t == store::FieldType::Numeric || t == store::FieldType::Integer;
}

bool lineCountFits(const store::Cursor& c, int count, QString* why)
{
    if (!hasNumericLineNo(c))
        return true;
    const store::FieldDef& f = c.fields()[size_t(c.fieldIndex(kLineNo))];
    QVariant v;
    // The highest number stands for all the lines, and the field's own conversion decides whether
    // it can be held.
    if (store::normaliseValue(f, double(count), v))
        return true;
    if (why) {
        long long most = 0;   // the widest number of nines that fits
        // Tries 9, 99, 999 and so on until one is refused: a field that takes 999 but not 9999
        // gives 999. The search ends after nine nines, and `most` stays 0 when not even 9 fits.
        for (long long m = 9; m < 1000000000LL && store::normaliseValue(f, double(m), v); m = m * 10 + 9)
            most = m;
        *why = QStringLiteral("明細最多 %1 行,無法再增加").arg(most);
    }
    return false;
}

int currentPosition(store::Cursor& c)
{
    if (c.eof() || c.bof())
        return c.rowCount();
    return c.recno();
}

bool insertBlankAfter(store::Cursor& c, int p, QString* why)
{
    std::vector<QVariantList> rows = rowsOf(c);
    if (!lineCountFits(c, int(rows.size()) + 1, why))
        return false;
    QVariantList blank;
    for (const store::FieldDef& f : c.fields())
        blank << store::blankValue(f);
    // The 1-based number of the row to follow is also the 0-based index of the new one: with 5
    // rows, p = 2 inserts between rows 2 and 3, p = 9 is clamped to 5 and appends, and p = 0
    // becomes 1. The empty list is handled apart because std::clamp needs a low bound that is not
    // above the high one.
    const int at = rows.empty() ? 0 : std::clamp(p, 1, int(rows.size()));
    rows.insert(rows.begin() + at, blank);
    if (hasNumericLineNo(c))
        renumber(rows, c.fieldIndex(kLineNo));
    if (!c.rewriteRows(rows))
        return failed(c, why);
    goRow(c, at + 1);
    return true;
}

bool deleteRowAt(store::Cursor& c, int p, bool renumberLines, QString* why)
{
    std::vector<QVariantList> rows = rowsOf(c);
    // A position out of range is refused here, not clamped as in the insertion, so that no other
    // row is deleted in its place.
    if (p < 1 || p > int(rows.size())) {
        if (why)
            *why = QStringLiteral("沒有目前記錄");
        return false;
    }
    rows.erase(rows.begin() + (p - 1));
    if (renumberLines && hasNumericLineNo(c))
        renumber(rows, c.fieldIndex(kLineNo));
    if (!c.rewriteRows(rows))
        return failed(c, why);
    goRow(c, std::max(p - 1, 1));
    return true;
}

bool copyCurrentRow(store::Cursor& c, QString* why)
{
    if (c.eof() || c.bof()) {
        if (why)
            *why = QStringLiteral("沒有目前記錄");
        return false;
    }
    // Taken before the numbering walk below, which moves the cursor off the row to copy.
    const QVariantList copy = currentValues(c);
    std::vector<QVariantList> rows = rowsOf(c);
    if (!lineCountFits(c, int(rows.size()) + 1, why))
        return false;
    // The lines already there are renumbered where they stand (not rewritten); the copy is
    // appended. Every value was checked above, so no write stops half-way.
    if (hasNumericLineNo(c)) {
        const int f = c.fieldIndex(kLineNo);
        int n = 0;
        for (bool more = c.goTop(); more; more = c.skip(1))
            if (!c.replace(f, double(++n)))
                return failed(c, why);
    }
    QVariantList last = copy;
    // The copy still carries its source's number, so it gets the one after the last: 5 when there
    // were 4 rows.
    if (hasNumericLineNo(c))
        last[c.fieldIndex(kLineNo)] = double(rows.size() + 1);
    if (!c.appendRow(last))
        return failed(c, why);
    return true;
}

bool appendChangedCopy(store::Cursor& c, const QVariantMap& changed, QString* why)
{
    if (c.eof() || c.bof()) {
        if (why)
            *why = QStringLiteral("沒有目前記錄");
        return false;
    }
    QVariantList copy = currentValues(c);
    // Names that the cursor lacks are passed over. `line_no` is copied like any other field unless
    // `changed` sets it.
    for (auto it = changed.begin(); it != changed.end(); ++it)
        if (const int f = c.fieldIndex(it.key()); f >= 0)
            copy[f] = it.value();
    if (!c.appendRow(copy))
        return failed(c, why);
    return true;
}

bool settleUnnumberedLines(store::Cursor& c, bool renumberLines, QString* why)
{
    if (!hasNumericLineNo(c))
        return true;
    const int lineNo = c.fieldIndex(kLineNo);
    auto typed = [&](const QVariantList& row) {
        for (int i = 0; i < int(row.size()); ++i) {
            const store::FieldDef& f = c.fields()[size_t(i)];
            // Dates and flags are what a window fills in from the header, not what is typed.
            const bool typable = f.type != store::FieldType::Date && f.type != store::FieldType::Logical;
            if (i == lineNo || !typable || c.def().keyFields.contains(f.name, Qt::CaseInsensitive))
                continue;
            if (!store::sameValue(f, row[i], store::blankValue(f)))
                return true;
        }
        return false;
    };
    // The number each row ends with, in display order; 0 for a row that goes.
    const std::vector<QVariantList> rows = rowsOf(c);
    // Found over all rows before any number is given out, since an unnumbered row may stand above
    // the highest one.
    double highest = 0;
    for (const QVariantList& row : rows)
        highest = std::max(highest, row[lineNo].toDouble());
    std::vector<double> numbers;
    bool unnumbered = false;
    int keptCount = 0;
    for (const QVariantList& row : rows) {
        const double n = row[lineNo].toDouble();
        unnumbered = unnumbered || n == 0;
        // Numbers 1, 0 (typed), 0 (blank), 5 become 1, 6, 0, 5, or 1, 2, 0, 3 with
        // `renumberLines`.
        numbers.push_back(n != 0 ? n : typed(row) ? (highest += 1) : 0);
        if (numbers.back() != 0)
            numbers.back() = renumberLines ? ++keptCount : numbers.back();
    }
    // When every row has a number nothing is touched, gaps included, even with `renumberLines`.
    if (!unnumbered)
        return true;
    if (!lineCountFits(c, renumberLines ? keptCount : int(highest), why))
        return false;
    // Applied from the last row up, where a row that goes leaves the rows above in place.
    size_t i = numbers.size();
    for (bool more = c.goBottom(); more && i > 0; more = c.skip(-1)) {
        // `i` counts down in step with the cursor, so the entry read is that of the current row.
        const double n = numbers[--i];
        // A row that already has its number is not written again.
        const bool done = n == 0 ? c.remove() : n == c.value(lineNo).toDouble() || c.replace(lineNo, n);
        if (!done)
            return failed(c, why);
    }
    // After changes the cursor ends on its first row, not on the row it was on.
    c.goTop();
    return true;
}

}  // namespace tav::framework
