// The page-range prompt: the preset range, a reversed range corrected with its message,
// and a caller without a number of pages.

#include "core/windows/getpageno.h"
#include "support/boxes.h"

#include <QApplication>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using tav::core::windows::getpageno;
using tav::core::windows::PageNumberDialog;

namespace {

// The answer 7 to 3 comes back as 3 to 7, and the message already names the numbers in their
// exchanged order.
TEST(Getpageno, AReversedRangeIsShownAndExchanged)
{
    tav::test::Boxes boxes;
    boxes.expect("列印頁數選擇視窗", QVariantList{7, 3}).expect("頁數起迄輸入錯誤,電腦自動調整為從    3 至     7");
    const auto c = getpageno(12);
    EXPECT_EQ(c.lnbegpageno, 3);
    EXPECT_EQ(c.lnendpageno, 7);
}

// The total of 12 does not limit the answer: 2 to 40 is in order, so it is returned unchanged and
// no correcting box is expected.
TEST(Getpageno, AnyNumbersAreAcceptedAlsoBeyondTheLastPage)
{
    tav::test::Boxes boxes;
    boxes.expect("列印頁數選擇視窗", QVariantList{2, 40});
    const auto c = getpageno(12.0);
    EXPECT_EQ(c.lnbegpageno, 2);
    EXPECT_EQ(c.lnendpageno, 40);
}

// A total given as text does not count as a number, even when it reads 12, so both cases end with
// 1 to 100.
TEST(Getpageno, WithoutANumberOfPagesTheRangeIsOneToAHundred)
{
    for (const QVariant& total : {QVariant(), QVariant(QStringLiteral("12"))}) {
        tav::test::Boxes boxes;
        boxes.expect("列印頁數選擇視窗", QVariant());
        const auto c = getpageno(total);
        EXPECT_EQ(c.lnbegpageno, 1);
        EXPECT_EQ(c.lnendpageno, 100);
    }
}

TEST(Getpageno, TheWindowPresetsOneToTheNumberOfPages)
{
    PageNumberDialog window(100);
    EXPECT_EQ(window.windowTitle(), "列印頁數選擇視窗");
    EXPECT_EQ(window.fromBox()->value(), 1);
    EXPECT_EQ(window.toBox()->value(), 100);
    // The limit lies above the preset of 100, so a page past the given total can still be entered.
    EXPECT_EQ(window.toBox()->maximum(), 9999);
}

}  // namespace
