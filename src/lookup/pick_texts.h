#pragma once
// Texts that the pick windows and browses make from a row rather than show from one field.

#include <QString>

namespace tav::lookup {

// The address pick's answer: the name (16 positions), the serial (6) and the postal area
// code (5) of an address row, each at its full width with its trailing blanks, 27 in all.
QString cityAnswer(const QString& name, const QString& serno, const QString& areano);

// A customer's terms of payment: "貨到" for payment type 1, otherwise "月結"; then the pay
// days in digits without blanks; then "期票" ("貨到30期票").
QString paymentText(int paytype, double payday);

}  // namespace tav::lookup
