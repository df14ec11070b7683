#pragma once
// The line numbering of the number stock's item grids: entering the line-number cell (the
// first column) of a row still numbered 0 numbers it with its row number in the grid.

#include <functional>

namespace tav::framework {
class xbrowse;
}

namespace tav::invoices::windows {

// `editing` tells whether the window takes input now (the numbering works only then).
void numberLinesOnEntry(framework::xbrowse* grid, std::function<bool()> editing);

}  // namespace tav::invoices::windows
