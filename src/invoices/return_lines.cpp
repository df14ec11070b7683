/*
 * Recalculates a return line after one of its cells was left. The amount is settled first because
 * the tax is derived from it, and the tax of a line that is not taxable is cleared last. The line
 * comes in by value and goes back as the result, so the caller must store it.
 */
#include "invoices/return_lines.h"

#include "platform/store/round.h"

namespace tav::invoices {

double returnLineTax(double amount, const Decimals& d) { return fivePercentTax(store::round(amount, d.amount)); }

ReturnLine afterReturnCell(ReturnSide side, ReturnCell cell, ReturnLine l, int recptype, const Decimals& d)
{
    const bool taxable = l.taxmark == Taxable;
    const bool figure = cell == ReturnCell::Quantity || cell == ReturnCell::Price;
    if (side == ReturnSide::Sales) {
        if (figure && l.amount == 0)
            l.amount = lineAmount(l.tradeqty, l.saleprice, d);
        if (taxable && (figure || cell == ReturnCell::Amount))
            l.tax = recptype == TwoCopy ? 0 : returnLineTax(l.amount, d);
        if (taxable && cell == ReturnCell::TaxType && l.tax == 0)
            l.tax = returnLineTax(l.amount, d);
    } else {
        l.amount = figure ? lineAmount(l.tradeqty, l.saleprice, d) : store::round(l.amount, d.amount);
        // Only the tax cell keeps what was typed; each other cell derives the tax anew.
        if (cell == ReturnCell::Tax)
            l.tax = store::round(l.tax, 0);
        else
            l.tax = taxable && recptype != TwoCopy ? returnLineTax(l.amount, d) : 0;
    }
    if (!taxable && cell != ReturnCell::Tax)
        l.tax = 0;
    return l;
}

}  // namespace tav::invoices
