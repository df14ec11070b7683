#include "master/windows/register_windows.h"

#include "master/windows/utility_windows.h"

namespace tav::master::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registerUtilityWindows(registry);
}

}  // namespace tav::master::windows
