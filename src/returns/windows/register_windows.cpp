/*
 * Enters the windows of the VAT returns in the registry under the names they are opened by. Each
 * entry pairs a name with a mode and a factory, so a window is made only when its factory is
 * called. The 403 and the 401 share their window classes and differ only in the kind or form
 * handed over.
 */
#include "returns/windows/register_windows.h"

#include "core/window_registry.h"
#include "returns/windows/busiform.h"
#include "returns/windows/media_windows.h"
#include "returns/windows/pbusi.h"
#include "returns/windows/return_queries.h"
#include "returns/windows/return_window.h"

namespace tav::returns::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.add(QStringLiteral("busiform"), core::WindowMode::Modal,
                 framework::CriteriaWindow::factory(busiformDeclaration()));
    // The lambda copies the pointer, not the loop variable's address, because it runs after the
    // loop has ended. The kind it points to must therefore outlive the registry's use of it.
    for (const ReturnWindowKind* kind : {&kind403(), &kind401()})
        registry.addForm<ReturnWindow>(kind->name, core::WindowMode::Modeless,
                                       [kind](const core::WindowArgs&) { return new ReturnWindow(*kind); });
    for (const PrintKind* kind : {&printKind403(), &printKind401()})
        registry.addForm<pbusi>(kind->name, core::WindowMode::Modal, [kind](const core::WindowArgs&) { return new pbusi(*kind); });
    registry.add(QStringLiteral("inoutexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inoutexp));
    registry.add(QStringLiteral("ininpexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::ininpexp));
    registry.add(QStringLiteral("inioexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inioexp));
    registry.add(QStringLiteral("inbusi"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inbusi));
    // In the query and list names, the plain one serves the 403 and the one ending in "1" the 401.
    registry.add(QStringLiteral("appnosfmt"), core::WindowMode::Modal, returnQueryFactory(ReturnForm::f403));
    registry.add(QStringLiteral("appnosfmt1"), core::WindowMode::Modal, returnQueryFactory(ReturnForm::f401));
    registry.add(QStringLiteral("lookbusi"), core::WindowMode::Modal,
                 framework::PickWindow::factory(returnListDeclaration(ReturnForm::f403)));
    registry.add(QStringLiteral("lookbusi1"), core::WindowMode::Modal,
                 framework::PickWindow::factory(returnListDeclaration(ReturnForm::f401)));
}

}  // namespace tav::returns::windows
