#pragma once
// The Tab order of a window: the controls of each grid of its layout in the order they are
// laid out there, row by row and, in a row, column by column, whatever order the window made
// them in (a box it adds beside a declared one comes after that one). Composite boxes go as
// one, by their focus proxy.

class QWidget;

namespace tav::framework {

void tabInLayoutOrder(QWidget* window);

}  // namespace tav::framework
