/*
 * Builds digit masks and fixed-width number texts. getcomma groups the whole part itself and takes
 * the decimals from str, which may drop them when space is short.
 */
#include "core/formatting.h"

#include "platform/store/round.h"

#include <cmath>

namespace tav::core {

QString getimk(int width, const QString& decimals)
{
    // Text that is no number gives 0, hence a mask without a point.
    const int d = decimals.trimmed().toInt();
    if (d <= 0)
        return QString(qMax(width, 0), QLatin1Char('9'));
    return QString(qMax(width - d - 1, 0), QLatin1Char('9')) + QLatin1Char('.') + QString(d, QLatin1Char('9'));
}

QString getpiccomma(int width, int decimals)
{
    QString pattern = QStringLiteral("9,999,999,999,999,999,999");
    if (decimals > 0)
        pattern += QLatin1Char('.') + QString(qMin(decimals, 7), QLatin1Char('9'));
    // Cutting from the right keeps the decimals: (7, 2) leaves ",999.99", which becomes
    // "9,999.99".
    QString out = pattern.right(qMax(width, 0));
    if (out.startsWith(QLatin1Char(',')))
        out.prepend(QLatin1Char('9'));
    return out;
}

QString str(double value, int width, int decimals)
{
    // Gives up one decimal at a time: 123.456 in width 5 with 2 decimals becomes "123.5".
    for (int d = qMax(decimals, 0); d >= 0; --d) {
        const QString s = QString::number(store::round(value, d), 'f', d);
        if (s.size() <= width)
            return s.rightJustified(width, QLatin1Char(' '));
    }
    return QString(qMax(width, 0), QLatin1Char('*'));
}

namespace {

QString withCommas(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

}  // namespace

QString getcomma(double value, int width, int decimals)
{
    // Rounding first lets 999.996 carry to 1,000.00 and keeps a minus off -0.001.
    const double v = store::round(value, qMax(decimals, 0));
    const double a = std::fabs(v);
    QString text = withCommas(QString::number(std::floor(a), 'f', 0));
    if (decimals > 0) {
        const QString fixed = str(a, width, decimals);
        const int point = fixed.indexOf(QLatin1Char('.'));
        // No point means str dropped the decimals or gave asterisks; the rounded whole number then
        // goes without commas.
        if (point >= 0)
            text += QLatin1Char('.') + fixed.mid(point + 1);
        else
            text = QString::number(store::round(a, 0), 'f', 0);
    }
    if (v < 0)
        text.prepend(QLatin1Char('-'));
    // Room for the commas: (13, 2) gives 13 + 3 = 16 characters. Longer text is not cut.
    const int extra = (width - decimals - 2) / 3;
    return text.rightJustified(width + qMax(extra, 0), QLatin1Char(' '));
}

}  // namespace tav::core
