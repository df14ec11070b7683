#include "registers/windows/list_criteria.h"

#include "core/param_catalogue.h"
#include "framework/focus_controller.h"
#include "framework/print_window.h"
#include "invoices/range_rules.h"
#include "registers/text_criterion.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace tav::registers::windows {

namespace {

bool showCompanyName(QWidget* control)
{
    auto* window = qobject_cast<framework::PrintWindow*>(control->parentWidget());
    if (!window)
        return true;
    framework::ControlSet* set = window->criteria();
    QString busitypeno, name;
    invoices::findCompany(set->value(QStringLiteral("titleno")).toString(), busitypeno, &name);
    set->setValue(QStringLiteral("titlename"), name);
    return true;
}

}  // namespace

framework::ControlTable companyControls(int row)
{
    return {{.kind = framework::ControlKind::combo, .name = "titleno", .label = "公司代號", .leave = showCompanyName,
             .place = {.row = row, .column = 0}},
            {.kind = framework::ControlKind::stextbox, .name = "titlename", .width = 40, .place = {.row = row, .column = 2}}};
}

void fillCompanyList(framework::ControlSet* set)
{
    framework::focusController().join(set->entryWidget(QStringLiteral("titlename")), [](int) { return false; });
    auto* list = set->control<QComboBox>(QStringLiteral("titleno"));
    if (!list)
        return;
    const QList<QStringList> rows = invoices::companyRows();
    auto* model = new QStandardItemModel(0, 3, list);
    for (const QStringList& row : rows) {
        QList<QStandardItem*> cells;
        for (const QString& cell : row)
            cells << new QStandardItem(cell.trimmed());
        model->appendRow(cells);
    }
    list->setModel(model);
    auto* view = new QTableView(list);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setView(view);
    view->setColumnWidth(0, list->fontMetrics().horizontalAdvance(QLatin1Char('X')) * 10);
    view->setColumnWidth(1, list->fontMetrics().horizontalAdvance(QLatin1Char('X')) * 20);
    view->setColumnWidth(2, list->fontMetrics().horizontalAdvance(QLatin1Char('X')) * 2);
    view->setMinimumWidth(view->horizontalHeader()->length() + 4);
    list->setCurrentIndex(-1);   // empty at start
}

QString companyCode(const framework::ControlSet* set)
{
    return padded(set->value(QStringLiteral("titleno")).toString().trimmed(), 10);
}

void putDecimals(QVariantMap& variables)
{
    variables.insert(QStringLiteral("cQtydec"), core::mark(core::param::mark201_qtydec));
    variables.insert(QStringLiteral("cPridec"), core::mark(core::param::mark202_pricedec));
    variables.insert(QStringLiteral("cAmodec"), core::mark(core::param::mark203_amtdec));
}

}  // namespace tav::registers::windows
