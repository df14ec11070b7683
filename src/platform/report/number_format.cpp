/*
 * Turns field values into printed text. formatValue sends numbers to formatNumber, which splits
 * the pattern with parsePattern, rounds through formatFixed and then works on the resulting text.
 * Sign, zero and overflow are therefore judged on the rounded digits, not on the raw double.
 * Dates, booleans and text are handled in formatValue itself.
 */
#include "platform/report/number_format.h"
#include "platform/store/field_value.h"

#include "platform/store/round.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace tav::report {

namespace {

bool isDigitPosition(QChar c) { return c == QLatin1Char('9') || c == QLatin1Char('#'); }
bool isNumberChar(QChar c) { return isDigitPosition(c) || c == QLatin1Char(',') || c == QLatin1Char('.'); }

// For "NT$999,999" the prefix is "NT$", integerDigits 6 and width 7, since the comma counts
// towards width only.
struct NumberPattern {
    QString prefix, suffix;
    int integerDigits = 0;
    int decimals = 0;
    int width = 0;          // positions of the number, separators included
    bool grouped = false;
    bool valid = false;
};

NumberPattern parsePattern(const QString& pattern)
{
    NumberPattern p;
    int start = -1, end = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        if (isNumberChar(pattern.at(i))) {
            if (start < 0)
                start = i;
            end = i;
        }
    }
    // A pattern without number characters, such as "yyyy/MM/dd", stays invalid, which is how
    // callers tell it from a numeric one.
    if (start < 0)
        return p;
    const QString body = pattern.mid(start, end - start + 1);
    if (!std::any_of(body.begin(), body.end(), isDigitPosition))
        return p;
    p.width = int(body.size());
    p.prefix = pattern.left(start);
    p.suffix = pattern.mid(end + 1);
    const int point = body.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? body : body.left(point);
    p.integerDigits = int(std::count_if(whole.begin(), whole.end(), isDigitPosition));
    p.grouped = whole.contains(QLatin1Char(','));
    if (point >= 0) {
        const QString frac = body.mid(point + 1);
        p.decimals = int(std::count_if(frac.begin(), frac.end(), isDigitPosition));
    }
    p.valid = true;
    return p;
}

// Counts from the right: in "1234567" commas go before indexes 1 and 4, giving "1,234,567".
// Expects bare digits, without sign or decimals.
QString group(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

QString plainNumber(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return formatFixed(v, 0);
    // Ten decimals, then trailing zeros go: 2.5 becomes "2.5000000000" and ends as "2.5". The
    // point stops the loop, so zeros of the whole part survive.
    QString s = formatFixed(v, 10);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString formatNumber(double v, const DisplayOptions& options)
{
    const NumberPattern p = parsePattern(options.pattern);
    const QString fixed = p.valid ? formatFixed(v, p.decimals) : plainNumber(v);
    const bool negative = fixed.startsWith(QLatin1Char('-'));
    const QString magnitude = negative ? fixed.mid(1) : fixed;
    // Tested after rounding, so 0.004 under "9.99" is "0.00" and prints blank.
    if (options.blankWhenZero && !std::any_of(magnitude.begin(), magnitude.end(),
                                               [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); }))
        return QString();
    if (!p.valid)
        return fixed;
    const int point = magnitude.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? magnitude : magnitude.left(point);
    const QString frac = point < 0 ? QString() : magnitude.mid(point);
    // A pattern such as ".99" has no place for the leading zero, so 0.5 prints as ".50" instead of
    // overflowing.
    if (whole == QLatin1String("0") && p.integerDigits == 0)
        whole.clear();
    // A minus sign uses up a digit position: -1234 under "9999" needs five and prints "****". The
    // check comes before grouping, so added commas don't count as digits.
    if (whole.size() + (negative ? 1 : 0) > p.integerDigits) {
        return p.prefix + QString(p.width, QLatin1Char('*')) + p.suffix;
    }
    return p.prefix + (negative ? QStringLiteral("-") : QString()) + (p.grouped ? group(whole) : whole) + frac
           + p.suffix;
}

}  // namespace

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    decimals = std::clamp(decimals, 0, 15);
    QString text = QString::number(store::round(value, decimals), 'f', decimals);
    // Drops the sign when no nonzero digit is left, so -0.001 at two decimals gives "0.00".
    // formatNumber relies on this when it takes a leading "-" to mean a negative amount.
    if (text.startsWith(QLatin1Char('-'))
        && !std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); }))
        text.remove(0, 1);
    return text;
}

// Zero means a numeric pattern without decimals ("999,999"), so it must be kept apart from -1.
int patternDecimals(const QString& pattern)
{
    const NumberPattern p = parsePattern(pattern);
    return p.valid ? p.decimals : -1;
}

QString formatValue(const QVariant& value, const DisplayOptions& options)
{
    if (store::isNumberValue(value))
        return formatNumber(value.toDouble(), options);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(options.pattern.isEmpty() ? options.dateFormat : options.pattern) : QString();
    }
    case QMetaType::QDateTime:
        return value.toDateTime().toString(options.pattern.isEmpty() ? options.dateFormat + QStringLiteral(" HH:mm")
                                                                     : options.pattern);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default: {
        // Dates come back from expressions as text "YYYY-MM-DD"; a date pattern still applies.
        const QString text = value.toString();
        // Only ten-character text that parses as an ISO date is reformatted: "2024-03-05" under
        // "yyyy/MM/dd" becomes "2024/03/05". Other text, or text without a pattern, passes
        // unchanged.
        if (!options.pattern.isEmpty() && text.size() == 10) {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (d.isValid())
                return d.toString(options.pattern);
        }
        return text;
    }
    }
}

}  // namespace tav::report
