#include "core/windows/register_windows.h"

#include "core/window_registry.h"
#include "core/windows/getpass.h"
#include "core/windows/kvtool.h"

namespace tav::core::windows {

void registerWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("getpass"), WindowMode::Modal, [](const WindowArgs&) { return new Getpass; });
    registry.add(QStringLiteral("kvtool"), WindowMode::Modal, [](const WindowArgs&) { return new Kvtool; });
}

}  // namespace tav::core::windows
