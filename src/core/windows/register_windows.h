#pragma once
// The windows of the application core, registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::core::windows {

void registerWindows(WindowRegistry& registry);

}  // namespace tav::core::windows
