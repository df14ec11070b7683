#pragma once
// The windows of lookup, browse and query, registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
