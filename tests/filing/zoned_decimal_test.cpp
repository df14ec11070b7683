/*
 * Checks the signed zoned-decimal text made by getcobol and the width test zonedFits. A table
 * pairs each value and width with its exact text and whether it fits, then a loop covers the ten
 * final digits on both sides of zero. The tests share no state.
 */
#include "filing/zoned_decimal.h"

#include <gtest/gtest.h>

namespace tav::filing {
namespace {

struct ZonedCase {
    int width;
    double value;
    const char* text;
    bool fits;
};

TEST(Getcobol, WritesTheSignInTheLastDigitAndCutsToTheWidth)
{
    const ZonedCase cases[] = {
        {12, 123, "00000000012C", true},
        {12, 1050, "00000000105{", true},
        {12, 5, "00000000000E", true},
        {10, -123, "000000012L", true},
        {10, -10, "000000001}", true},
        {10, -7, "000000000P", true},
        {10, 0, "000000000{", true},
        {10, 12345678901, "234567890A", false},   // the cut: its leading digit is lost
        {10, 1234567890, "123456789{", true},
        {10, -9876543219, "987654321R", true},
        {10, 2.5, "000000000C", true},             // whole units, half away from zero
        {10, -0.4, "000000000{", true},            // rounds to zero
        {12, 999999999999, "99999999999I", true},
    };
    for (const ZonedCase& c : cases) {
        EXPECT_EQ(getcobol(c.width, c.value).toStdString(), c.text) << c.value << " at " << c.width;
        EXPECT_EQ(zonedFits(c.width, c.value), c.fits) << c.value << " at " << c.width;
    }
}

TEST(Getcobol, EveryLastDigitHasItsLetterOnBothSides)
{
    const char* above = "{ABCDEFGHI";
    const char* below = "}JKLMNOPQR";
    // With d = 3 the values are 13 and -13, whose last characters must be C and L. The added 10
    // matters at d = 0: -10 ends in }, while a plain zero has no negative side to test.
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(getcobol(4, 10 + d).right(1).toStdString(), std::string(1, above[d]));
        EXPECT_EQ(getcobol(4, -(10 + d)).right(1).toStdString(), std::string(1, below[d]));
    }
}

}  // namespace
}  // namespace tav::filing
