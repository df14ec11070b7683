#pragma once
// The rights template `menuitem`: one row per function of the main menu, made from the
// menu's own list of bars so that the template and the menu never differ. A new user gets
// one rights row per template row; editing a user compares the rows with the template.

#include <QString>
#include <vector>

namespace tav::core::windows {

struct MenuItemRow {
    QString funno;     // "PP-FF": the pad and the function within the pad, two digits each
    QString funname;   // the bar's prompt
    QString rem;
    int menucol;       // the pad
    int menurow;       // the function
};

// The template's rows in menu order.
const std::vector<MenuItemRow>& menuitem();

}  // namespace tav::core::windows
