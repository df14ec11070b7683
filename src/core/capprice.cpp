#include "core/capprice.h"

#include "platform/store/round.h"

#include <cmath>

namespace tav::core {

std::optional<QString> capprice(double amount)
{
    const double whole = store::round(std::fabs(amount), 0);
    if (whole == 0)
        return QString();
    if (whole >= 1e9)
        return std::nullopt;
    const QString digits = QString::number(whole, 'f', 0);          // the amount's own digits
    const QString places = digits.rightJustified(9, QLatin1Char('0'));
    static const QString numerals = QStringLiteral("零壹貳參肆伍陸柒捌玖");
    auto numeral = [&](int i) { return numerals.at(places.at(i).unicode() - '0'); };
    auto nonZero = [&](int i) { return places.at(i) != QLatin1Char('0'); };

    QString text;
    if (nonZero(0))
        text += numeral(0) + QStringLiteral("億");
    if (!text.isEmpty() || nonZero(1))
        text += numeral(1) + QStringLiteral("仟");
    if (nonZero(2))
        text += numeral(2) + QStringLiteral("佰");
    if (nonZero(3))
        text += numeral(3) + QStringLiteral("拾");
    if (nonZero(4))
        text += numeral(4);
    if (!text.isEmpty())
        text += QStringLiteral("萬");
    if (nonZero(5))
        text += numeral(5) + QStringLiteral("仟");
    if (nonZero(6))
        text += numeral(6) + QStringLiteral("佰");
    if (nonZero(7))
        text += numeral(7) + QStringLiteral("拾");

    // Position (1-based, in the amount's own digits) of its last non-zero digit.
    int last = digits.size();
    while (last > 0 && digits.at(last - 1) == QLatin1Char('0'))
        --last;
    const int placesAboveUnits = digits.size() - last;
    if (placesAboveUnits != 1) {
        text += numeral(8);
        text.truncate(2 * (last + 1));
    }
    text += QStringLiteral("圓整");
    if (amount < 0)
        text.prepend(QStringLiteral("＜負＞"));
    if (text.endsWith(QStringLiteral("零圓整")))
        text.replace(text.size() - 3, 3, QStringLiteral("圓整"));
    return text;
}

}  // namespace tav::core
