/*
 * Turns an amount into signed zoned decimal text by rounding it, overpunching the last digit, then
 * cutting or padding to the width.
 */
#include "filing/zoned_decimal.h"

#include "platform/store/round.h"

#include <cmath>

namespace tav::filing {

namespace {

// The digits of the magnitude of the whole value.
QString wholeDigits(double value)
{
    return QString::number(std::fabs(store::round(value, 0)), 'f', 0);
}

}  // namespace

QString getcobol(int width, double value)
{
    if (width <= 0)
        return {};
    // Rounding comes before the sign test, so -0.4 counts as zero and ends in "{".
    const double whole = store::round(value, 0);
    if (whole == 0)
        return QString(width - 1, QLatin1Char('0')) + QLatin1Char('{');
    static const char kAbove[] = "{ABCDEFGHI";
    static const char kBelow[] = "}JKLMNOPQR";
    QString digits = wholeDigits(whole);
    const int last = digits.back().digitValue();
    // With width 6, -123 becomes "12L" and then "00012L", while 123 gives "00012C".
    digits.back() = QLatin1Char(whole > 0 ? kAbove[last] : kBelow[last]);
    if (digits.size() > width)
        return digits.right(width);
    return digits.rightJustified(width, QLatin1Char('0'));
}

bool zonedFits(int width, double value)
{
    return store::round(value, 0) == 0 ? width >= 1 : wholeDigits(value).size() <= width;
}

}  // namespace tav::filing
