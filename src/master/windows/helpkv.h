#pragma once
namespace tav::core {
class WindowRegistry;
}
namespace tav::master::windows {
void registerHelpkv(core::WindowRegistry& registry);
}
