/*
 * Registers three modal windows by name, each with a factory that creates the window and opens it
 * through one shared helper before returning it.
 */
#include "reporting/register_windows.h"

#include "core/window_registry.h"
#include "core/xreport.h"
#include "reporting/allrptset.h"
#include "reporting/getppage.h"
#include "reporting/kvpreview.h"

namespace tav::reporting {

namespace {

template <typename Window>
QWidget* opened(Window* window, const core::WindowArgs& args)
{
    // The menu pad and function are passed on only when the call has no extra arguments; otherwise
    // the window is opened with an empty list.
    window->open(args.extra.isEmpty() ? QVariantList{args.pad, args.function} : QVariantList());
    return window;
}

}  // namespace

void registerWindows(core::WindowRegistry& registry)
{
    // The previewer takes the report's name and the report runner's caller.
    registry.add(QStringLiteral("kvpreview"), core::WindowMode::Modal, [](const core::WindowArgs& args) {
        // value() gives an empty variant for a missing argument, so a short list cannot read out
        // of range.
        const QString report = args.extra.value(0).toString();
        core::ReportCaller* caller = core::callerFromArgument(args.extra.value(1));
        return opened(new kvpreview(report, caller), args);
    });
    registry.add(QStringLiteral("getppage"), core::WindowMode::Modal,
                 [](const core::WindowArgs& args) { return opened(new getppage, args); });
    registry.add(QStringLiteral("allrptset"), core::WindowMode::Modal,
                 [](const core::WindowArgs& args) { return opened(new allrptset, args); });
}

}  // namespace tav::reporting
