/*
 * Enters the two framework windows as modal forms, each with a factory that builds it from the
 * extra values of its WindowArgs, the list callPicker fills with value, row and column.
 */
#include "framework/register_windows.h"

#include "core/window_registry.h"
#include "framework/patterns/kvcalendar.h"
#include "framework/patterns/seekphra.h"

namespace tav::framework {

void registerWindows(core::WindowRegistry& registry)
{
    registry.addForm<seekphra>(QStringLiteral("seekphra"), core::WindowMode::Modal,
                               [](const core::WindowArgs& a) { return new seekphra(a.extra); });
    registry.addForm<kvcalendar>(QStringLiteral("kvcalendar"), core::WindowMode::Modal,
                                 [](const core::WindowArgs& a) { return new kvcalendar(a.extra); });
}

}  // namespace tav::framework
