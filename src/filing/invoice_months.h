#pragma once
// The invoice months that a return covers, from its filing period and its company's filing
// kind: a two-monthly filer (kind "1") covers the two-month period that holds the filing
// month, any other filer the filing month itself.

#include <QString>
#include <optional>

namespace tav::filing {

struct InvoiceMonths {
    QString begin;   // ROC year (at least two digits) and two-digit month
    QString end;
};

// From the year and month boxes as typed: each counts by the number its trimmed text begins
// with (none: 0); `rocYears` (date style parameter "0") adds 1911 to the year. Nothing when
// the year is not from 100 to 9999 or the month not from 1 to 12.
std::optional<InvoiceMonths> invoiceMonths(const QString& year, const QString& month, bool rocYears,
                                           const QString& busitypeno);

}  // namespace tav::filing
