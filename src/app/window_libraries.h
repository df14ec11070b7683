#pragma once
// Every library of windows registered at once: the build generates the call list from its
// libraries of windows, so a new library is registered without an edit here.

namespace tav::core {
class WindowRegistry;
}

namespace tav::app {

void registerEveryWindow(core::WindowRegistry& registry);

}  // namespace tav::app
