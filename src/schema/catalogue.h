#pragma once
// The catalogue of every table, index tag and view of the databases tax, st and ga,
// declared once as data: the builders, the views, the maintenance window and the tests
// all read it.

#include "platform/store/schema_def.h"

#include <vector>

namespace tav::schema {

// Every table, database by database (tax, st, ga), each in its order of creation.
const std::vector<store::TableDef>& tables();
// Every view, database by database, each in its order of creation.
const std::vector<store::ViewDef>& views();

// Look-ups without regard to case; nullptr when there is none. A table name may stand in
// two databases' lists only once (tax holds a table named tax).
const store::TableDef* findTable(const QString& name);
const store::ViewDef* findView(const QString& name);

std::vector<const store::TableDef*> tablesOf(const QString& database);
std::vector<const store::ViewDef*> viewsOf(const QString& database);

}  // namespace tav::schema
