#pragma once
// The main menu `mmenu`: ten pads on the main window's menu bar. A bar opens its window by
// name with its rights cell; it is disabled while that window is open, when the user lacks
// the right, or when no window of that name is installed. The last bar ends the program.
// F10 and Alt alone enter the bar from the keyboard (menu_keys.h).

#include "core/windows/menu_items.h"

#include <QObject>
#include <functional>
#include <map>

class QAction;
class QMenuBar;

namespace tav::core {
class WindowRegistry;
}

namespace tav::core::windows {

class MainMenu : public QObject {
    Q_OBJECT
public:
    // Empties `menuBar` and fills it with the pads; `exit` ends the event loop.
    MainMenu(QMenuBar* menuBar, WindowRegistry& registry, std::function<void()> exit);

    // Enables and disables every bar afresh (done each time a popup is shown).
    void refresh();
    // The action of the bar at (pad, position); nullptr when none.
    QAction* action(int pad, int bar) const;

private:
    void run(const MenuBarDef& def);

    WindowRegistry& m_registry;
    std::function<void()> m_exit;
    std::map<std::pair<int, int>, QAction*> m_actions;
};

}  // namespace tav::core::windows
