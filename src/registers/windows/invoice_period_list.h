#pragma once
// The print windows of one company's invoices of a declaration month (the invoice-use list
// `precpno`, the zero-rate list `poutrecp0`): the company list, the invoice kind
// "(1)三聯式" / "(2)二聯式", the declaration month "申報年月" and the invoice months
// "發票月份始迄" "~", which leaving the declaration month fills from the company's filing
// kind, above the window's own criteria and the print frame.

#include "framework/patterns/print_window.h"

namespace tav::registers::windows {

class InvoicePeriodList : public framework::PrintWindow {
    Q_OBJECT
public:
    // `declaration.criteria` holds the window's own criteria, placed below the shared ones.
    explicit InvoicePeriodList(framework::PrintDeclaration declaration);

    // The leave rule of the declaration month: the invoice months of that month for the
    // company chosen, the boxes kept when the month or the company is unknown.
    bool monthLeft();

    int kind() const;             // 1 three-copy, 2 two-copy
    QString titleno() const;      // trimmed, blank-filled to ten
    QString monthno() const;      // as typed, blank-filled to ten
    QString firstMonth() const;   // trimmed, blank-filled to ten
    QString lastMonth() const;

    // The invoice months and declaration month as the layouts read them: `lcMonthno`,
    // `lcBMonth`, `lcEMonth`.
    void putMonths(QVariantMap& variables) const;
};

}  // namespace tav::registers::windows
