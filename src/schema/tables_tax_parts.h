#pragma once
// The tables of the database tax, declared by subject in three files; tables_tax.cpp puts
// them in their order of creation.

#include "platform/store/schema_def.h"

#include <vector>

namespace tav::schema::parts {

// Invoice tracks, bought ranges, the four invoice documents and the counters.
std::vector<store::TableDef> taxDocumentTables();
// The output and input registers, the import work table, the code tables, sale types,
// clerks and the address tree.
std::vector<store::TableDef> taxRegisterTables();
// The returns, the return media template, users and rights, help texts and phrases.
std::vector<store::TableDef> taxReturnTables();

}  // namespace tav::schema::parts
