#pragma once
// The query windows of the masters and their result lists: customers (ctmsfmt, lookcsales),
// goods (goodsfmt, lookgood), suppliers (supssfmt, looksup) and help texts (helpsfmt,
// lookhelp). Each query hands the chosen key back in its caller's variable.

#include "framework/patterns/pick_window.h"
#include "framework/patterns/query_window.h"

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

framework::QueryDeclaration ctmsfmtDeclaration();
framework::PickDeclaration lookcsalesDeclaration();
framework::QueryDeclaration goodsfmtDeclaration();
framework::PickDeclaration lookgoodDeclaration();
framework::QueryDeclaration supssfmtDeclaration();
framework::PickDeclaration looksupDeclaration();
framework::QueryDeclaration helpsfmtDeclaration();
framework::PickDeclaration lookhelpDeclaration();

// Registers the eight windows by name.
void registerMasterQueries(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
