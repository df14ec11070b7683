#pragma once
// The blank-row filler of the printed forms that hold a fixed number of lines.

#include <QString>

namespace tav::store {
class DataSession;
}

namespace tav::reporting {

// The mark of the first blank row.
inline constexpr const char* blankRowsMark = "*** 以下空白 ***";

// Fills the cursor `alias` of `session` up with blank rows to a whole multiple of `lnrow`
// rows, `lcfield` of the first blank row holding the mark (`mark`, when given: a form whose
// own marker reads otherwise). The cursor is left selected: at
// its first row when nothing was added, else at the last row added. False (lastError of the
// cursor) when the cursor is not open or a row cannot be added; nothing is done for an
// `lnrow` below 1.
bool spaceprn(int lnrow, store::DataSession& session, const QString& alias, const QString& lcfield,
              QString* error = nullptr, const QString& mark = QString());

}  // namespace tav::reporting
