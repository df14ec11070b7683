#pragma once
// The windows of the output and input VAT registers, registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::registers::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::registers::windows
