// The invoice total in the eight boxes of capital numerals, and the totals that do not fit.

#include "invoices/print_numerals.h"

#include <gtest/gtest.h>

using namespace tav;

TEST(PrintNumerals, TheTotalInItsBoxesAndTheTotalsRefused)
{
    struct Case {
        double total;
        const char* boxes;      // the eight numerals run together
        const char* refusal;
    } cases[] = {
        {1234567, "零壹貳參肆伍陸柒", ""},
        {12.5, "零零零零零零壹參", ""},
        {12.49, "零零零零零零壹貳", ""},
        {0, "零零零零零零零零", ""},
        {98765432, "玖捌柒陸伍肆參貳", ""},
        {99999999.4, "玖玖玖玖玖玖玖玖", ""},
        {99999999.5, "", "W(發票總計)金額超過八位數，無法列印發票"},
        {100000000, "", "W(發票總計)金額超過八位數，無法列印發票"},
        {123456789, "", "W(發票總計)金額超過八位數，無法列印發票"},
        {-1, "", "W(發票總計)金額為負數，無法列印發票"},
        {-0.5, "", "W(發票總計)金額為負數，無法列印發票"},
    };
    for (const Case& c : cases) {
        const invoices::TotalNumerals n = invoices::totalNumerals(c.total);
        EXPECT_EQ(n.boxes.join(QString()), QString::fromUtf8(c.boxes)) << c.total;
        EXPECT_EQ(n.refusal, QString::fromUtf8(c.refusal)) << c.total;
        EXPECT_EQ(n.boxes.size(), n.ok() ? 8 : 0);
    }
}
