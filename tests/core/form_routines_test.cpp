#include "core/form_routines.h"

#include "support/boxes.h"

#include <gtest/gtest.h>

using namespace tav;

TEST(ErrHandler, ShowsTheFiveLinesInAWaitWindow)
{
    test::Boxes boxes;
    boxes.expect(QStringLiteral("Error number: 12\nError message: 100% wrong\nLine of code with error: x = y\n"
                                "Line number of error: 7\nProgram with error: goods"));
    core::errHandler(12, QStringLiteral("100% wrong"), QStringLiteral("x = y"), QStringLiteral("goods"), 7);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().startsWith(QLatin1Char('D')));
}
