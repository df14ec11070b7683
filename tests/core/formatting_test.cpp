/*
 * Pins down how numbers are rounded and turned into text: input masks, comma patterns, numbers
 * laid out in a width, and amounts in Chinese words. Each test compares fixed inputs with exact
 * results, and the tests share no state, so their order does not matter.
 */
#include "core/capprice.h"
#include "core/formatting.h"
#include "platform/store/round.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// The binary value of 1.005 lies slightly below the written one, so scaling by 100 gives
// 100.49999999999999 and plain rounding would end at 1.00. Judged on fifteen digits it is a half
// again and gives 1.01.
TEST(Rounding, FormattingRoundsHalvesAwayFromZeroOnFifteenDigits)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {1.005, 2, 1.01},   {0.285, 2, 0.29},    {8.325, 2, 8.33}, {-2.675, 2, -2.68},
        {1010 * 0.05, 0, 51}, {1050 / 1.05, 0, 1000}, {0.5, 0, 1},   {-0.5, 0, -1},
        {0.49, 0, 0},       {999.995, 2, 1000}, 
        {0.004, 2, 0},      {123456789.125, 2, 123456789.13},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(store::round(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(Formatting, InputMasks)
{
    // The width counts the whole mask: ten digits, the point and two decimals make 13.
    EXPECT_EQ(core::getimk(13, S("2")), S("9999999999.99"));
    EXPECT_EQ(core::getimk(5, S("0")), S("99999"));
    // A blank number of decimals counts as none, like "0".
    EXPECT_EQ(core::getimk(5, S(" ")), S("99999"));
    EXPECT_EQ(core::getimk(5, S("2")), S("99.99"));
}

TEST(Formatting, CommaPatterns)
{
    EXPECT_EQ(core::getpiccomma(10, 2), S("999,999.99"));
    // The width is not the length of the pattern: 11 with two decimals gives twelve characters.
    EXPECT_EQ(core::getpiccomma(11, 2), S("9,999,999.99"));
    EXPECT_EQ(core::getpiccomma(4, 0), S("9,999"));
    EXPECT_EQ(core::getpiccomma(3, 0), S("999"));
}

// Rounding comes before the layout: -0.004 becomes zero and loses its sign, and 999.995 becomes
// 1000 and so gains a comma.
TEST(Formatting, NumbersWithCommas)
{
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {7654321.987, 12, 2, "  7,654,321.99"},
        {-0.004, 8, 2, "     0.00"},
        {-1234.5, 10, 2, "   -1,234.50"},
        {1234567, 10, 0, "   1,234,567"},
        {999.995, 8, 2, " 1,000.00"},
        {0, 5, 0, "     0"},
        // Too wide for two decimals: fewer decimals, as the platform's STR() gives them.
        {123456.78, 8, 2, "123,456.8"},
        // Too wide for any decimal: the whole number without commas.
        {12345678.9, 8, 2, " 12345679"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::getcomma(c.value, c.width, c.decimals), S(c.text)) << c.value;
}

// Cheque style: zeros between written digits read as one 零, zeros ending a group before its
// unit not at all; ten digits and more cannot be written in the nine places and are refused.
TEST(Capprice, AmountsInWords)
{
    // Amounts are taken to whole numbers first: 0.4 leaves nothing to write, 1234.5 reads as 1235,
    // and 999999999.5 grows to ten digits and is refused.
    struct Case {
        double amount;
        const char* text;  // nullptr: refused
    } cases[] = {
        {0, ""},
        {0.4, ""},
        {1, "壹圓整"},
        {10, "壹拾圓整"},
        {101, "壹佰零壹圓整"},
        {1000, "壹仟圓整"},
        {1005, "壹仟零伍圓整"},
        {10100, "壹萬零壹佰圓整"},
        {23456, "貳萬參仟肆佰伍拾陸圓整"},
        {100000, "壹拾萬圓整"},
        {100100, "壹拾萬零壹佰圓整"},
        {1001000, "壹佰萬壹仟圓整"},
        {1000001, "壹佰萬零壹圓整"},
        {1010000, "壹佰零壹萬圓整"},
        {100000000, "壹億圓整"},
        {100001000, "壹億零壹仟圓整"},
        {100010000, "壹億零壹萬圓整"},
        {102000000, "壹億零貳佰萬圓整"},
        {100000001, "壹億零壹圓整"},
        {-250, "＜負＞貳佰伍拾圓整"},
        {1234.5, "壹仟貳佰參拾伍圓整"},
        {999999999, "玖億玖仟玖佰玖拾玖萬玖仟玖佰玖拾玖圓整"},
        {999999999.5, nullptr},
        {1000000000, nullptr},
        {-1234567890, nullptr},
    };
    for (const auto& c : cases) {
        const auto text = core::capprice(c.amount);
        // Zero gives a text that is empty, while a refused amount gives no text at all, so the two
        // cases are checked differently.
        if (!c.text) {
            EXPECT_FALSE(text.has_value()) << c.amount;
            continue;
        }
        ASSERT_TRUE(text.has_value()) << c.amount;
        EXPECT_EQ(*text, S(c.text)) << c.amount;
    }
}
