#pragma once
// The two return forms: the 403 (general, special-rate and exempt sales, table `business`)
// and the 401 (general tax only, table `busi401`), which share one record of 107 fields.

#include <QString>
#include <QStringList>

namespace tav::returns {

enum class ReturnForm { f403, f401 };

// The table that holds the form's returns.
QString returnTable(ReturnForm form);

// Every numeric field of the return record, in stored order.
const QStringList& returnNumberFields();

// The numeric fields that the 401 has no box for: they stay 0 in every 401 row.
const QStringList& boxesAbsentFrom401();

}  // namespace tav::returns
