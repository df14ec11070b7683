#pragma once
// The windows of the periodic returns, registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::filing::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::filing::windows
