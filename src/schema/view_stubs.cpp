// The view parts of the catalogue until their own files declare them.
#include "schema/catalogue_parts.h"

namespace tav::schema::parts {

std::vector<store::ViewDef> taxViews() { return {}; }
std::vector<store::ViewDef> stViews() { return {}; }
std::vector<store::ViewDef> gaViews() { return {}; }

}  // namespace tav::schema::parts
