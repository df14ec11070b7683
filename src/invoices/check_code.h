#pragma once
// The check codes printed on an invoice, by the company's method (`company.chkrpno`) over
// the ten-character invoice number: two track letters and eight digits.

#include <QString>

namespace tav::invoices {

// A check code, or why the invoice cannot carry one (a stop message, kind letter first).
struct CheckCode {
    QString code;      // digits
    QString refusal;   // empty when the code is good
    bool ok() const { return refusal.isEmpty(); }
};

// Method 3's check digit, 0-9; -1 when the number is not two capital letters and eight
// digits.
int chkrecno(const QString& lnchkno);

// The check code of `method` (1 to 5) for `recpno`. Method 5 runs the installation's
// program `udfchkrecno` from the program folder (its function `udfchkrecno` called with the
// number). Refused: a method other than 1 to 5, track letters other than A-Z, digits that
// are not digits, a missing or failing method-5 program, or one that answers nothing.
CheckCode checkCode(int method, const QString& recpno);

}  // namespace tav::invoices
