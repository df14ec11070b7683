#include "touch/windows/register_windows.h"

namespace tav::touch::windows {

// No window of this system places the ordering classes: their hosts are made by the program
// that shows them, so nothing is opened by name.
void registerWindows(core::WindowRegistry&) {}

}  // namespace tav::touch::windows
