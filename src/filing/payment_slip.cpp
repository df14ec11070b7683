/*
 * Spells an amount and an account from right to left into ten cells each, then names the cells as
 * report variables. The three lists grow in step, entry n - 1 holding cell n, and slipVariables
 * relies on that order.
 */
#include "filing/payment_slip.h"

namespace tav::filing {

namespace {

const QString kCapitals = QStringLiteral("零壹貳參肆伍陸柒捌玖");

// A digit in its full-width form; any other character as it is.
QString fullWidth(QChar c)
{
    // isDigit also accepts digits of other scripts, for which the offset from '0' would be wrong;
    // hence the ASCII test.
    return c.isDigit() && c.unicode() < 128 ? QString(QChar(0xFF10 + (c.unicode() - '0'))) : QString(c);
}

}  // namespace

SlipCells slipCells(qint64 amount, const QString& account)
{
    SlipCells s;
    const QString digits = QString::number(amount < 0 ? -amount : amount);
    const QString typed = account.trimmed();
    for (int n = 1; n <= kSlipCells; ++n) {
        // For 305, cells 1 to 3 are 伍, 零 and 參, and cells 4 to 10 are "*".
        const int at = int(digits.size()) - n;
        if (at >= 0) {
            s.capital << QString(kCapitals.at(digits.at(at).unicode() - '0'));
            s.fullWidth << fullWidth(digits.at(at));
        } else {
            s.capital << QStringLiteral("*");
            s.fullWidth << QStringLiteral("*");
        }
        const int from = int(typed.size()) - n;
        s.account << (from >= 0 ? fullWidth(typed.at(from)) : QString());
    }
    s.hasAccount = !typed.isEmpty();
    return s;
}

QVariantMap slipVariables(const SlipCells& cells)
{
    QVariantMap v;
    for (int n = 1; n <= kSlipCells; ++n) {
        v.insert(QStringLiteral("cGTax%1").arg(n), cells.capital.value(n - 1));
        v.insert(QStringLiteral("cSTax%1").arg(n), cells.fullWidth.value(n - 1));
        v.insert(QStringLiteral("cATax%1").arg(n), cells.account.value(n - 1));
    }
    v.insert(QStringLiteral("nATax"), cells.hasAccount ? 1.0 : 0.0);
    return v;
}

}  // namespace tav::filing
