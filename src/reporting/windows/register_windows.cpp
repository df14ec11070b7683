#include "reporting/windows/register_windows.h"

#include "core/window_registry.h"
#include "core/xreport.h"
#include "reporting/windows/allrptset.h"
#include "reporting/windows/getppage.h"
#include "reporting/windows/kvpreview.h"
#include "reporting/windows/scr_adjust.h"

namespace tav::reporting::windows {

void registerWindows(core::WindowRegistry& registry)
{
    // The previewer takes the report's name and the report runner's caller.
    registry.addForm<kvpreview>(QStringLiteral("kvpreview"), core::WindowMode::Modal, [](const core::WindowArgs& args) {
        return new kvpreview(args.extra.value(0).toString(), core::callerFromArgument(args.extra.value(1)));
    });
    registry.addForm<getppage>(QStringLiteral("getppage"), core::WindowMode::Modal);
    registry.addForm<allrptset>(QStringLiteral("allrptset"), core::WindowMode::Modal);
    // The print frame passes the print window's name (kept in pfuture2); entry windows nothing.
    for (const AdjustMember& m : adjustMembers())
        registry.addForm<scr_adjust>(m.name, core::WindowMode::Modal, [&m](const core::WindowArgs& args) {
            auto* w = new scr_adjust(m);
            w->pfuture2 = args.extra.value(0).toString();
            return w;
        });
}

}  // namespace tav::reporting::windows
