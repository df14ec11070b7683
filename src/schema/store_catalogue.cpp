/*
 * Passes the store two callbacks that look up a table or a view by name.
 */
#include "schema/store_catalogue.h"

#include "platform/store/catalogue.h"
#include "schema/catalogue.h"

namespace tav::schema {

void installCatalogue()
{
    store::setCatalogue([](const QString& name) { return findTable(name); },
                        [](const QString& name) { return findView(name); });
}

}  // namespace tav::schema
