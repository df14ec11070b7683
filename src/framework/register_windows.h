#pragma once
// The windows of the framework, registered by name: the phrase picker `seekphra` and the
// calendar window `kvcalendar`.

namespace tav::core {
class WindowRegistry;
}

namespace tav::framework {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::framework
