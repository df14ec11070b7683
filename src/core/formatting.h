#pragma once
// Number patterns and number texts with thousands separators.

#include <QString>

namespace tav::core {

// An input mask of digit places: "9" x width, or with decimals (a one-character text)
// "9" x (width - decimals - 1) "." "9" x decimals: (13, "2") gives 9999999999.99.
QString getimk(int width, const QString& decimals);

// A display pattern with thousands commas, `width` characters (one more when it would
// begin with a comma), at most seven decimals: (10, 2) gives 999,999.99.
QString getpiccomma(int width, int decimals);

// The value to `decimals` places with thousands commas, right-aligned in
// width + (width - decimals - 2) / 3 characters; a value that comes to zero has no sign.
QString getcomma(double value, int width, int decimals);

// The platform's STR(): the value in `width` characters with `decimals` places, fewer
// places when it does not fit, asterisks when even the whole number does not fit.
QString str(double value, int width, int decimals);

}  // namespace tav::core
