#include "core/windows/register_windows.h"

#include "core/window_registry.h"
#include "core/windows/getpageno.h"
#include "core/windows/getpass.h"
#include "core/windows/kvtool.h"
#include "core/windows/pusermark.h"
#include "core/windows/setmark.h"
#include "core/windows/settitle.h"
#include "core/windows/usermark.h"
#include "core/xreport_older.h"

namespace tav::core::windows {

void registerWindows(WindowRegistry& registry)
{
    // The login and the service console are plain dialogs without a rights cell.
    registry.add(QStringLiteral("getpass"), WindowMode::Modal, [](const WindowArgs&) { return new getpass; });
    registry.add(QStringLiteral("kvtool"), WindowMode::Modal, [](const WindowArgs&) { return new kvtool; });
    registry.addForm<settitle>(QStringLiteral("settitle"), WindowMode::Modeless);
    registry.addForm<setmark>(QStringLiteral("setmark"), WindowMode::Modeless);
    registry.addForm<usermark>(QStringLiteral("usermark"), WindowMode::Modeless);
    // The users' print takes the user number as its first extra argument.
    registry.addForm<pusermark>(QStringLiteral("pusermark"), WindowMode::Modal,
                                [](const WindowArgs& a) { return new pusermark(a.extra.value(0).toString()); });
    setPageRangeQuestion([](const QVariant& nTotpage) {
        const PageChoice c = getpageno(nTotpage);
        return report::PageRange{c.lnbegpageno, c.lnendpageno};
    });
}

}  // namespace tav::core::windows
