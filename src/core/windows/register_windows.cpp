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

namespace {

// A window of the menu gets its rights cell; one opened by another window gets none.
template <class W>
QWidget* menuWindow(const WindowArgs& a)
{
    auto* w = new W;
    w->open(a.pad > 0 ? QVariantList{a.pad, a.function} : QVariantList{});
    return w;
}

}  // namespace

void registerWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("getpass"), WindowMode::Modal, [](const WindowArgs&) { return new Getpass; });
    registry.add(QStringLiteral("kvtool"), WindowMode::Modal, [](const WindowArgs&) { return new Kvtool; });
    registry.add(QStringLiteral("settitle"), WindowMode::Modeless, menuWindow<Settitle>);
    registry.add(QStringLiteral("setmark"), WindowMode::Modeless, menuWindow<Setmark>);
    registry.add(QStringLiteral("usermark"), WindowMode::Modeless, menuWindow<Usermark>);
    registry.add(QStringLiteral("pusermark"), WindowMode::Modal, Pusermark::make);
    setPageRangeQuestion([](const QVariant& nTotpage) {
        const PageChoice c = getpageno(nTotpage);
        return report::PageRange{c.lnbegpageno, c.lnendpageno};
    });
}

}  // namespace tav::core::windows
