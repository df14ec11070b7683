#pragma once
// The pick windows of the key boxes (`seekcompany` ... `seekrecphead`) and the address pick
// `seekcity1`: each a declaration of the framework's pick window, registered by name.

#include "framework/patterns/pick_window.h"

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

// The declaration of the pick window `name`, or none (an empty caption) when there is none.
framework::PickDeclaration pickDeclaration(const QString& name);
// The names of the pick windows declared here.
QStringList pickWindowNames();

void registerPickWindows(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
