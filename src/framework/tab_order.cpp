#include "framework/tab_order.h"

#include <QGridLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace tav::framework {

namespace {

// The widgets of a layout item in their order: a widget, or those of a nested layout.
void widgetsOf(QLayoutItem* item, std::vector<QWidget*>& out)
{
    if (QWidget* w = item->widget()) {
        out.push_back(w);
        return;
    }
    if (QLayout* nested = item->layout())
        for (int i = 0; i < nested->count(); ++i)
            widgetsOf(nested->itemAt(i), out);
}

void orderGrid(QGridLayout* grid)
{
    struct Cell {
        int row, column, index;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        cells.push_back({row, column, i});
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    std::vector<QWidget*> widgets;
    for (const Cell& c : cells)
        widgetsOf(grid->itemAt(c.index), widgets);
    // Each control by the widgets in it that Tab stops at, in their order (a labelled box: its
    // text box; an option group: its options; an item grid: its grid and line buttons).
    QWidget* previous = nullptr;
    for (QWidget* control : widgets) {
        std::vector<QWidget*> stops;
        if (control->focusPolicy() & Qt::TabFocus && !control->focusProxy())
            stops.push_back(control);
        for (QWidget* inner : control->findChildren<QWidget*>())
            if (inner->focusPolicy() & Qt::TabFocus && !inner->focusProxy())
                stops.push_back(inner);
        for (QWidget* stop : stops) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

}  // namespace

void tabInLayoutOrder(QWidget* window)
{
    for (QGridLayout* grid : window->findChildren<QGridLayout*>())
        orderGrid(grid);
}

}  // namespace tav::framework
