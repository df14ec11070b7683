#pragma once
// Finding an open window among the application's widgets, for a window that works in the
// data environment of another one (a print run on the session of the window that called it).

#include <QWidget>

#include <functional>

namespace tav::framework {

// The open window that `matches` accepts, the active one first, else the first found; a
// window already closed (hidden, waiting for its deletion) is passed over. Null when none.
QWidget* openWindowWhere(const std::function<bool(QWidget*)>& matches);

}  // namespace tav::framework
