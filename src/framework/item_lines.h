#pragma once
// The line operations of the item grid on its cursor, in display order: a blank row
// inserted after a row, a row deleted, a row copied to the end. Insert and delete rewrite
// the cursor whole: every row is marked deleted and the new sequence is appended, so that
// a save deletes the old rows and inserts the new ones in order. Positions are 1-based.

namespace tav::store {
class Cursor;
}

namespace tav::framework {

// Whether the cursor has a numeric `line_no` (text or no `line_no`: never renumbered).
bool hasNumericLineNo(const store::Cursor& c);

// The position of the current row in display order (the row count at the end).
int currentPosition(store::Cursor& c);

// Inserts a blank row after row `p` (at the end when `p` is the last; the first row of an
// empty cursor) and renumbers a numeric `line_no` 1..n. The blank row is current.
bool insertBlankAfter(store::Cursor& c, int p);

// Deletes row `p`; a numeric `line_no` is renumbered 1..n only with `renumber`. The row
// before it becomes current, or the first row when the first was deleted.
bool deleteRowAt(store::Cursor& c, int p, bool renumber);

// Appends a copy of the current row (every field, keys included) and renumbers a numeric
// `line_no` 1..n in display order. The copy is current.
bool copyCurrentRow(store::Cursor& c);

}  // namespace tav::framework
