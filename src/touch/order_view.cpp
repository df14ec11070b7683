/*
 * Derives the figures shown for an open order from its lines, leaving out those marked deleted
 * through one shared filter. Nothing here changes a line, so the totals and the pieces go stale
 * until they are computed again after a touch has appended, marked or repriced lines.
 */
#include "touch/order_view.h"

#include "platform/store/round.h"

#include <algorithm>

namespace tav::touch {

// The pointers lead into `lines`, so an append or removal there can leave them dangling: use the
// result before the order changes.
std::vector<const OrderLine*> OrderView::live() const
{
    std::vector<const OrderLine*> out;
    for (const OrderLine& l : lines) {
        if (!l.deleted)
            out.push_back(&l);
    }
    return out;
}

double OrderView::maxLineNo() const
{
    double m = 0;
    for (const OrderLine* l : live())
        m = std::max(m, number(l->fields, "line_no"));
    return m;
}

void refreshTotals(const OrderView& order, OrderBoxes& boxes, int camodec, bool taxByLine)
{
    double amount = 0;
    double discount = 0;
    double taxable = 0;
    for (const OrderLine* l : order.live()) {
        const double a = store::round(number(l->fields, "tradeqty") * number(l->fields, "saleprice"), camodec);
        amount += a;
        if (text(l->fields, "okind") == QStringLiteral("折"))
            discount += a;
        const int taxmark = static_cast<int>(number(l->fields, "taxmark"));
        if (!taxByLine || (taxmark != 2 && taxmark != 3))
            taxable += a;
    }
    boxes.getkey6 = amount;
    boxes.stextbox4 = discount;
    // For another invoice kind the tax already in the box stays and still counts in the total. For
    // 三聯 with `taxByLine`, an ordinary line of 200 and an exempt one of 100 give a tax of 10 and a
    // total of 310.
    if (boxes.getkey11.trimmed() == QStringLiteral("三聯"))
        boxes.getkey7 = store::round(taxable * 0.05, camodec);
    boxes.stextbox3 = amount + boxes.getkey7;
}

double pieces(const OrderView& order)
{
    double sum = 0;
    for (const OrderLine* l : order.live()) {
        const QString kind = text(l->fields, "okind");
        const QString name = text(l->fields, "goodname2").trimmed();
        if (kind == QStringLiteral("折") || kind == QStringLiteral("刪") || name == QStringLiteral("服務費") ||
            name.startsWith(QLatin1Char('-')))
            continue;
        sum += store::round(number(l->fields, "tradeqty"), 0);
    }
    return store::round(sum, 0);
}

}  // namespace tav::touch
