#pragma once
// The catalogue's parts, one file each; catalogue.cpp puts them together.

#include "platform/store/schema_def.h"

#include <vector>

namespace tav::schema::parts {

std::vector<store::TableDef> taxTables();
std::vector<store::TableDef> stTables();
std::vector<store::TableDef> gaTables();

// Views are declared after the tables: their columns come from the tables' fields.
std::vector<store::ViewDef> taxViews();
std::vector<store::ViewDef> stViews();
std::vector<store::ViewDef> gaViews();

}  // namespace tav::schema::parts
