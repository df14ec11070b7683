#pragma once
// The tables of the touch-screen ordering: menus, kinds, goods entries, sizes, seasonings,
// set meals, promotions and holidays, and the host's open order (`outp`, `opitem`). They live
// in a database of their own (`touch.db`, attached as `touch`), so that the host's order
// tables never meet this system's invoice tables of the same names.

#include "platform/store/schema_def.h"

#include <QString>
#include <vector>

namespace tav::touch {

// Every table of the ordering database, in order of creation.
const std::vector<store::TableDef>& orderingTables();

// The declaration of an ordering table or of the stock tables it reads (`goods`, `ctm`);
// nullptr for any other name.
const store::TableDef* orderingTable(const QString& name);

// The name of a table on the SQL server: `ts_` for the ordering tables, `st_` for the
// dining-room tables and the stock data, `sa_holitem`, `ts_usermark`.
QString serverTableName(const QString& local);

// The key fields of a table, the order of its rows after the order a read asks: each list is
// read in one order on every source, without a row number of any store.
QStringList tableKey(const QString& table);

}  // namespace tav::touch
