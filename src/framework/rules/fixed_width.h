#pragma once
// Text boxes of fixed-width text (a C(w) field, a setting of w positions). A box shows the
// value without its trailing blanks, so that the caret lands where the text ends and a
// click at the box's right edge never types behind a run of blanks; typing is held to the
// width in Big5 positions, so nothing typed is cut off unseen when the value is stored.

#include "platform/text/trim.h"

#include <QString>
#include <QStringView>

class QLineEdit;

namespace tav::framework {

using text::rightTrimmed;

// Holds the typing of `box` to `positions` Big5 positions (0: no limit) and sizes the box
// for them.
void limitPositions(QLineEdit* box, int positions);

// Shows `value` in `box` as a fixed-width box shows it: without trailing blanks, cut to
// `positions` (0: not cut), the caret at the start.
void showFixedText(QLineEdit* box, QStringView value, int positions = 0);

}  // namespace tav::framework
