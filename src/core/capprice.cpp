#include "core/capprice.h"

#include "platform/store/round.h"

#include <cmath>

namespace tav::core {

// Written the way cheques write amounts: the nine places fall into the groups 億, 萬 and units;
// a run of zeros standing between two written digits is read as one "零", while zeros that end
// a group before its unit ("萬", "億") are not read at all.
std::optional<QString> capprice(double amount)
{
    const double whole = store::round(std::fabs(amount), 0);
    if (whole == 0)
        return QString();
    if (whole >= 1e9)
        return std::nullopt;
    const QString places = QString::number(whole, 'f', 0).rightJustified(9, QLatin1Char('0'));
    static const QString numerals = QStringLiteral("零壹貳參肆伍陸柒捌玖");
    static const QString placeUnits = QStringLiteral(" 仟佰拾 仟佰拾 ");   // within a group
    static const QString groupUnits = QStringLiteral("億   萬    ");       // ending a group

    QString text;
    bool zeroPending = false;   // a zero met since the last written digit
    bool groupHasDigit = false;
    for (int i = 0; i < 9; ++i) {
        const int digit = places.at(i).unicode() - '0';
        if (digit == 0) {
            zeroPending = !text.isEmpty();
        } else {
            if (zeroPending)
                text += numerals.at(0);
            zeroPending = false;
            groupHasDigit = true;
            text += numerals.at(digit);
            if (placeUnits.at(i) != QLatin1Char(' '))
                text += placeUnits.at(i);
        }
        if (groupUnits.at(i) != QLatin1Char(' ') && groupHasDigit) {
            text += groupUnits.at(i);
            zeroPending = false;
            groupHasDigit = false;
        }
    }
    text += QStringLiteral("圓整");
    if (amount < 0)
        text.prepend(QStringLiteral("＜負＞"));
    return text;
}

}  // namespace tav::core
