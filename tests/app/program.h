#pragma once
// Runs the start-up program inside the test, on the test's site folder, and reaches the
// running program's main window, menu and launcher.

#include "core/windows/launcher.h"
#include "core/windows/main_menu.h"
#include "core/windows/main_window.h"

#include <QAction>
#include <functional>

namespace tav::test {

struct Running {
    core::windows::MainWindow* main = nullptr;
    core::windows::MainMenu* menu = nullptr;
    core::windows::Launcher* launcher = nullptr;
    // The bar at (pad, position), refreshed as when its popup is shown.
    QAction* bar(int pad, int position) const;
    // Chooses the menu's last bar.
    void exit() const;
};

// The running program, once its main window is up (nothing when it is not).
Running running();

// Runs the program; `drive` runs once the event loop turns with the launcher up. The
// program is ended after it when `drive` did not end it. Returns the program's exit code.
int runProgram(const std::function<void()>& drive);

// Sets a position of the first parameter string in the site's settings file.
void setMarkInSettings(int position, const QString& value);
// Sets a global in the site's settings file.
void setGlobalInSettings(const QString& name, const QString& value);

// Files of the site folder that this process holds open.
QStringList openFilesUnder(const QString& folder);

}  // namespace tav::test
