/*
 * Turns a total into eight numerals by zero-filling its rounded value and looking up each digit by
 * its place in a ten-character string.
 */
#include "invoices/print_numerals.h"

#include <cmath>

namespace tav::invoices {

TotalNumerals totalNumerals(double tamount)
{
    static const QString numerals = QStringLiteral("零壹貳參肆伍陸柒捌玖");
    TotalNumerals t;
    const double whole = std::round(tamount);   // halves away from zero
    // Written as a negated comparison so that a total that is not a number is refused too.
    if (!(whole >= 0)) {
        t.refusal = QStringLiteral("W(發票總計)金額為負數，無法列印發票");
        return t;
    }
    if (whole >= 100000000.0) {
        t.refusal = QStringLiteral("W(發票總計)金額超過八位數，無法列印發票");
        return t;
    }
    const QString digits = QStringLiteral("%1").arg(qint64(whole), 8, 10, QLatin1Char('0'));
    for (QChar d : digits)
        t.boxes << QString(numerals.at(d.unicode() - '0'));
    return t;
}

}  // namespace tav::invoices
