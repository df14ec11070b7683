#pragma once
// What the table commands share between their files: the row of a table and the messages.

#include "touch/table_plan.h"

namespace tav::touch::detail {

// The row of the table (area, key); an empty row when there is none, nullopt on failure.
std::optional<Row> tableRow(OrderingSource& source, const QString& areano, int key);
// The rows of the area, in their key order; nullopt on failure.
std::optional<std::vector<Row>> areaRows(OrderingSource& source, const QString& areano, std::vector<Condition> more = {});
// A message box of the commands (kind letter first).
void say(const QString& text);
// The end of a touch whose work failed: the box of a failed read (a failed write has shown
// its own already); false, the timer staying stopped.
bool statementFailed(const OrderingSource& source);

bool splitTouch(TablePlan& plan, TableButton& b, OrderingSource& source, const TablePlanSettings& s, const TablePlanHost& host);
bool mergeTouch(TablePlan& plan, TableButton& b, OrderingSource& source);

}  // namespace tav::touch::detail
