#pragma once
// The key pick windows of salespeople (`seeksales`) and users (`seekuser`): the codes from
// the key box's text on, by code; each answers the chosen code at its full width, or
// "NOSHOW". (The phrase picker `seekphra` is the framework's.)

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

void registerKeyPickers(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
