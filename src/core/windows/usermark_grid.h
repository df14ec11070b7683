#pragma once
// The make-up of the users window's rights grid: every column as wide as its widest
// content (function names are never cut), and the code and name columns kept in view when
// the grid scrolls sideways: a view of those columns over the same rows lies on the grid's
// left edge and scrolls up and down with it.

class QTableView;

namespace tav::core::windows {

void fitRightsGrid(QTableView* grid, int frozenColumns);

}  // namespace tav::core::windows
