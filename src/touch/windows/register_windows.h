#pragma once
// The windows of the touch-screen ordering classes.

namespace tav::core {
class WindowRegistry;
}

namespace tav::touch::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::touch::windows
