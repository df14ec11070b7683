#pragma once
// The output register window `trecp` ("銷項發票資料建立系統"): one register entry at a time,
// its header and a grid of its lines. A record window of the framework; its own rules are
// these: New shows the next serial (taken only at save) and today's date and period; Edit
// and Delete refuse an entry of a closed period; Save runs the register's entry save (the
// questions, then one transaction that tests the other entries again and writes); "計算"
// takes the tax of format-31 lines without a buyer into their amount.

#include "framework/record_pattern.h"

#include <QDate>

namespace tav::registers::windows {

class Trecp : public framework::RecordWindow {
    Q_OBJECT
public:
    Trecp();

    // The leave rules of the period box (a closed period keeps the focus) and of the company
    // box (a period closed for the company is cleared and the period box takes the focus).
    bool periodLeft();
    bool companyLeft();

    // The "計算" button's work (in COND_NEW and COND_EDIT only): the lines changed.
    int mergeTax();

private:
    void newEntry();
    void editEntry();
    void deleteEntry();
    void saveEntry();
    bool closedWith(const QString& message);
    QDate closedAt(const QString& titleno, const QString& monthno) const;   // empty when open
};

}  // namespace tav::registers::windows
