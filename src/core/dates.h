#pragma once
// Dates in the four display styles of parameter 31 and the filing periods of the
// Republic of China calendar (ROC year = Gregorian year - 1911).

#include "core/value.h"

#include <QDate>
#include <QString>

namespace tav::core {

// The date style of parameter 31: '0' ROC y.m.d, '1' m/d/y, '2' y/m/d, '3' d/m/y.
QChar dateStyle();

// Composes a date from `value` (type "C": a text year(4) ... month(2) day(2); type "D": a
// date) with `year`, `month`, `day` each "0" to keep that part or a replacement text. A
// replaced day is clamped to the month. `result`: "DYMD" the date, "CYMD" year+month+day,
// "YM", "Y", "M", "D" those texts, anything else the date (case ignored). A wrong type, a
// month outside 1-12 or a day outside 1-31 shows the error notice and gives no value.
Value getdate(const QString& type, const Value& value, const QString& year, const QString& month,
              const QString& day, const QString& result);

// The filing-period text of a date: year kind 9 the ROC year (at least two digits), 4 its
// last two digits; month kind 1 the month, 9 the even month ending its two-month period, 0
// the odd month beginning it, other "00". An empty date gives empty text.
QString getdtoym(const QDate& date, int yearKind, int monthKind);

// The English date text "MAR. 5 ,2024" (May without a point). Empty date: empty text.
QString capdate(const QDate& date);

// The number of days of `month` (two digits) of `year` (four digits in the calendar of
// `style`, '0' to '3'; any other style counts as '0'). 0 when the texts make no date.
int GetMmaxday(const QString& style, const QString& year, const QString& month);

}  // namespace tav::core
