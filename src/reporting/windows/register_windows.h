#pragma once
// The windows of report output, registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::reporting::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::reporting::windows
