#pragma once
// The end of the program that a window calls for (a restore, the data-link switch, the
// weekday backup, the menu's exit bar, the launcher's exit spot). The start-up program runs
// its own event loop, not the application's, so the application's quit would not end it:
// the start-up program installs the end of its loop here while the loop runs.

#include <functional>

namespace tav::core {

// Installs the end of the running event loop; an empty function removes it.
void setProgramEnd(std::function<void()> end);

// Ends the program's event loop, after which the shut-down runs. Without an installed end
// (no start-up program running) the application's own loop is asked to quit.
void endProgram();

}  // namespace tav::core
