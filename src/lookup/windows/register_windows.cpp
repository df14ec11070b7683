#include "lookup/windows/register_windows.h"

#include "lookup/windows/browse_windows.h"
#include "lookup/windows/key_pickers.h"
#include "lookup/windows/pull_pickers.h"

namespace tav::lookup::windows {

void registerWindows(core::WindowRegistry& registry)
{
    registerKeyPickers(registry);
    registerPullPickers(registry);
    registerBrowseWindows(registry);
}

}  // namespace tav::lookup::windows
