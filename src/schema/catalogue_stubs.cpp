// Parts of the catalogue not declared yet: each is replaced by its own file.
#include "schema/catalogue_parts.h"

namespace tav::schema::parts {

std::vector<store::TableDef> taxTables() { return {}; }
std::vector<store::TableDef> stTables() { return {}; }
std::vector<store::TableDef> gaTables() { return {}; }
std::vector<store::ViewDef> taxViews() { return {}; }
std::vector<store::ViewDef> stViews() { return {}; }
std::vector<store::ViewDef> gaViews() { return {}; }

}  // namespace tav::schema::parts
