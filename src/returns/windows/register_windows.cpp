#include "returns/windows/register_windows.h"

#include "core/window_registry.h"
#include "returns/windows/busiform.h"
#include "returns/windows/pbusi.h"
#include "returns/windows/return_window.h"

namespace tav::returns::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.add(QStringLiteral("busiform"), core::WindowMode::Modal,
                 framework::CriteriaWindow::factory(busiformDeclaration()));
    for (const ReturnWindowKind* kind : {&kind403(), &kind401()})
        registry.addForm<ReturnWindow>(kind->name, core::WindowMode::Modeless,
                                       [kind](const core::WindowArgs&) { return new ReturnWindow(*kind); });
    for (const PrintKind* kind : {&printKind403(), &printKind401()})
        registry.addForm<pbusi>(kind->name, core::WindowMode::Modal, [kind](const core::WindowArgs&) { return new pbusi(*kind); });
}

}  // namespace tav::returns::windows
