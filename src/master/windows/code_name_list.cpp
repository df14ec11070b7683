/*
 * Fills a drop-down from a code table and looks up the name of a single code. fillCodeNameList
 * reads the table once into a two-column model owned by the control, so later changes to the table
 * show only after another fill. codeName asks the database at each call and does not depend on
 * that model.
 */
#include "master/windows/code_name_list.h"

#include "framework/rules/fixed_width.h"
#include "platform/store/database.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

namespace tav::master::windows {

void fillCodeNameList(QComboBox* list, const CodeTable& t)
{
    auto* model = new QStandardItemModel(0, 2, list);
    QSqlQuery& q = store::connection().prepared(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(t.code, t.name, t.table));
    if (q.exec())
        while (q.next())
            model->appendRow({new QStandardItem(framework::rightTrimmed(q.value(0).toString())),
                              new QStandardItem(framework::rightTrimmed(q.value(1).toString()))});
    // prepared returns a reference to a query kept elsewhere, so its result is released here, also
    // when exec failed.
    q.finish();

    auto* view = new QTableView(list);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    list->setModel(model);
    list->setView(view);
    list->setModelColumn(0);
    // Done only after setModel and setView, since the widths are measured from the rows; the popup
    // is then at least as wide as both columns together.
    view->resizeColumnsToContents();
    view->setMinimumWidth(view->horizontalHeader()->length() + 4);

    // Editable only so that a stored code missing from the table is shown and kept; the
    // user chooses from the list and types nothing.
    list->setEditable(true);
    list->lineEdit()->setReadOnly(true);
    list->setInsertPolicy(QComboBox::NoInsert);
}

QString codeName(const CodeTable& t, const QString& code)
{
    const QVariant v = store::connection().scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(t.name, t.table, t.code),
        {QStringLiteral("") + code});
    return v.isValid() && !v.isNull() ? framework::rightTrimmed(v.toString()) : QString();
}

}  // namespace tav::master::windows
