#include "schema/windows/register_windows.h"

#include "core/window_registry.h"
#include "schema/windows/autondx.h"

namespace tav::schema::windows {

void registerWindows(core::WindowRegistry& registry)
{
    // Modal; from the menu with its rights cell, from the start-up's upgrade with none.
    registry.add(QStringLiteral("autondx"), core::WindowMode::Modal, [](const core::WindowArgs& a) {
        auto* w = new Autondx;
        w->open(a.pad > 0 ? QVariantList{a.pad, a.function} : QVariantList{});
        return w;
    });
}

}  // namespace tav::schema::windows
