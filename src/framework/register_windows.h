#pragma once
// The windows of the framework, registered by name: the phrase picker `seekphra`.

namespace tav::core {
class WindowRegistry;
}

namespace tav::framework {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::framework
