#include "invoices/windows/code_lists.h"

#include "framework/bgetkey.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace tav::invoices::windows {

void showRowsInList(QComboBox* list, const QList<QStringList>& rows)
{
    int columns = 1;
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
        view->resizeColumnsToContents();
        view->setMinimumWidth(view->horizontalHeader()->length() + 4);
    }
    list->setCurrentIndex(-1);
}

framework::xbrowse::EditorFactory cellList(const QList<QStringList>& rows)
{
    return [rows](QWidget* parent) -> QWidget* {
        auto* list = new QComboBox(parent);
        list->setEditable(false);
        showRowsInList(list, rows);
        return list;
    };
}

framework::xbrowse::EditorFactory clerkCell()
{
    return [](QWidget* parent) -> QWidget* {
        auto* box = new framework::bgetkey(parent);
        box->pshowform = QStringLiteral("seekwaker");
        box->pshowselect = QStringLiteral("waker");
        box->pshoworder = QStringLiteral("wakern");
        box->pshowkey = QStringLiteral("wakerno");
        box->pexitcond = false;
        return box;
    };
}

}  // namespace tav::invoices::windows
