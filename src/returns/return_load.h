#pragma once
// The load of a return from the output and input VAT registers of its company and filing
// period: the credit carried from a named previous return, every register box, and then the
// calculation. It reads saved rows only, takes no locks and writes only the boxes given.

#include "returns/return_boxes.h"
#include "returns/return_form.h"

namespace tav::returns {

// What the last load of the present edit added to the customs-certificate boxes `ip78` to
// `ip81` from the registers. Those boxes also take typed values, so a further load of the
// same edit takes this part out before it adds the registers' part again; a new edit starts
// with none.
struct CustomsPart {
    qint64 ip78 = 0, ip79 = 0, ip80 = 0, ip81 = 0;
};

struct LoadRequest {
    QString titleno;         // the company box
    QString year;            // the filing period's year and month boxes
    QString month;
    QString previousYear;    // the previous period named in the prompt (blank: none)
    QString previousMonth;
};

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

// Loads the boxes. The 401 meeting an exempt line shows the message that the 403 is the form
// to use.
LoadOutcome loadReturn(ReturnForm form, const LoadRequest& request, ReturnBoxes& boxes, CustomsPart& customs);

}  // namespace tav::returns
