#pragma once
// The line operations of the item grid on its cursor, in display order: a blank row
// inserted after a row, a row deleted, a row copied to the end. Insert and delete rewrite
// the cursor whole in one step: every row is marked deleted and the new sequence is
// appended, so that a save deletes the old rows and inserts the new ones in order.
// Positions are 1-based. Each operation either completes or changes nothing and says why
// (lastError of the cursor, or the refusal below).

#include <QString>
#include <QVariantMap>

namespace tav::store {
class Cursor;
}

namespace tav::framework {

// Whether the cursor has a numeric `line_no` (text or no `line_no`: never renumbered).
bool hasNumericLineNo(const store::Cursor& c);

// Whether lines numbered up to `count` fit the cursor's `line_no` (always, without a numeric
// one); otherwise `why` holds the refusal that names the most lines the field allows.
bool lineCountFits(const store::Cursor& c, int count, QString* why);

// The position of the current row in display order (the row count at the end).
int currentPosition(store::Cursor& c);

// Inserts a blank row after row `p` (at the end when `p` is the last; the first row of an
// empty cursor) and renumbers a numeric `line_no` 1..n. The blank row is current. Refused
// when n would not fit `line_no`.
bool insertBlankAfter(store::Cursor& c, int p, QString* why);

// Deletes row `p`; a numeric `line_no` is renumbered 1..n only with `renumber`. The row
// before it becomes current, or the first row when the first was deleted.
bool deleteRowAt(store::Cursor& c, int p, bool renumber, QString* why);

// Appends a copy of the current row (every field, keys included) and renumbers a numeric
// `line_no` 1..n in display order. The copy is current. Refused when n would not fit.
bool copyCurrentRow(store::Cursor& c, QString* why);

// Appends a copy of the current row with the fields of `changed` set to their values; the
// other rows stay as they are. The copy is current. Refused when a value does not fit.
bool appendChangedCopy(store::Cursor& c, const QVariantMap& changed, QString* why);

// Rows with a numeric `line_no` of 0 (new rows of the grid that the window did not number),
// settled before a save: a row holding a typed value (a text or number other than `line_no`
// and the cursor's key fields differs from blank; dates and flags do not count) is kept and
// numbered after the highest number, or
// every row is renumbered 1..n in display order with `renumber`; a row with nothing typed
// is deleted. Fails (why) when a number would not fit `line_no`; nothing changes then.
bool settleUnnumberedLines(store::Cursor& c, bool renumber, QString* why);

}  // namespace tav::framework
