// The line rules of the return documents, both sides, as a table of cells left: the sales
// side filling an amount only while it is 0 and taxing taxable lines only, the purchase
// side recomputing by its one rule, and zero-rate or exempt lines carrying no tax.

#include "invoices/return_lines.h"

#include <gtest/gtest.h>

using namespace tav::invoices;

TEST(ReturnLines, CellsLeftOnBothSides)
{
    const Decimals d{0, 2, 0};
    struct Case {
        const char* what;
        ReturnSide side;
        ReturnCell cell;
        ReturnLine before;
        int recptype;
        double amount, tax;
    } cases[] = {
        // Sales: the amount is filled only while it is 0; a taxable line's tax follows.
        {"sales qty fills a 0 amount", ReturnSide::Sales, ReturnCell::Quantity, {3, 33.336, 0, 1, 0}, 1, 100, 5},
        {"sales qty keeps an amount", ReturnSide::Sales, ReturnCell::Quantity, {4, 33.336, 100, 1, 5}, 1, 100, 5},
        {"sales price on two-copy", ReturnSide::Sales, ReturnCell::Price, {3, 33.336, 100, 1, 5}, 2, 100, 0},
        {"sales amount three-copy", ReturnSide::Sales, ReturnCell::Amount, {1, 1, 1010, 1, 0}, 3, 1010, 51},
        {"sales amount 1009", ReturnSide::Sales, ReturnCell::Amount, {1, 1, 1009, 1, 0}, 1, 1009, 50},
        {"sales tax type 1 fills 5% on two-copy", ReturnSide::Sales, ReturnCell::TaxType, {1, 1, 200, 1, 0}, 2, 200, 10},
        {"sales tax type 1 keeps a tax", ReturnSide::Sales, ReturnCell::TaxType, {1, 1, 200, 1, 7}, 1, 200, 7},
        {"sales zero rate carries no tax", ReturnSide::Sales, ReturnCell::TaxType, {1, 1, 200, 2, 10}, 1, 200, 0},
        {"sales exempt carries no tax", ReturnSide::Sales, ReturnCell::Quantity, {2, 100, 200, 3, 10}, 1, 200, 0},
        {"sales tax cell changes nothing", ReturnSide::Sales, ReturnCell::Tax, {1, 1, 200, 1, 12.4}, 1, 200, 12.4},
        // Purchase: the amount always by the formula, the tax by the rule.
        {"purchase qty recomputes", ReturnSide::Purchase, ReturnCell::Quantity, {4, 33.336, 100, 1, 5}, 1, 133, 7},
        {"purchase price two-copy", ReturnSide::Purchase, ReturnCell::Price, {3, 33.336, 0, 1, 5}, 2, 100, 0},
        {"purchase amount rounded", ReturnSide::Purchase, ReturnCell::Amount, {1, 1, 249.5, 1, 0}, 1, 250, 13},
        {"purchase tax type 2", ReturnSide::Purchase, ReturnCell::TaxType, {1, 1, 250, 2, 13}, 1, 250, 0},
        {"purchase tax type 1 again", ReturnSide::Purchase, ReturnCell::TaxType, {1, 1, 250, 1, 0}, 3, 250, 13},
        {"purchase tax type 1 two-copy", ReturnSide::Purchase, ReturnCell::TaxType, {1, 1, 250, 1, 13}, 2, 250, 0},
        {"purchase tax rounded", ReturnSide::Purchase, ReturnCell::Tax, {1, 1, 250.4, 1, 12.5}, 1, 250, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReturnLine after = afterReturnCell(c.side, c.cell, c.before, c.recptype, d);
        EXPECT_EQ(after.amount, c.amount);
        EXPECT_EQ(after.tax, c.tax);
        EXPECT_EQ(after.taxmark, c.before.taxmark);
    }
}
