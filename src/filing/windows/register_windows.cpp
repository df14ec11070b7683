#include "filing/windows/register_windows.h"

#include "core/window_registry.h"
#include "filing/windows/busiform.h"
#include "filing/windows/media_windows.h"
#include "filing/windows/pbusi.h"
#include "filing/windows/return_queries.h"
#include "filing/windows/tax_return_window.h"

namespace tav::filing::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.add(QStringLiteral("busiform"), core::WindowMode::Modal,
                 framework::CriteriaWindow::factory(busiformDeclaration()));
    for (const TaxReturnKind* kind : {&kind403(), &kind401()})
        registry.addForm<TaxReturnWindow>(kind->name, core::WindowMode::Modeless,
                                       [kind](const core::WindowArgs&) { return new TaxReturnWindow(*kind); });
    for (const PrintKind* kind : {&printKind403(), &printKind401()})
        registry.addForm<pbusi>(kind->name, core::WindowMode::Modal, [kind](const core::WindowArgs&) { return new pbusi(*kind); });
    registry.add(QStringLiteral("inoutexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inoutexp));
    registry.add(QStringLiteral("ininpexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::ininpexp));
    registry.add(QStringLiteral("inioexp"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inioexp));
    registry.add(QStringLiteral("inbusi"), core::WindowMode::Modeless, mediaWindowFactory(MediaWindow::inbusi));
    registry.add(QStringLiteral("appnosfmt"), core::WindowMode::Modal, returnQueryFactory(ReturnForm::f403));
    registry.add(QStringLiteral("appnosfmt1"), core::WindowMode::Modal, returnQueryFactory(ReturnForm::f401));
    registry.add(QStringLiteral("lookbusi"), core::WindowMode::Modal,
                 framework::PickWindow::factory(returnListDeclaration(ReturnForm::f403)));
    registry.add(QStringLiteral("lookbusi1"), core::WindowMode::Modal,
                 framework::PickWindow::factory(returnListDeclaration(ReturnForm::f401)));
}

}  // namespace tav::filing::windows
