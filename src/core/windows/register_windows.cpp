#include "core/windows/register_windows.h"

#include "core/window_registry.h"

namespace tav::core::windows {

void registerWindows(WindowRegistry& registry)
{
    (void)registry;
}

}  // namespace tav::core::windows
