/*
 * Registers four query windows, each followed by its result list, all modal. A query opens its
 * list by name: the goods declaration says `lookgood` and the help declaration `lookhelp`, so the
 * strings here must match those in the declarations. Registration only hands over declarations;
 * the functions called here build them.
 */
#include "lookup/windows/master_queries.h"

#include "core/window_registry.h"

namespace tav::lookup::windows {

void registerMasterQueries(core::WindowRegistry& registry)
{
    using framework::PickWindow;
    using framework::QueryWindow;
    const core::WindowMode modal = core::WindowMode::Modal;
    registry.add(QStringLiteral("ctmsfmt"), modal, QueryWindow::factory(ctmsfmtDeclaration()));
    registry.add(QStringLiteral("lookcsales"), modal, PickWindow::factory(lookcsalesDeclaration()));
    registry.add(QStringLiteral("goodsfmt"), modal, QueryWindow::factory(goodsfmtDeclaration()));
    registry.add(QStringLiteral("lookgood"), modal, PickWindow::factory(lookgoodDeclaration()));
    registry.add(QStringLiteral("supssfmt"), modal, QueryWindow::factory(supssfmtDeclaration()));
    registry.add(QStringLiteral("looksup"), modal, PickWindow::factory(looksupDeclaration()));
    registry.add(QStringLiteral("helpsfmt"), modal, QueryWindow::factory(helpsfmtDeclaration()));
    registry.add(QStringLiteral("lookhelp"), modal, PickWindow::factory(lookhelpDeclaration()));
}

}  // namespace tav::lookup::windows
