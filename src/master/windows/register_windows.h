#pragma once
// The windows of master data and utilities, registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::master::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::master::windows
