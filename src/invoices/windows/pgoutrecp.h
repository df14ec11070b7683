#pragma once
// The goods invoice issue list `pgoutrecp` ("貨品發票開立明細表"): the goods lines of issued
// sales invoices by invoice period, customer and goods ranges, buyer name, business number
// and void state, printed on `rpgoutrecp`, or on `rpgoutrecp2` with the invoice totals.
// Opened from the menu; it works on the application's shared tables.

#include "framework/print_window.h"
#include "invoices/print_issue_list.h"

namespace tav::invoices::windows {

class Pgoutrecp : public framework::PrintWindow {
    Q_OBJECT
public:
    Pgoutrecp();

    // The criteria as typed; false after the message when a date cannot be read.
    bool readCriteria(IssueListCriteria& criteria) const;

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
};

}  // namespace tav::invoices::windows
