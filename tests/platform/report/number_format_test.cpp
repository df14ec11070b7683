/*
 * Table-driven checks of three text conversions: doubles to fixed decimals, report values to
 * display patterns, and page-scope strings to page ranges. The larger tests walk a local array of
 * cases, so a new rule is one more row, and the streamed input tells which row failed.
 */
#include "platform/report/number_format.h"
#include "platform/report/page_range.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tav::report;

TEST(NumberFormat, RoundsHalfAwayFromZeroOnTheDecimalText)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 1.005 is stored as slightly less than 1.005, so rounding the binary value to two places
    // would give 1.00; rounding its decimal text gives 1.01. A result that rounds to zero loses
    // its sign: -0.004 becomes 0.00.
    const Case cases[] = {
        {1.005, 2, "1.01"},   {0.285, 2, "0.29"},   {8.325, 2, "8.33"},      {-2.675, 2, "-2.68"},
        {1010 * 0.05, 0, "51"}, {1050 / 1.05, 0, "1000"}, {2.5, 0, "3"},    {-2.5, 0, "-3"},
        {-0.004, 2, "0.00"},  {999.995, 2, "1000.00"}, {0.0, 0, "0"},       {123456789012.5, 0, "123456789013"},
        {0.000001234, 8, "0.00000123"}, {7, 3, "7.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
}

TEST(NumberFormat, DisplayPatterns)
{
    struct Case {
        QVariant value;
        const char* pattern;
        bool blankWhenZero;
        const char* text;
    };
    // There are as many asterisks as the pattern has characters: 12345678 does not fit 999,999 and
    // gives seven. Rounding comes before the zero test, so 0.004 under 999.99 goes blank.
    const Case cases[] = {
        {1234567.0, "999,999,999", false, "1,234,567"},
        {-1234.5, "999,999.99", false, "-1,234.50"},
        {1234.5, "9999", false, "1235"},
        {12345678.0, "999,999", false, "*******"},      // too wide: never cut
        {-999.0, "999", false, "***"},                  // the sign needs a place too
        {0.0, "999,999", true, ""},
        {0.004, "999.99", true, ""},                    // zero as printed
        {0.0, "999,999", false, "0"},
        {1500.0, "NT$999,999元", false, "NT$1,500元"},
        {1234.5, "", false, "1234.5"},
        {QDate(2024, 3, 5), "yyyy/MM/dd", false, "2024/03/05"},
        {QDate(), "yyyy/MM/dd", false, ""},
        {QStringLiteral("2024-03-05"), "yyyy.MM.dd", false, "2024.03.05"},   // a date from a script
        {QStringLiteral("統一超商"), "", false, "統一超商"},
        {QVariant(), "999", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, {QString::fromUtf8(c.pattern), c.blankWhenZero, "yyyy/MM/dd"}),
                  QString::fromUtf8(c.text))
            << c.value.toString().toStdString() << " " << c.pattern;
    // An empty pattern leaves a date to the third option, the default date format.
    EXPECT_EQ(formatValue(QDate(2024, 3, 5), {"", false, "dd-MM-yyyy"}), "05-03-2024");
    EXPECT_EQ(patternDecimals("999,999.99"), 2);
    EXPECT_EQ(patternDecimals("yyyy/MM/dd"), -1);
}

TEST(PageRange, ScopeTexts)
{
    struct Case {
        const char* scope;
        int first, last;
    };
    // A blank scope or ALL gives 0 and 0, the mark for the whole report. A scope with a dash gives
    // real pages: a 0 start becomes 1, a 0 or absent end takes the start, and reversed ends are
    // swapped. 5-0 must become 5 to 5, because a PageRange of 5 and 0 would mean all pages.
    const Case cases[] = {
        {"", 0, 0},        {"ALL", 0, 0},     {"   ", 0, 0},     {"5-9", 5, 9},       {"0-0", 1, 1},
        {"9-3", 3, 9},     {"5-0", 5, 5},     {"0-7", 1, 7},     {"-", 1, 1},         {"  2-  4", 2, 4},
        {"    1-100", 1, 100}, {"3x-8y", 3, 8}, {"7-", 7, 7},
    };
    for (const Case& c : cases) {
        const PageRange r = pageRangeFromScope(QString::fromLatin1(c.scope));
        EXPECT_EQ(r.first, c.first) << c.scope;
        EXPECT_EQ(r.last, c.last) << c.scope;
    }
    EXPECT_TRUE(PageRange{}.contains(42));
    EXPECT_TRUE((PageRange{5, 0}).all());   // 0 in either end: all pages, as the runner has it
    EXPECT_FALSE((PageRange{2, 3}).contains(4));
}
