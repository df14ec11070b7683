#pragma once
// The utility windows of master data: backup, restore, the data-link switch, the about window.

namespace tav::core {
class WindowRegistry;
}

namespace tav::master::windows {

void registerUtilityWindows(core::WindowRegistry& registry);

}  // namespace tav::master::windows
