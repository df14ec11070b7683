#pragma once
// The windows of invoice documents, registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::invoices::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::invoices::windows
