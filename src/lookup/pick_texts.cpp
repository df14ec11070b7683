/*
 * Makes two texts from row values: a fixed-width address answer and the payment terms.
 */
#include "lookup/pick_texts.h"

#include "platform/text/big5.h"

#include <cmath>

namespace tav::lookup {

QString cityAnswer(const QString& name, const QString& serno, const QString& areano)
{
    return text::big5Pad(name, 16) + text::big5Pad(serno, 6) + text::big5Pad(areano, 5);
}

QString paymentText(int paytype, double payday)
{
    const QString when = paytype == 1 ? QStringLiteral("貨到") : QStringLiteral("月結");
    // Halves round away from zero: 29.5 gives 30.
    return when + QString::number(qint64(std::llround(payday))) + QStringLiteral("期票");
}

}  // namespace tav::lookup
