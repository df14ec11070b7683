#pragma once
// The leave rules of an item grid's cells: `rule(column)` runs on the line of a cell when
// the grid's current cell moves away from it, and when a typed value is written into a
// cell (so that a value typed last, before a button is pressed, is ruled too; that rule
// runs from the event loop, after the cell's editor has closed). The rule runs with that
// line current and only while `editing()` holds; the line the grid moved to
// is made current again afterwards.

#include <functional>

namespace tav::framework {
class xbrowse;
}

namespace tav::invoices::windows {

void ruleCellsOnLeave(framework::xbrowse* grid, std::function<bool()> editing, std::function<void(int column)> rule);

}  // namespace tav::invoices::windows
