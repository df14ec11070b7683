/*
 * Builds the popups of the menu bar from the bar table and keeps one action per entry, keyed by
 * pad and position. Showing a popup works out afresh which bars are enabled; choosing a bar goes
 * through run(), which checks once more and then acts by the bar's kind. The action map must be
 * filled before the first refresh, because refresh() looks up an action for every entry and uses
 * it without a null test.
 */
#include "core/windows/main_menu.h"

#include "core/params.h"
#include "core/window_registry.h"
#include "core/windows/help_view.h"
#include "core/windows/menu_keys.h"
#include "core/windows/tax_program.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tav::core::windows {

MainMenu::MainMenu(QMenuBar* menuBar, WindowRegistry& registry, std::function<void()> exit)
    : QObject(menuBar), m_registry(registry), m_exit(std::move(exit))
{
    menuBar->clear();
    const auto& pads = menuPads();
    for (int pad = 1; pad <= int(pads.size()); ++pad) {
        QMenu* popup = menuBar->addMenu(pads[pad - 1]);
        popup->setObjectName(QStringLiteral("pad_%1").arg(pad));
        connect(popup, &QMenu::aboutToShow, this, &MainMenu::refresh);
        int position = 0;
        for (const MenuBarDef& def : menuBars()) {
            if (def.pad != pad)
                continue;
            // Positions the table leaves out become separators: after bar 1, bar 3 steps the
            // counter over 2 and adds one. This needs the bars of a pad in ascending order.
            while (++position < def.bar)
                popup->addSeparator();
            QAction* a = popup->addAction(def.prompt);
            a->setObjectName(QStringLiteral("bar_%1_%2").arg(def.pad).arg(def.bar));
            // The lambda keeps a reference to the table entry; it stays valid because menuBars()
            // returns a static vector.
            connect(a, &QAction::triggered, this, [this, &def] { run(def); });
            m_actions[{def.pad, def.bar}] = a;
        }
    }
    new MenuKeys(menuBar);
    refresh();
}

QAction* MainMenu::action(int pad, int bar) const
{
    const auto it = m_actions.find({pad, bar});
    return it == m_actions.end() ? nullptr : it->second;
}

void MainMenu::refresh()
{
    for (const MenuBarDef& def : menuBars()) {
        bool enabled = true;
        if (def.action == BarAction::Window)
            enabled = m_registry.has(def.target) && !(def.openTest && isnullobj(def.target));
        // A true result disables the bar. The exit bar skips this test, so the program can be left
        // whatever the user's rights.
        if (def.action != BarAction::Exit && isgetright(def.pad, def.function))
            enabled = false;
        action(def.pad, def.bar)->setEnabled(enabled);
    }
}

void MainMenu::run(const MenuBarDef& def)
{
    // The state may have changed since the popup was shown.
    refresh();
    if (!action(def.pad, def.bar)->isEnabled())
        return;
    switch (def.action) {
    case BarAction::Window: m_registry.open(def.target, {def.pad, def.function, {}}); break;
    case BarAction::Help: showHelp(); break;
    case BarAction::TaxProgram: runTaxProgram(def.target); break;
    case BarAction::Exit: m_exit(); break;
    }
    // What was just run may have changed the state, such as a window now open, so the bars are set
    // again.
    refresh();
}

}  // namespace tav::core::windows
