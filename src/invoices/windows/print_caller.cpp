#include "invoices/windows/print_caller.h"

#include "framework/stdforms.h"
#include "platform/store/data_session.h"

#include <QApplication>

namespace tav::invoices::windows {

framework::stdforms* callerHolding(const QString& alias, const framework::stdforms* self)
{
    framework::stdforms* found = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* w = qobject_cast<framework::stdforms*>(widget);
        if (!w || w == self || !w->isVisible() || !w->session().used(alias))
            continue;
        if (w->isActiveWindow())
            return w;
        if (!found)
            found = w;
    }
    return found;
}

}  // namespace tav::invoices::windows
