#include "registers/windows/register_windows.h"

#include "core/window_registry.h"
#include "registers/windows/elsrecp.h"
#include "registers/windows/loadform.h"
#include "registers/windows/trecp.h"

namespace tav::registers::windows {

void registerWindows(core::WindowRegistry& registry)
{
    // From the menu with its rights cell (3,1), from the launcher without.
    registry.addForm<Trecp>(QStringLiteral("trecp"), core::WindowMode::Modeless);
    // From the menu with its rights cell (4,1), from the launcher without.
    registry.addForm<Elsrecp>(QStringLiteral("elsrecp"), core::WindowMode::Modeless);
    registry.add(QStringLiteral("loadform"), core::WindowMode::Modal, framework::CriteriaWindow::factory(loadformDeclaration()));
}

}  // namespace tav::registers::windows
