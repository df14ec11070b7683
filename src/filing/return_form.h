#pragma once
// The two return forms: the 403 (general, special-rate and exempt sales, table `business`)
// and the 401 (general tax only, table `busi401`), which share one record of 107 fields.

#include <QString>
#include <QStringList>

namespace tav::filing {

enum class ReturnForm { f403, f401 };

// The table that holds the form's returns.
QString returnTable(ReturnForm form);

// Every numeric field of the return record, in stored order (the private columns, whose
// names begin with "_", are not among them).
const QStringList& returnNumberFields();

// The customs-certificate boxes `ip78` to `ip81`, which take typed values and the load's
// format-28 lines together.
const QStringList& customsBoxes();
// The private column of the row that keeps what the last load added to a customs box
// ("_ip78" for "ip78"): saved and undone with the row, 0 in a return saved before a load.
QString loadedPartOf(const QString& customsBox);

// The numeric fields that the 401 has no box for: they stay 0 in every 401 row.
const QStringList& boxesAbsentFrom401();

}  // namespace tav::filing
