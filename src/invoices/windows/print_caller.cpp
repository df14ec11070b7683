/*
 * Finds the window a print was called from by asking each candidate's data session for an alias.
 */
#include "invoices/windows/print_caller.h"

#include "framework/base/open_window.h"
#include "framework/base/stdforms.h"
#include "platform/store/data_session.h"

namespace tav::invoices::windows {

framework::stdforms* callerHolding(const QString& alias, const framework::stdforms* self)
{
    // The downcast holds because the predicate accepts only `stdforms` widgets.
    return static_cast<framework::stdforms*>(framework::openWindowWhere([&](QWidget* widget) {
        auto* w = qobject_cast<framework::stdforms*>(widget);
        return w && w != self && w->session().used(alias);
    }));
}

}  // namespace tav::invoices::windows
