#pragma once
// The load of a return from the output and input VAT registers of its company and filing
// period: the credit carried from a named previous return, every register box, and then the
// calculation. It reads saved rows only, takes no locks and writes only the boxes given.

#include "filing/return_boxes.h"
#include "filing/return_form.h"

namespace tav::filing {

struct LoadRequest {
    QString titleno;         // the company box
    QString year;            // the filing period's year and month boxes
    QString month;
    QString previousYear;    // the previous period named in the prompt (blank: none)
    QString previousMonth;
};

// The register lines that the load's rules leave out of the return or count by default.
struct LeftOutLines {
    qint64 blankCode = 0;      // input lines with a blank deduction code: left out
    qint64 otherCode = 0;      // input lines with a code other than 1 and 2: left out
    qint64 noExportWay = 0;    // zero-rate sales without a way of export: counted as not through customs
};

// The information the clerk is given about them, one line each; empty when every line was
// taken as coded.
QString leftOutText(const LeftOutLines& left);

enum class LoadOutcome {
    Loaded,         // every box filled and calculated
    ExemptIn401,    // the 401 met an exempt line: only the carried credit was written
    Failed,         // a register could not be read: only the carried credit was written
};

// The filing period text: the trimmed year followed by the trimmed month.
QString periodText(const QString& year, const QString& month);

// The `ta115` of the company's saved return of that period in the form's table, the latest
// by year and month when there are several; 0 when there is none.
qint64 previousCredit(ReturnForm form, const QString& titleno, const QString& year, const QString& month);

// Loads the boxes. The customs-certificate boxes keep what was typed: the part that the last
// load added (the boxes' private parts, as the row keeps them) is replaced by the registers'
// part of this load. The 401 meeting an exempt line shows the message that the 403 is the form
// to use. `leftOut`, when given, receives the counts of a completed load.
LoadOutcome loadReturn(ReturnForm form, const LoadRequest& request, ReturnBoxes& boxes, LeftOutLines* leftOut = nullptr);

}  // namespace tav::filing
