/*
 * Builds the company criterion of a print window: companyControls declares a combo and a name box,
 * and fillCompanyList, called once those controls exist, loads the rows and keeps the name box
 * from taking focus. When the combo is left, its code is looked up and the name written beside it.
 * companyCode reads the same combo back as a fixed-width key. putDecimals touches no control and
 * reads three parameters afresh at each call.
 */
#include "registers/windows/list_criteria.h"

#include "core/param_catalogue.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/row_list.h"
#include "framework/patterns/print_window.h"
#include "invoices/range_rules.h"
#include "registers/text_criterion.h"

#include <QComboBox>

namespace tav::registers::windows {

namespace {

bool showCompanyName(QWidget* control)
{
    // The window is found through the control's parent; under another kind of parent the lookup is
    // skipped. Both paths return true, so an unknown code gives the same answer as a known one.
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
    QList<QStringList> rows = invoices::companyRows();
    // Both loops run over references, so that the trim changes the rows handed to the list below.
    for (QStringList& row : rows)
        for (QString& cell : row)
            cell = cell.trimmed();
    framework::showRowsInList(list, rows, {10, 20, 2});
}

QString companyCode(const framework::ControlSet* set)
{
    // Trimming before filling gives one form of the key: "A01" and " A01 " both become "A01" and
    // seven blanks.
    return padded(set->value(QStringLiteral("titleno")).toString().trimmed(), 10);
}

void putDecimals(QVariantMap& variables)
{
    variables.insert(QStringLiteral("cQtydec"), core::mark(core::param::mark201_qtydec));
    variables.insert(QStringLiteral("cPridec"), core::mark(core::param::mark202_pricedec));
    variables.insert(QStringLiteral("cAmodec"), core::mark(core::param::mark203_amtdec));
}

}  // namespace tav::registers::windows
