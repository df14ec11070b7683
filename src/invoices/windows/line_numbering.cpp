/*
 * Gives a line still without a number its number when its first cell is entered while the window
 * takes input.
 */
#include "invoices/windows/line_numbering.h"

#include "framework/grids/xbrowse.h"

#include <QItemSelectionModel>

namespace tav::invoices::windows {

void numberLinesOnEntry(framework::xbrowse* grid, std::function<bool()> editing)
{
    QAbstractItemView* view = grid->Grid1;
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                     [view, editing = std::move(editing)](const QModelIndex& now, const QModelIndex&) {
                         if (!now.isValid() || now.column() != 0 || !editing())
                             return;
                         // Rows count from 0, so entering the third row, index 2, writes 3. An
                         // empty cell reads as 0 and is numbered too; any other number stays.
                         if (now.data(Qt::EditRole).toDouble() == 0)
                             view->model()->setData(now, now.row() + 1, Qt::EditRole);
                     });
}

}  // namespace tav::invoices::windows
