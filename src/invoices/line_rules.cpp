/*
 * Holds the arithmetic shared by the invoice documents: decimals from the parameters, input masks
 * built from them, line amounts and the 5% tax. carriesTax() is the one place that decides on tax,
 * and the tax, question and header functions all go through it.
 */
#include "invoices/line_rules.h"

#include "core/param_catalogue.h"
#include "platform/store/round.h"

namespace tav::invoices {

namespace {

// A negative answer from markNumber() becomes 0 decimals.
int digitOf(const core::Param& p)
{
    const int n = core::markNumber(p);
    return n < 0 ? 0 : n;
}

// (width - d - 1) nines, a point and d nines; width nines without decimals.
QString mask(int width, int decimals)
{
    if (decimals <= 0)
        return QString(width, QLatin1Char('9'));
    // Width 14 with 2 decimals gives 11 nines, a point and 2 nines. The width must exceed the
    // decimals.
    return QString(width - decimals - 1, QLatin1Char('9')) + QLatin1Char('.') + QString(decimals, QLatin1Char('9'));
}

}  // namespace

Decimals Decimals::fromParameters()
{
    return {digitOf(core::param::mark201_qtydec), digitOf(core::param::mark202_pricedec),
            digitOf(core::param::mark203_amtdec)};
}

Masks Masks::of(const Decimals& d) { return {mask(13, d.qty), mask(14, d.price), mask(14, d.amount)}; }

double lineAmount(double qty, double price, const Decimals& d)
{
    // Both factors are rounded before multiplying: 2.4 at price 10 with 0 quantity decimals gives
    // 20, not 24.
    return store::round(store::round(qty, d.qty) * store::round(price, d.price), d.amount);
}

double fivePercentTax(double amount) { return store::round(amount * 0.05, 0); }

bool carriesTax(int copyType, int taxType)
{
    return copyType != TwoCopy && taxType != ZeroRate && taxType != Exempt;
}

double taxOf(double amount, int copyType, int taxType)
{
    return carriesTax(copyType, taxType) ? fivePercentTax(amount) : 0.0;
}

bool asksNonBusinessQuestion(int copyType, int taxType, double shownTax)
{
    return carriesTax(copyType, taxType) && shownTax == 0.0;
}

double keptOrComputedAmount(double current, double qty, double price, const Decimals& d)
{
    return current != 0.0 ? current : lineAmount(qty, price, d);
}

// Taxable 1000 gives 1000, 50 and 1050 on a three-copy invoice, but 1000, 0 and 1000 on a two-copy
// one.
HeaderFigures figuresOf(double amount, int copyType, int taxType)
{
    const double tax = taxOf(amount, copyType, taxType);
    return {amount, tax, amount + tax};
}

}  // namespace tav::invoices
