#pragma once
// The goods invoice issue list `pgoutrecp` ("貨品發票開立明細表"): the goods lines of issued
// sales invoices by invoice period, customer and goods ranges (range pickers that start with
// the lowest and highest value), buyer name, business number
// and void state, printed on `rpgoutrecp`, or on `rpgoutrecp2` with the invoice totals.
// Opened from the menu; it works on the application's shared tables.

#include "framework/patterns/print_window.h"
#include "invoices/print_issue_list.h"

class QLineEdit;

namespace tav::framework {
class pchoice_w;
class pchoice_x;
}  // namespace tav::framework

namespace tav::invoices::windows {

class Pgoutrecp : public framework::PrintWindow {
    Q_OBJECT
public:
    Pgoutrecp();

    // The criteria as typed; false after the message when a date cannot be read.
    bool readCriteria(IssueListCriteria& criteria) const;

    framework::pchoice_x* Pchoice_x1;   // 發票期間
    framework::pchoice_w* Pchoice_w1;   // 客戶代號
    framework::pchoice_w* Pchoice_w2;   // 貨品代號
    // A box of the ranges by its name: "bdate" and "edate", "bctmno" and "ectmno",
    // "bgoodno" and "egoodno".
    QLineEdit* rangeBox(const QString& name) const;

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
};

}  // namespace tav::invoices::windows
