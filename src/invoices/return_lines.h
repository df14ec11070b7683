#pragma once
// The line rules of the return and allowance documents of both sides: what a line's
// amount and tax become when one of its figure cells is left. The sales side fills an
// amount only while it is 0 and recomputes the tax of taxable lines only; the purchase side
// recomputes the amount and gives every line its tax by one rule. On both sides a line turned
// zero rate or exempt carries no tax.

#include "invoices/line_rules.h"
#include "invoices/return_numbering.h"

#include <vector>

namespace tav::invoices {

// The figure cells of a return line.
enum class ReturnCell { Quantity, Price, Amount, TaxType, Tax };

struct ReturnLine {
    double tradeqty = 0;
    double saleprice = 0;
    double amount = 0;
    int taxmark = Taxable;
    double tax = 0;
};

// The line after `cell` was left, on a document of copy type `recptype`.
//
// Sales side:
//   quantity, price: the amount takes the line formula only while it is 0; a taxable line's
//                    tax is 0 on a two-copy document and 5% of the amount otherwise;
//   amount:          a taxable line's tax by the same rule;
//   tax type:        a taxable line whose tax is 0 gets 5% of the amount, whatever the copy
//                    type (a tax already there stays);
//   tax:             nothing.
// Purchase side:
//   quantity, price: the amount by the line formula, always; the tax by the rule;
//   amount, tax type: the amount rounded to its decimals; the tax by the rule;
//   tax:             the amount rounded to its decimals, the tax to whole units.
//   The rule: a taxable line 0 on a two-copy document and 5% otherwise.
// Both sides: a zero-rate or exempt line's tax is 0 on every path but the tax cell's own
// (a tax typed there stays, rounded on the purchase side).
ReturnLine afterReturnCell(ReturnSide side, ReturnCell cell, ReturnLine line, int recptype, const Decimals& d);

// The 5% tax of an amount as the return documents take it: the amount rounded to its
// decimals first.
double returnLineTax(double amount, const Decimals& d);

}  // namespace tav::invoices
