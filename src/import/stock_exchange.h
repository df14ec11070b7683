#pragma once
// The exchange of the stock data's sales documents through a pair of xBase table files:
// the shipment headers `outp` and lines `opitem` of a trade-date range written out, and one
// of the two files read back into its table. The import asks once what to do with numbers
// that exist and, for a lines file, whether to re-price the lines by the price settings
// (which then recomputes the totals of their headers). The rows it rewrites are locked
// before its transaction; the transaction asks and waits for nothing.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace tav::import {

// The two file names of an end date: YYMMDD (two-digit Gregorian year) and "A1.DBF" for the
// headers, "A2.DBF" for the lines.
QStringList exchangeFileNames(const QDate& end);

// The export folder as typed, made a path of this system: "C:\TEMP\" (the default) is the
// temporary folder, "\" is "/", and a folder without a trailing separator gets one. Empty
// for a blank folder.
QString exchangeFolder(const QString& typed);

// Writes both files into `folder` (a path of exchangeFolder). False with the message.
bool exportSales(const QString& folder, const QDate& begin, const QDate& end, QString& message);

enum class ExchangeFile { Headers, Lines, Neither, Both };
// Which file a name is, by its markers "A1.DBF" and "A2.DBF" as typed (case-sensitive).
ExchangeFile exchangeFileOf(const QString& name);

// The answers of the two dialogs: inchoice "1" replace, "2" skip the existing numbers, "3"
// cancel; overpri "1" re-price, "2" keep the file's prices.
struct ExchangeChoices {
    std::function<QString()> inchoice;
    std::function<QString()> overpri;
};

enum class ExchangeResult { Imported, Ended, Refused, Failed };

// Imports the file at `path` (found without regard to case). Every message goes through
// `say` (the platform's msgbox in the windows): the refusals, "S存檔不成功,請重存!" and
// "S匯入存檔成功!"; a cancel and an empty file end without a message.
ExchangeResult importSales(const QString& path, const ExchangeChoices& choices, const std::function<void(const QString&)>& say);

// The re-pricing of one line by the price rule: the new `saleprice`, and under rules 2 and 3
// `saleprice2` and `discrate`.
struct Priced {
    double saleprice = 0;
    bool withDiscount = false;
    double saleprice2 = 0;
    double discrate = 0;
};
// `rule` the price rule character, `tiers` false when parameter 274 is "0"; the line's
// customer and goods codes and its stored price.
bool repriceLine(QChar rule, bool tiers, int priceDecimals, const QString& ctmno, const QString& goodno, Priced& out);

}  // namespace tav::import
