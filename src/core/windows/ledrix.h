#pragma once
// The start-up program `ledrix`: initialises the run, archives an oversized audit log, runs
// the upgrade after a change of version, dresses the main window, installs the menu, logs
// the user in, opens the launcher, runs the event loop and shuts down.

namespace tav::core::windows {

// Runs the program on the site folder already prepared (`core::site()`); the windows of
// every library are registered before. Returns the process's exit code.
int ledrix();

}  // namespace tav::core::windows
