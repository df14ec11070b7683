// The table parts of the catalogue until their own files declare them.
#include "schema/catalogue_parts.h"

namespace tav::schema::parts {

std::vector<store::TableDef> taxTables() { return {}; }
std::vector<store::TableDef> stTables() { return {}; }
std::vector<store::TableDef> gaTables() { return {}; }

}  // namespace tav::schema::parts
