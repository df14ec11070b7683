#pragma once
// How report fields turn values into text.

#include <QString>
#include <QVariant>

namespace tav::report {

// `value` with `decimals` decimals, by the system's one rounding (1.005 gives "1.01" and
// -2.675 gives "-2.68"). A value that rounds to zero has no sign.
QString formatFixed(double value, int decimals);

// A display pattern. For numbers: digit positions "9" or "#", "," to group thousands, "."
// before the decimals, any other characters kept around the number ("NT$999,999"); a
// number with more digits than the pattern holds prints as "*" in every position, never cut.
// For dates: a date format ("yyyy/MM/dd"); without a pattern the caller's date format.
struct DisplayOptions {
    QString pattern;
    bool blankWhenZero = false;
    QString dateFormat = QStringLiteral("yyyy/MM/dd");
};

QString formatValue(const QVariant& value, const DisplayOptions& options);

// Decimals that a numeric pattern shows; -1 when the pattern is no numeric pattern.
int patternDecimals(const QString& pattern);

}  // namespace tav::report
