/*
 * Checks store rounding against a table of values by exact equality, with no tolerance.
 */
#include "platform/store/round.h"

#include <gtest/gtest.h>

TEST(Round, HalfAwayFromZeroOnTheDecimalFigures)
{
    struct Case { double value; int decimals; double expected; };
    // The double 1.005 lies just below 1.005, so plain scaling gives 100.49999999999999 and 1.00,
    // not 1.01.
    const Case cases[] = {
        {1.005, 2, 1.01}, {0.285, 2, 0.29}, {8.325, 2, 8.33}, {-2.675, 2, -2.68},
        {1010 * 0.05, 0, 51}, {1050 / 1.05, 0, 1000}, {2.5, 0, 3}, {-2.5, 0, -3},
        {0.5, 0, 1}, {0.004, 2, 0}, {0.0004, 2, 0}, {12.3456, 4, 12.3456}, {99.995, 2, 100},
        {-0.004, 2, 0}, {123456789.125, 2, 123456789.13}, {1e20, 2, 1e20}, {0, 3, 0},
    };
    // Negative zero equals 0 here, so -0.004 may yield either.
    for (const auto& c : cases)
        EXPECT_EQ(tav::store::round(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}
