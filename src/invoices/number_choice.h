#pragma once
// What the number window decides before the sales invoice takes its number: the filing
// months of an invoice date, the bought range offered, the last-issue test of a date, the
// checks of OK and the fixed-width text the window hands back.

#include <QDate>
#include <QString>

namespace tav::store {
class Cursor;
class DataSession;
}  // namespace tav::store

namespace tav::invoices {

// The begin and end month of the filing period of `date`: a two-monthly filer
// (`busitypeno` "1") gets the odd and the even month of its two-month period, any other
// filer the month itself twice (28 Feb 2007: 9601/9602 and 9602/9602).
void periodMonths(const QDate& date, const QString& busitypeno, QString& begin, QString& end);

// Whether ranges are offered by clerk: parameters 217 and 30 both "1".
bool numbersByClerk();

// The serial of the first range of `titleno` with exactly the months `begin` and `end`
// whose current number of the copy class is below its final number; empty when none has
// numbers left. `copyType` "1" three-copy, "2" two-copy (a range with `rfixmark` 1 serves
// both from its three-copy row). With `byClerk` only ranges in which the clerk `user` holds
// a sub-range count, in the sub-ranges' serial order; an empty `user` matches every clerk.
QString chooseRange(const QString& titleno, const QString& begin, const QString& end, const QString& copyType,
                    bool byClerk, const QString& user);

// The range list of the number window, opened in `session` as `alias` and selected there:
// every range of `titleno` with exactly the months `begin` and `end`, in serial order, with
// serial `tradeno`, `datadate` and the columns `rphead`, `tinit`, `final`, `nowcount` of the
// three-copy row when `copyType` is "1" or the range `handedBack` (the last range chosen) has
// `rfixmark` 1, else of the two-copy row. Neither clerks nor used-up ranges are left out.
// nullptr when the list cannot be read.
store::Cursor* selectRangeList(store::DataSession& session, const QString& alias, const QString& titleno,
                               const QString& begin, const QString& end, const QString& copyType,
                               const QString& handedBack);

// The last-issue date of the range `tradeno` for `copyType`; the empty date when the range
// is unknown.
QDate lastIssueDate(const QString& tradeno, const QString& copyType);

// Whether an invoice dated `date` may be taken from `tradeno`: false, after
// "S此日期小於此發票最後日期!!", when the range's last issue is later. A blank serial or an
// empty date passes.
bool acceptsIssueDate(const QString& tradeno, const QString& copyType, const QDate& date);

// The number window's boxes as OK reads them.
struct NumberChoice {
    QString titleno;
    QString copyType = QStringLiteral("1");
    QString begin;
    QString end;
    QDate date;
    QString typedNumber;
    QString tradeno;
};

// The message of the first OK check that fails, in their order (typed number wanted by
// `manualNo` or `needNo`, serial, date, company, months); empty when OK may close.
QString numberChoiceRefusal(const NumberChoice& c, bool manualNo, bool needNo);

// The 53-character hand-back: company 1-10, begin month 11-16, end month 17-22, date
// 23-32 in the date style, copy type 33, typed number 34-43, serial 44-53.
QString numberChoiceText(const NumberChoice& c);

}  // namespace tav::invoices
