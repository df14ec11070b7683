#include "returns/windows/register_windows.h"

#include "core/window_registry.h"
#include "returns/windows/busiform.h"

namespace tav::returns::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.add(QStringLiteral("busiform"), core::WindowMode::Modal,
                 framework::CriteriaWindow::factory(busiformDeclaration()));
}

}  // namespace tav::returns::windows
