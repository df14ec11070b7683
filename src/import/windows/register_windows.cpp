#include "import/windows/register_windows.h"

#include "core/window_registry.h"
#include "import/windows/tranout.h"

namespace tav::import::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registry.addForm<Tranout>(QStringLiteral("tranout"), core::WindowMode::Modeless);
}

}  // namespace tav::import::windows
