/*
 * Builds the rights template from the menu's bars on the first call and hands out the same list
 * afterwards.
 */
#include "core/windows/usermark_template.h"

#include "core/windows/menu_items.h"

namespace tav::core::windows {

const std::vector<MenuItemRow>& menuitem()
{
    static const std::vector<MenuItemRow> rows = [] {
        std::vector<MenuItemRow> out;
        for (const MenuBarDef& bar : menuBars()) {
            // The exit bar has no rights cell.
            if (bar.function <= 0)
                continue;
            // Pad 3 and function 12 give "03-12"; the zeros keep codes of numbers below 100
            // equally long.
            out.push_back({QStringLiteral("%1-%2").arg(bar.pad, 2, 10, QChar('0')).arg(bar.function, 2, 10, QChar('0')),
                           bar.prompt, QString(), bar.pad, bar.function});
        }
        return out;
    }();
    return rows;
}

}  // namespace tav::core::windows
