/*
 * Declares the single call that registers the import module's windows.
 */
#pragma once

namespace tav::core {
class WindowRegistry;
}

namespace tav::import::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::import::windows
