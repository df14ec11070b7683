#pragma once
// The host's open order as a goods touch writes it: the header's line and batch counters and
// the order lines (`opitem_v`), each with its deleted mark. The host saves them; a touch only
// appends, marks and reprices lines here.

#include "touch/ordering_source.h"

#include <vector>

namespace tav::touch {

struct OrderLine {
    Row fields;            // the fields of `opitem`
    bool deleted = false;
};

struct OrderView {
    double imaxno = 0;     // the header's counters
    double bmaxno = 0;
    std::vector<OrderLine> lines;
    int current = -1;      // the current line

    // The lines not marked deleted.
    std::vector<const OrderLine*> live() const;
    // The highest line number of the lines not marked deleted: a withdrawn line's number is
    // given again.
    double maxLineNo() const;
};

// The boxes of the ordering window that a touch rewrites.
struct OrderBoxes {
    QString stextbox1;      // the goods name
    QString stextbox10;     // the quantity, 1
    int stextbox8 = 0;      // the number of lines
    double stextbox5 = 0;   // the pieces
    double getkey6 = 0;     // the order amount
    double stextbox4 = 0;   // the discount lines' amount
    double getkey7 = 0;     // the tax
    QString getkey11;       // the invoice kind ("三聯": the tax is 5% of the amount)
    double stextbox3 = 0;   // the total with tax
};

// The totals of the order (the amount, the discount lines, the tax and the total) and its
// pieces: whole quantities over the goods lines, leaving out discount and cancelled lines,
// the service charge and the component lines. With `taxByLine` the tax is on the amount of
// the taxable lines only: a line whose `taxmark` is 2 (zero rate) or 3 (exempt) pays none.
void refreshTotals(const OrderView& order, OrderBoxes& boxes, int camodec, bool taxByLine = false);
double pieces(const OrderView& order);

}  // namespace tav::touch
