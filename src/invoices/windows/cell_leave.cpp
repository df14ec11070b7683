/*
 * Turns two grid signals, a move of the current cell and a write to a single cell, into calls of
 * one rule per cell. Both go through the shared `run` step, which makes the left line current,
 * applies the rule and returns to the line the grid is on.
 */
#include "invoices/windows/cell_leave.h"

#include "framework/grids/xbrowse.h"

#include <QItemSelectionModel>
#include <QTimer>
#include <memory>

namespace tav::invoices::windows {

void ruleCellsOnLeave(framework::xbrowse* grid, std::function<bool()> editing, std::function<void(int column)> rule)
{
    // Shared by pointer because each connection holds its own copy of `run`. Moving the line or
    // writing a value inside the rule can raise the same signals again, and the flag drops those
    // nested calls.
    auto busy = std::make_shared<bool>(false);
    auto run = [grid, editing, rule, busy](int row, int column, int backTo) {
        if (*busy || !editing() || row < 0 || row >= grid->model()->rowCount())
            return;
        *busy = true;
        grid->model()->moveTo(row);
        rule(column);
        if (backTo >= 0 && backTo != row)
            grid->model()->moveTo(backTo);
        *busy = false;
    };
    QObject::connect(grid->Grid1->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                     [run](const QModelIndex& now, const QModelIndex& previous) {
                         if (previous.isValid() && (previous.row() != now.row() || previous.column() != now.column()))
                             run(previous.row(), previous.column(), now.isValid() ? now.row() : -1);
                     });
    // A typed value is written while its cell's editor closes: the rule (which shows the
    // line again) runs once the editor is gone and the grid has moved on.
    QObject::connect(grid->model(), &QAbstractItemModel::dataChanged, grid,
                     [run, grid](const QModelIndex& from, const QModelIndex& to) {
                         if (from != to || !from.isValid())
                             return;
                         // Plain numbers are kept because a model index may be stale when the
                         // timer fires; `run` checks the row again then.
                         const int row = from.row(), column = from.column();
                         QTimer::singleShot(0, grid, [run, grid, row, column] { run(row, column, grid->model()->currentRow()); });
                     });
}

}  // namespace tav::invoices::windows
