// The closing test of the registers and the figures a line is given.

#include "registers/closing.h"
#include "registers/line_figures.h"

#include <gtest/gtest.h>

using namespace tav::registers;

// Runs the month-closing checks and the line figure helpers over small tables of literal inputs
// and expected results. Each test calls the functions directly on its own data, so no state passes
// between tests and their order does not matter. Results are compared exactly as whole amounts, so
// a change in rounding shows up as a failure.
TEST(ClosingTest, PeriodsUpToTheClosingMonthAreClosed)
{
    const QDate closing(2026, 3, 31);   // ROC 115/03/31
    struct Case {
        const char* monthno;
        QChar style;
        bool closed;
    };
    // Months must be compared by value: as text "9912" sorts after "11503", yet ROC 99/12 lies
    // years before the closing. Style '2' takes both 202603 and 11503, and a blank month counts as
    // open.
    const Case cases[] = {
        {"11503", '0', true},  {"11412", '0', true},   {"9912", '0', true},   {"11504", '0', false},
        {"10001", '0', true},  {" 11503 ", '0', true}, {"", '0', false},      {"202603", '2', true},
        {"202604", '2', false}, {"202512", '1', true}, {"11503", '2', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isClosedPeriod(closing, QString::fromLatin1(c.monthno), c.style), c.closed) << c.monthno << " " << char(c.style.unicode());
    EXPECT_FALSE(isClosedPeriod(QDate(), QStringLiteral("9912"), QLatin1Char('0')));
    EXPECT_EQ(closingPeriod(closing, QLatin1Char('0')), QStringLiteral("11503"));
    EXPECT_EQ(closingPeriod(QDate(2010, 12, 1), QLatin1Char('0')), QStringLiteral("9912"));
}

TEST(LineFiguresTest, DefaultTaxFollowsFormatAndConversionBoxes)
{
    EXPECT_EQ(defaultOutputTax("31", 600, false, false), 30);
    // With the first box set and the second clear, format 31 drops to 0, while formats 33 to 36
    // keep their 30.
    EXPECT_EQ(defaultOutputTax("31", 600, true, false), 0);
    EXPECT_EQ(defaultOutputTax("31", 600, true, true), 30);
    EXPECT_EQ(defaultOutputTax("32", 600, false, false), 0);
    for (const char* f : {"33", "34", "35", "36"})
        EXPECT_EQ(defaultOutputTax(f, 600, true, false), 30) << f;
    for (const char* f : {"37", "38", "", "99"})
        EXPECT_EQ(defaultOutputTax(f, 600, false, false), 0) << f;
    EXPECT_EQ(defaultInputTax("21", 1234), 62);
    EXPECT_EQ(defaultInputTax("22", 1234), 0);
    EXPECT_EQ(defaultInputTax("27", 1234), 0);
}

TEST(LineFiguresTest, TaxIncludedSplitAlwaysAddsUpToTheTotal)
{
    // 1000 / 1.05 is 952.38, so the amount becomes 952 and the tax is the remaining 48.
    const double cases[][3] = {{1000, 952, 48}, {10, 10, 0}, {1050, 1000, 50}, {21, 20, 1}, {0, 0, 0}, {-1000, -952, -48}};
    for (const auto& c : cases) {
        const Split s = splitTaxIncluded(c[0]);
        EXPECT_EQ(s.amount, c[1]) << c[0];
        EXPECT_EQ(s.tax, c[2]) << c[0];
        EXPECT_EQ(s.amount + s.tax, c[0]);
    }
}

TEST(LineFiguresTest, TaxMergeTakesOnlyFormat31WithoutBuyer)
{
    // Line d has no buyer either, but with no tax to move it is not counted, so the result is 1.
    MergeLine a{"31", "", 600, 30}, b{"31", "12345676", 600, 30}, c{"32", "", 600, 30}, d{"31", "", 600, 0};
    QList<MergeLine*> lines{&a, &b, &c, &d};
    EXPECT_EQ(mergeTaxIntoAmount(lines), 1);
    EXPECT_EQ(a.amount, 630);
    EXPECT_EQ(a.tax, 0);
    EXPECT_EQ(b.amount, 600);
    EXPECT_EQ(c.tax, 30);
}
