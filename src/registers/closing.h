#pragma once
// The closing lock of the registers: an entry whose declaration period is not later than
// its company's closing month may not be saved, edited or deleted. The output register
// reads `company.clsdate1`, the input register `company.clsdate`.

#include "registers/line_rules.h"

#include <QDate>
#include <QString>

namespace tav::registers {

// The closing month as a period text: the year of the date (the Republic of China year in
// date style '0', else the Gregorian year) and its two-digit month; empty for an empty date.
QString closingPeriod(const QDate& closingDate, QChar dateStyle);

// Whether `monthno` (year then two-digit month, blanks ignored) is not later than the
// closing month of `closingDate`. An empty date closes nothing; years compare as numbers.
bool isClosedPeriod(const QDate& closingDate, const QString& monthno, QChar dateStyle);

// The closing date of the company for the register's side; an empty date when the company
// does not exist or has none.
QDate closingDateOf(Register side, const QString& titleno);

// The closing test on the company's own closing date, in the program's date style.
bool isClosed(Register side, const QString& titleno, const QString& monthno);

}  // namespace tav::registers
