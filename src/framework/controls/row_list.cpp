/*
 * Loads rows of text into a new item model for a combo box and, when there are several columns,
 * swaps the drop-down for a table view. The model must be set first, because the view takes it
 * over from the combo box and has no columns to size before that.
 */
#include "framework/controls/row_list.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

namespace tav::framework {

void showRowsInList(QComboBox* list, const QList<QStringList>& rows, const QList<int>& columnChars)
{
    // The widest of all wins: two widths and a row of three cells give three columns, and no data
    // at all still gives one.
    int columns = std::max<int>(1, columnChars.size());
    for (const QStringList& row : rows)
        columns = std::max<int>(columns, row.size());
    auto* model = new QStandardItemModel(0, columns, list);
    for (const QStringList& row : rows) {
        QList<QStandardItem*> cells;
        for (const QString& cell : row)
            cells.append(new QStandardItem(cell));
        model->appendRow(cells);
    }
    list->setModel(model);
    if (columns > 1) {
        auto* view = new QTableView(list);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setView(view);
        if (columnChars.isEmpty())
            view->resizeColumnsToContents();
        const int charWidth = list->fontMetrics().horizontalAdvance(QLatin1Char('X'));
        for (int c = 0; c < columnChars.size(); ++c)
            view->setColumnWidth(c, charWidth * columnChars[c]);
        view->setMinimumWidth(view->horizontalHeader()->length() + 4);
    }
    // Setting a model makes the combo box choose its first row, so the choice is cleared last.
    list->setCurrentIndex(-1);
}

}  // namespace tav::framework
