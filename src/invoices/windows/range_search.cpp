/*
 * Asks for a serial through a prompt window and moves the calling window to it, with the global
 * `cTradeno` carrying the answer.
 */
#include "invoices/windows/range_search.h"

#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/bars/fpointer.h"
#include "framework/base/pick_call.h"
#include "framework/patterns/record_pattern.h"

namespace tav::invoices::windows {

void searchRange(framework::RecordWindow* window)
{
    core::Globals& g = core::globals();
    // Blanked first, so that a serial left from earlier use cannot pass for this prompt's answer.
    g.setText(QStringLiteral("cTradeno"), QString(10, QLatin1Char(' ')));
    framework::openFrom(window, QStringLiteral("recpisfmt"));
    const QString serial = g.text(QStringLiteral("cTradeno"));
    if (serial.startsWith(QLatin1String("NOSHOW")))
        window->refreshForm();
    else
        window->navigator()->goToKey(serial);
}

}  // namespace tav::invoices::windows
