#pragma once
// The signed zoned decimal of the return media file: a whole amount's digits, the last one
// overpunched with a letter that carries both the digit and the sign, zero-filled on the left.

#include <QString>

namespace tav::filing {

// The text of `value` (rounded to whole units) in exactly `width` characters: "{" and A-I
// for 0-9 above zero and for zero, "}" and J-R below zero. A value of more digits than
// `width` keeps only its last `width` characters (see zonedFits).
QString getcobol(int width, double value);

// Whether the whole value's digits fit `width` characters, so getcobol loses none.
bool zonedFits(int width, double value);

}  // namespace tav::filing
