/*
 * Adds the shared criteria of a company's declaration month to a print window and hands their
 * values out in a fixed form. The shared rows are put ahead of the window's own before the base is
 * built, and the company list is filled once its control exists. Leaving the declaration month
 * fills the two invoice months, which can still be changed before the getters read them.
 */
#include "registers/windows/invoice_period_list.h"

#include "registers/invoice_use.h"
#include "registers/text_criterion.h"
#include "registers/windows/list_criteria.h"

namespace tav::registers::windows {

namespace {

framework::PrintDeclaration withPeriodCriteria(framework::PrintDeclaration d)
{
    framework::ControlTable rows = companyControls(0);
    rows.push_back({.kind = framework::ControlKind::opkey, .name = "kind", .label = "發票種類", .items = {"(1)三聯式", "(2)二聯式"},
                    .place = {.row = 1, .column = 0, .columnSpan = 3}});
    rows.push_back({.kind = framework::ControlKind::getkey, .name = "monthno", .label = "申報年月", .width = 10,
                    .leave = [](QWidget* c) {
                        // The declaration is made before the window exists, so the rule finds the
                        // window through the control's parent when it is called. With another
                        // parent it lets the control go.
                        auto* w = qobject_cast<InvoicePeriodList*>(c->parentWidget());
                        return !w || w->monthLeft();
                    },
                    .place = {.row = 2, .column = 0}});
    rows.push_back({.kind = framework::ControlKind::getkey, .name = "bmonth", .label = "發票月份始迄", .width = 10,
                    .place = {.row = 3, .column = 0}});
    rows.push_back({.kind = framework::ControlKind::getkey, .name = "emonth", .label = "~", .width = 10,
                    .place = {.row = 3, .column = 2}});
    // The shared criteria take rows 0 to 3. The window's own are renumbered from 4, one row each,
    // whatever row they declared: three of them land on rows 4, 5 and 6.
    int row = 4;
    for (framework::ControlDecl own : d.criteria) {
        own.place.row = row++;
        rows.push_back(std::move(own));
    }
    d.criteria = std::move(rows);
    return d;
}

}  // namespace

InvoicePeriodList::InvoicePeriodList(framework::PrintDeclaration declaration)
    : PrintWindow(withPeriodCriteria(std::move(declaration)))
{
    fillCompanyList(criteria());
}

bool InvoicePeriodList::monthLeft()
{
    QString first, last;
    // A known month overwrites both boxes, including what was typed there before.
    if (invoiceMonthsOf(criteria()->value(QStringLiteral("monthno")).toString(), titleno(), first, last)) {
        criteria()->setValue(QStringLiteral("bmonth"), first);
        criteria()->setValue(QStringLiteral("emonth"), last);
    }
    return true;
}

// Anything but 2, an unset choice included, counts as 1.
int InvoicePeriodList::kind() const { return criteria()->value(QStringLiteral("kind")).toInt() == 2 ? 2 : 1; }

QString InvoicePeriodList::titleno() const { return companyCode(criteria()); }

// Leading blanks stay, unlike in the two invoice months. A text over ten positions is cut; `11302`
// gains five blanks.
QString InvoicePeriodList::monthno() const { return padded(criteria()->value(QStringLiteral("monthno")).toString(), 10); }

QString InvoicePeriodList::firstMonth() const
{
    return padded(criteria()->value(QStringLiteral("bmonth")).toString().trimmed(), 10);
}

QString InvoicePeriodList::lastMonth() const
{
    return padded(criteria()->value(QStringLiteral("emonth")).toString().trimmed(), 10);
}

void InvoicePeriodList::putMonths(QVariantMap& variables) const
{
    variables.insert(QStringLiteral("lcMonthno"), monthno());
    variables.insert(QStringLiteral("lcBMonth"), firstMonth());
    variables.insert(QStringLiteral("lcEMonth"), lastMonth());
}

}  // namespace tav::registers::windows
