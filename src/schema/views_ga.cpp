// The 2 views of the ga database, in their order of creation.
#include "schema/catalogue_parts.h"
#include "schema/view_builder.h"

namespace tav::schema::parts {

std::vector<store::ViewDef> gaViews()
{
    const DatabaseViews ga(QStringLiteral("ga"));
    return {
        ga.search("company", "titleno").withoutUpdatableTables(),
        ga.header("company", {"titleno"}),
    };
}

}  // namespace tav::schema::parts
