/*
 * Turns a typed filing year and month into the first and last invoice month, as text.
 * leadingNumber() reads both boxes, a range check rejects unusable values, and the filing kind
 * decides between two different months and one month given twice.
 */
#include "filing/invoice_months.h"

#include "core/dates.h"

#include <QDate>

namespace tav::filing {

namespace {

// The number a text begins with after its blanks, 0 when it begins with no digit.
int leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int digits = 0;
    // Nine digits at most, so that toInt() cannot overflow; "03x" gives 3.
    while (digits < t.size() && digits < 9 && t.at(digits).isDigit() && t.at(digits).unicode() < 128)
        ++digits;
    return digits ? t.left(digits).toInt() : 0;
}

}  // namespace

std::optional<InvoiceMonths> invoiceMonths(const QString& year, const QString& month, bool rocYears,
                                           const QString& busitypeno)
{
    int y = leadingNumber(year);
    const int m = leadingNumber(month);
    if (rocYears)
        y += 1911;
    // Tested after the conversion, so ROC year 115 is checked as 2026.
    if (y < 100 || y > 9999 || m < 1 || m > 12)
        return std::nullopt;
    const QDate first(y, m, 1);
    if (busitypeno.trimmed() == QLatin1String("1"))
        return InvoiceMonths{core::getdtoym(first, 9, 0), core::getdtoym(first, 9, 9)};
    const QString own = core::getdtoym(first, 9, 1);
    return InvoiceMonths{own, own};
}

}  // namespace tav::filing
