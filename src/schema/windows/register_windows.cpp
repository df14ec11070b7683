#include "schema/windows/register_windows.h"

#include "core/window_registry.h"
#include "schema/windows/autondx.h"

namespace tav::schema::windows {

void registerWindows(core::WindowRegistry& registry)
{
    // From the menu with its rights cell, from the start-up's upgrade with none.
    registry.addForm<autondx>(QStringLiteral("autondx"), core::WindowMode::Modal);
}

}  // namespace tav::schema::windows
