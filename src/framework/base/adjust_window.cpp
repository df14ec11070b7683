/*
 * Finds the name of a window's adjust window and opens it through the window registry, after
 * checking the switch and the user's right. A caller may allow the general adjust window as a
 * second try.
 */
#include "framework/base/adjust_window.h"

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/window_registry.h"
#include "framework/base/stdforms.h"

namespace tav::framework {

// A blank `pscrprg` on a window named "orders" gives "Scr_orders".
QString adjustWindowName(const stdforms& window)
{
    const QString own = window.pscrprg.trimmed();
    return own.isEmpty() ? QStringLiteral("Scr_") + window.name() : own;
}

bool openAdjustWindow(const stdforms& window, const QVariantList& params, bool fallback)
{
    // Whatever reaches the opener, a hidden button's click included, the switch and the
    // adjust right hold.
    constexpr int kAdjustRight = 7;
    if (core::markIs(core::param::mark111_noadjust, "1") || window.rightDenied(kAdjustRight))
        return false;
    const QString name = adjustWindowName(window);
    core::WindowArgs args;
    args.extra = params;
    if (core::windowRegistry().open(name, args).ok)
        return true;
    if (!fallback)
        return false;
    // Set before the open, so the name is already there when the general window starts; `params`
    // are not passed on to it.
    core::globals().setText(QStringLiteral("cAdjPrgname"), name);
    return core::windowRegistry().open(QStringLiteral("scr_stdadj")).ok;
}

}  // namespace tav::framework
