#pragma once
// The company, customer and supplier masters, the address pad and the address tree windows,
// registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::master::windows {

void registerPartnerAddressWindows(core::WindowRegistry& registry);

}  // namespace tav::master::windows
