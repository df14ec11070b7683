#pragma once
// The invoice-use list: every number of the bought ranges of one company, invoice period
// and invoice kind, each with its state from the output register lines of one declaration
// month (taxable, zero rate, exempt, void, not used), and the counts and sales totals the
// list prints, the tax-included split made once on the total.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tav::registers {

// The invoice months of a declaration month typed as year and two-digit month (the year in
// the program's date style: ROC with style '0', Gregorian otherwise): the two-monthly filer
// (`busitypeno` "1") gets the odd and the even month of its period, any other filer the
// month twice, always with the ROC year. False, leaving both as they were, when the text is
// no month or the company `titleno` does not exist.
bool invoiceMonthsOf(const QString& typedMonth, const QString& titleno, QString& firstMonth, QString& lastMonth);

struct InvoiceUseCriteria {
    int kind = 1;            // 1 three-copy, 2 two-copy
    QString titleno;         // company code
    QString monthno;         // declaration month as typed
    QString firstMonth;      // first and last month of the invoice period
    QString lastMonth;
};

struct InvoiceUseRow {
    QString recphead;        // track
    QString recpno;          // eight digits
    QString taxmark;         // "1" to "5", or the line's own tax type
    QString recpfmt;         // of the register line; empty without one
    QString idno;
    double amount = 0;
    double tax = 0;
    int state() const;       // 1 to 5, 0 for a used number without a state
};

struct InvoiceUseTotals {
    int count[6] = {0, 0, 0, 0, 0, 0};   // rows in state 1 to 5 (index 0 unused)
    double tax31 = 0;        // three-copy: tax of the taxable rows
    double amo31 = 0;        // three-copy: taxable amount of format 35, or 31 with a buyer ID
    double tamo21 = 0;       // tax-included taxable sales
    double amo21 = 0;        // their amount ...
    double tax21 = 0;        // ... and tax, split once on the total
    double amount2 = 0;      // zero-rate amount
    double amount3 = 0;      // exempt amount
};

enum class InvoiceUseStatus { Listed, MissingMonths, NoRange, Failed };

struct InvoiceUseList {
    InvoiceUseStatus status = InvoiceUseStatus::Failed;
    QList<InvoiceUseRow> rows;   // range by range (track, first number), each in number order
    InvoiceUseTotals totals;
    QString error;   // why the list failed: the data unreadable, or a range too long to be a
                     // bought range (more than 100000 numbers)
};

// The list of the criteria. `progress` (may be empty) is told each range's position and
// the number of ranges before the range is walked.
InvoiceUseList invoiceUseList(const InvoiceUseCriteria& criteria, const std::function<void(int, int)>& progress = {});

// The list table's fields in their order, as createdbf takes them.
const QStringList& invoiceUseFields();
// One row of the list table, in the order of invoiceUseFields().
QVariantList invoiceUseRecord(const InvoiceUseRow& row);

}  // namespace tav::registers
