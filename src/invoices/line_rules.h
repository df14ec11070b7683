#pragma once
// The amounts and taxes of the invoice documents' lines and headers: one line formula, one
// 5% tax, one rule of which copy and tax types carry tax. Every document uses these; what
// differs between documents is only which recompute path a control runs.

#include <QString>

namespace tav::invoices {

// Copy types of an invoice (`recptype`) and tax types (`taxmark`) of a document or a line.
enum CopyType { ThreeCopy = 1, TwoCopy = 2, RegisterThreeCopy = 3 };
enum TaxType { Taxable = 1, ZeroRate = 2, Exempt = 3 };

// The decimals of quantities, unit prices and amounts.
struct Decimals {
    int qty = 0;
    int price = 2;
    int amount = 0;
    // Parameters 201, 202 and 203 (a position that is no digit counts as 0).
    static Decimals fromParameters();
};

// The input masks of the three figures: quantities 13 positions, prices and amounts 14.
struct Masks {
    QString qty;
    QString price;
    QString amount;
    static Masks of(const Decimals& d);
};

// The line amount: the quantity rounded to its decimals times the unit price rounded to
// its decimals, the product rounded to the amount decimals (3 x 33.336 at 0/2/0 is 100).
double lineAmount(double qty, double price, const Decimals& d);

// The 5% tax of an amount, rounded to whole units half away from zero (1010 gives 51).
double fivePercentTax(double amount);

// Whether a document (or line) of these types has tax added to its amount: not a two-copy
// invoice (its prices include the tax), not zero rate, not exempt.
bool carriesTax(int copyType, int taxType);

// The tax of `amount` on a document of these types: 0 when it carries none, else 5%.
double taxOf(double amount, int copyType, int taxType);

// Whether "計算" asks "Y是否為三聯式非營業人發票?": a document that carries tax and whose tax
// box shows 0.
bool asksNonBusinessQuestion(int copyType, int taxType, double shownTax);

// A goods line's amount after its quantity or price changed: kept when it is not 0 (typed
// or computed before), else the line formula.
double keptOrComputedAmount(double current, double qty, double price, const Decimals& d);

// A header's three figures.
struct HeaderFigures {
    double amount = 0;
    double tax = 0;
    double tamount = 0;
};

// The figures of `amount` by the tax rule of the document's types.
HeaderFigures figuresOf(double amount, int copyType, int taxType);

}  // namespace tav::invoices
