#pragma once
// The pick, query and browse windows, registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
