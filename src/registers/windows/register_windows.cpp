#include "registers/windows/register_windows.h"

#include "core/window_registry.h"
#include "registers/windows/elsrecp.h"
#include "registers/windows/entry_prints.h"
#include "registers/windows/loadform.h"
#include "registers/windows/outrecp0.h"
#include "registers/windows/poutrecp0.h"
#include "registers/windows/precpno.h"
#include "registers/windows/register_list.h"
#include "registers/windows/trecp.h"

namespace tav::registers::windows {

void registerWindows(core::WindowRegistry& registry)
{
    // From the menu with its rights cell (3,1), from the launcher without.
    registry.addForm<Trecp>(QStringLiteral("trecp"), core::WindowMode::Modeless);
    // From the menu with its rights cell (4,1), from the launcher without.
    registry.addForm<Elsrecp>(QStringLiteral("elsrecp"), core::WindowMode::Modeless);
    // From the menu with its rights cell (3,2), from the launcher without.
    registry.addForm<Outrecp0>(QStringLiteral("outrecp0"), core::WindowMode::Modeless);
    // The entry prints, opened by the register windows' print buttons.
    registry.addForm<Ptrecp>(QStringLiteral("ptrecp"), core::WindowMode::Modal);
    registry.addForm<Pelsrecp>(QStringLiteral("pelsrecp"), core::WindowMode::Modal);
    // The register lists, from the menu pad "各式報表".
    registry.addForm<Precpno>(QStringLiteral("precpno"), core::WindowMode::Modeless);
    registry.addForm<Poutrecp0>(QStringLiteral("poutrecp0"), core::WindowMode::Modeless);
    for (const RegisterListMember& m : registerListMembers())
        registry.addForm<RegisterList>(m.window, core::WindowMode::Modeless,
                                       [&m](const core::WindowArgs&) { return new RegisterList(m); });
    registry.add(QStringLiteral("loadform"), core::WindowMode::Modal, framework::CriteriaWindow::factory(loadformDeclaration()));
}

}  // namespace tav::registers::windows
