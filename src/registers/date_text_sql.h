#pragma once
// A stored date column in SQL as the program shows a date, for the layouts of the lists.

#include <QString>

namespace tav::registers {

// The SQL text of `column` (a date stored as "YYYY-MM-DD", the empty date as '') written as
// core::dateText writes the date: in the date style of the environment, '' for the empty date.
QString dateTextSql(const QString& column);

}  // namespace tav::registers
