#pragma once
// The rules of bought number ranges (`recpseq`) and of their clerk sub-ranges (`recpitem`):
// the tests a save makes, the end month and the default last-issue dates a range is given,
// and its serial.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tav::invoices {

// One class's numbers of a range: first, last and current, eight-digit texts.
struct RangeRow {
    QString init;
    QString final;
    QString current;
};

struct RangeNumbers {
    RangeRow three;          // init3, final3, nowcount3
    RangeRow two;            // init2, final2, nowcount2
    bool fixed = false;      // rfixmark 1: two-copy invoices draw on the three-copy row
};

// The message (kind letter first) of the first test a range's save fails, in their order:
// current numbers present, last not below first, then the fifty-number bounds of each row
// with a first number (first ends in 00 or 50, last in 49 or 99). Empty when all pass.
QString rangeSaveRefusal(const RangeNumbers& range);

// The end month given when the begin box is left with the end box empty: a two-monthly
// filer (`busitypeno` "1") gets the month after the begin month, any other filer the begin
// month. Empty when the company is unknown or that month is no month of the filing period
// (a begin month 12; an even begin month of a two-monthly filer).
QString endMonthFor(const QString& begin, bool companyFound, const QString& busitypeno);

// The filing kind (`busitypeno`, "1" two-monthly) and the name of the company `titleno`;
// false when no company has the code.
bool findCompany(const QString& titleno, QString& busitypeno, QString* titlename = nullptr);

// Every company in code order, each as its code, name and `prntype`.
QList<QStringList> companyRows();

// The track letters of class `taxtype` ("3" or "2") in `rphitem`, in period and line order;
// with a `periodKey` only those of that period (its key compared blank-filled to ten).
QStringList trackLetters(const QString& taxtype, const QString& periodKey = QString());

// Every sale type in code order, each as its code and name.
QList<QStringList> saleTypeRows();

// The default last-issue date of a range: the first day of its begin month (9010:
// 1 October 2001). The empty date when the begin key holds no year and month.
QDate firstDayOfBeginMonth(const QString& begin);

// The serial of a new range under numbering mode `mode` ("0" counter `seqno` with
// `prefix`; "2" year, month, day of `created` and two digits; "3" and higher "A", year,
// month and four digits, from `oseqno`), peeked or taken. Mode "1" (typed) gives empty text
// and no message. Under modes 2 and 3 an empty creation date is refused with
// "W建檔日期未輸入" (empty text).
QString rangeSerial(const QString& mode, const QString& prefix, const QDate& created, bool take);

// One clerk sub-range as the save tests it.
struct SubRange {
    QString taxno;     // "3" or "2"; other classes are not tested
    QString brecpno;
    QString erecpno;
};

// "W範圍超過" for the first sub-range outside its class's row of the range, "W起迄號碼有誤"
// for one whose first number is above its last; empty when all pass. Numbers compare as
// eight-character texts.
QString subRangeSaveRefusal(const QList<SubRange>& rows, const RangeNumbers& range);

}  // namespace tav::invoices
