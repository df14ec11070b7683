#pragma once
// The zero-rate list: the output register lines of tax type "2" of one company and one
// declaration month, by invoice number, in pages of ten rows (the last page filled with
// blank rows), with each line's export particulars, the buyer's name and the totals per way
// of export.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tav::registers {

struct ZeroRateCriteria {
    int kind = 1;        // 1 three-copy (formats 31 and 35), 2 two-copy (format 32)
    QString titleno;     // company code
    QString monthno;     // declaration month as typed
};

struct ZeroRateRow {
    int line_no = 0;     // row within its page, 1 to 10
    bool blank = false;  // a fill row: nothing but its row number
    QString recpdate;    // the invoice date as the date style writes it
    QString rphead;      // track and eight digits
    QString ctmno, idno, goodname, noutna, noutno, youtna, youtno, ctmname;
    double goodqty = 0;
    double amount = 0;   // rounded to the amount decimals
    int outtype = 0;
    QDate enddate;
    double tale = 0;
};

struct ZeroRateTotals {
    double tale[7] = {0, 0, 0, 0, 0, 0, 0};   // `tale` of the rows of way of export 1 to 6
    double viaCustoms = 0;                      // amount of way 1
    double notViaCustoms = 0;                   // amount of ways 2 and above
    double notEntered = 0;                      // amount of way 0
};

struct ZeroRateList {
    bool ok = false;
    QString error;
    QList<ZeroRateRow> rows;
    ZeroRateTotals totals;
};

ZeroRateList zeroRateList(const ZeroRateCriteria& criteria);

// The list table's fields in their order, as createdbf takes them, and one row of it.
const QStringList& zeroRateFields();
QVariantList zeroRateRecord(const ZeroRateRow& row);

}  // namespace tav::registers
