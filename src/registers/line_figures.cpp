/*
 * Works out default taxes and tax splits in whole units, taking 5% of the amount where the tax is
 * separate and leaving the tax as the remainder where the total includes it.
 */
#include "registers/line_figures.h"

#include "platform/store/round.h"
#include "registers/line_rules.h"

#include <QStringList>

namespace tav::registers {

double defaultOutputTax(const QString& format, double amount, bool chktran, bool chktax)
{
    const QString f = format.trimmed();
    // With `chktran` on and `chktax` off the tax is 0; any other setting of the boxes gives 5%.
    if (f == QLatin1String("31"))
        return chktran && !chktax ? 0 : fivePercent(amount);
    if (f == QLatin1String("33") || f == QLatin1String("34") || f == QLatin1String("35") || f == QLatin1String("36"))
        return fivePercent(amount);
    return 0;
}

double defaultInputTax(const QString& format, double amount)
{
    static const QStringList taxed = {"21", "23", "24", "25", "26", "28"};
    return taxed.contains(format.trimmed()) ? fivePercent(amount) : 0;
}

Split splitTaxIncluded(double total)
{
    Split s;
    // A total of 100 gives 95.24, rounded to 95, and leaves a tax of 5.
    s.amount = store::round(total / 1.05, 0);
    s.tax = total - s.amount;
    return s;
}

int mergeTaxIntoAmount(QList<MergeLine*>& lines)
{
    int changed = 0;
    for (MergeLine* l : lines) {
        if (l->recpfmt.trimmed() != QLatin1String("31") || !l->idno.trimmed().isEmpty() || l->tax <= 0)
            continue;
        l->amount += l->tax;
        // Clearing the tax keeps a second run from adding it again.
        l->tax = 0;
        ++changed;
    }
    return changed;
}

}  // namespace tav::registers
