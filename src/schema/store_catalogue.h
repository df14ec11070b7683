#pragma once
// Hands the schema catalogue to the store, which finds tables and views by name through it.

namespace tav::schema {

void installCatalogue();

}  // namespace tav::schema
