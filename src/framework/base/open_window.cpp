/*
 * Picks one widget in a single pass over all the application has, child widgets included.
 */
#include "framework/base/open_window.h"

#include <QApplication>

namespace tav::framework {

QWidget* openWindowWhere(const std::function<bool(QWidget*)>& matches)
{
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        // `matches` is asked about visible widgets only.
        if (!w->isVisible() || !matches(w))
            continue;
        if (w->isActiveWindow())
            return w;
        if (!found)
            found = w;
    }
    return found;
}

}  // namespace tav::framework
