#include "framework/register_windows.h"

#include "core/window_registry.h"
#include "framework/seekphra.h"

namespace tav::framework {

void registerWindows(core::WindowRegistry& registry)
{
    registry.add(QStringLiteral("seekphra"), core::WindowMode::Modal, [](const core::WindowArgs& a) {
        auto* w = new seekphra(a.extra);
        w->open();
        return w;
    });
}

}  // namespace tav::framework
