#pragma once
// The window of the database schema and maintenance, registered by name.

namespace tav::core {
class WindowRegistry;
}

namespace tav::schema::windows {

void registerWindows(core::WindowRegistry& registry);

}  // namespace tav::schema::windows
