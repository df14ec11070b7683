#pragma once
// The numbers of the return and allowance documents of both sides (`obrecp`, `ipbrecp`):
// the side's numbering mode, the preview shown while a new document is typed and the take
// at its save, through the document counters.

#include <QDate>
#include <QString>

namespace tav::invoices {

enum class ReturnSide { Sales, Purchase };

// Numbering modes of the parameters: "0" prefixed serial, "1" typed, "2" per day, "3" per
// month.
enum class ReturnMode { Serial, Typed, PerDay, PerMonth };

// The side's mode read afresh from its parameter; a blank (or any other value) reads as
// the serial mode "0".
ReturnMode returnMode(ReturnSide side);

// The message of an empty document date in the date-based modes ("X建檔日期未輸入").
QString emptyDateMessage(ReturnSide side);

// The date part of the date-based modes: the year (the Republic year when parameter 31 is
// "0"), month and day as "yyyymmdd" (per day), or the year's last two digits and the month
// as "yymm" (per month). Empty for the other modes or the empty date.
QString returnDatePart(ReturnMode mode, const QDate& date);

// The next number of the side by its mode, peeked (`take` false) or taken under the
// counter's lock: "B00042", "2007013101", "A07010001". The typed mode has no number and
// gives empty text, as does an empty date in a date-based mode; empty text also, after the
// counter's message, when the counter cannot give one (a serial past its width).
QString returnNumber(ReturnSide side, const QDate& date, bool take);

}  // namespace tav::invoices
