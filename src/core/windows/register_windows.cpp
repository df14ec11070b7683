#include "core/windows/register_windows.h"

#include "core/window_registry.h"
#include "core/windows/getpass.h"

namespace tav::core::windows {

void registerWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("getpass"), WindowMode::Modal, [](const WindowArgs&) { return new Getpass; });
}

}  // namespace tav::core::windows
