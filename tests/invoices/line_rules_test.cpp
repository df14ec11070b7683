// The line formula, the 5% tax and which documents carry tax, as tables of cases.

#include "invoices/line_rules.h"

#include "../core/set_mark.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::invoices;

namespace {

// Quantity and price are rounded to their own decimals, multiplied, and the product is rounded
// again; tax and header totals follow from the amount, and halves go away from zero throughout.
// Most cases pass the decimals in directly and need no data. The last test reads them from stored
// parameters, so it needs a site, and derives the input masks from them.
TEST(LineRules, LineAmountRoundsEachFactorThenTheProduct)
{
    struct Case {
        double qty, price;
        Decimals d;
        double amount;
    };
    // Rounding the product alone would give 25 for 2.5 x 10 instead of 30. The double nearest
    // 1.005 lies slightly below it, so rounding its binary value would give 1.00 and an amount of
    // 100, not 101.
    const Case cases[] = {
        {3, 33.336, {0, 2, 0}, 100},        // 3 x 33.34 = 100.02 -> 100
        {3, 33.336, {0, 2, 2}, 100.02},
        {3, 33.336, {0, 3, 2}, 100.01},     // 3 x 33.336 = 100.008
        {2.5, 10, {0, 2, 0}, 30},           // 3 x 10: the quantity to whole units, half away
        {2.55, 1, {1, 0, 1}, 2.6},
        {1.005, 100, {2, 0, 2}, 101},       // 1.005 -> 1.01 as the figure reads
        {-2.5, 3, {0, 0, 0}, -9},           // -3 x 3
        {0.3333, 3, {4, 4, 4}, 0.9999},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lineAmount(c.qty, c.price, c.d), c.amount) << c.qty << " x " << c.price;
}

TEST(LineRules, FivePercentTaxGoesHalfAwayFromZero)
{
    // 1010 gives 50.5 and so 51, while 1009 gives 50.45 and so 50. 250 gives 12.5, which must
    // become 13; rounding halves to even would make it 12.
    const std::pair<double, double> cases[] = {{1010, 51}, {1009, 50}, {250, 13}, {10, 1}, {9, 0}, {-1010, -51}, {0, 0}};
    for (const auto& [amount, tax] : cases)
        EXPECT_DOUBLE_EQ(fivePercentTax(amount), tax) << amount;
}

TEST(LineRules, OnlyTaxableDocumentsBesidesTwoCopyCarryTaxAndAskTheQuestion)
{
    struct Case {
        int copy, taxType;
        double tax;     // of 1010
        bool asksAtZero;
    };
    const Case cases[] = {
        {ThreeCopy, Taxable, 51, true},          {RegisterThreeCopy, Taxable, 51, true},
        {TwoCopy, Taxable, 0, false},            {ThreeCopy, ZeroRate, 0, false},
        {ThreeCopy, Exempt, 0, false},           {TwoCopy, ZeroRate, 0, false},
        {RegisterThreeCopy, Exempt, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(taxOf(1010, c.copy, c.taxType), c.tax) << c.copy << "/" << c.taxType;
        const HeaderFigures f = figuresOf(1010, c.copy, c.taxType);
        EXPECT_DOUBLE_EQ(f.tamount, 1010 + c.tax);
        // The question belongs to a document that should carry tax but shows none. With a tax of
        // 51 it is not asked, whatever the kind of document.
        EXPECT_EQ(asksNonBusinessQuestion(c.copy, c.taxType, 0), c.asksAtZero);
        EXPECT_FALSE(asksNonBusinessQuestion(c.copy, c.taxType, 51));
    }
}

TEST(LineRules, TypedGoodsAmountSurvivesQuantityChanges)
{
    const Decimals d{0, 2, 0};
    // An amount of 0 means none was typed, so it is computed: 3 x 33.34 is 100.02, rounded to 100.
    // The typed 95 stays, although 4 x 33.34 would come to 133.
    EXPECT_DOUBLE_EQ(keptOrComputedAmount(0, 3, 33.336, d), 100);
    EXPECT_DOUBLE_EQ(keptOrComputedAmount(95, 4, 33.336, d), 95);
}

TEST(LineRules, DecimalsAndMasksComeFromParameters201To203)
{
    test::TempSite site;
    struct Case {
        QString marks;
        Decimals d;
        Masks m;
    };
    // The three marks are the decimals of quantity, price and amount in turn, and a blank counts
    // as 0. A mask keeps its full width, 13 characters for quantity and 14 for the others, so the
    // point and decimals take the place of whole digits.
    const Case cases[] = {
        {QStringLiteral("020"), {0, 2, 0}, {QStringLiteral("9999999999999"), QStringLiteral("99999999999.99"), QStringLiteral("99999999999999")}},
        {QStringLiteral("234"), {2, 3, 4}, {QStringLiteral("9999999999.99"), QStringLiteral("9999999999.999"), QStringLiteral("999999999.9999")}},
        {QStringLiteral("   "), {0, 0, 0}, {QStringLiteral("9999999999999"), QStringLiteral("99999999999999"), QStringLiteral("99999999999999")}},
    };
    for (const Case& c : cases) {
        test::setMark(201, c.marks);
        const Decimals d = Decimals::fromParameters();
        EXPECT_EQ(std::tie(d.qty, d.price, d.amount), std::tie(c.d.qty, c.d.price, c.d.amount)) << c.marks.toStdString();
        const Masks m = Masks::of(d);
        EXPECT_EQ(m.qty, c.m.qty);
        EXPECT_EQ(m.price, c.m.price);
        EXPECT_EQ(m.amount, c.m.amount);
    }
}

}  // namespace
