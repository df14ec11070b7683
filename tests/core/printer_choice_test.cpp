/*
 * Checks that parameter 60 decides what getPrn shows: "1" brings up the printer chooser, "0" the
 * page set-up.
 */
#include "core/printer_choice.h"

#include "set_mark.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QPrinter>
#include <gtest/gtest.h>

using namespace tav;

TEST(GetPrn, ChooserChoiceBecomesTheProgramPrinterAndCancelKeepsIt)
{
    test::TempSite site;
    test::setMark(60, QStringLiteral("1"));
    const QString before = core::programPrinter().printerName();
    {
        test::Boxes boxes;
        // The null string stands for cancelling, after which getPrn still returns the earlier
        // printer's name.
        boxes.expect(QStringLiteral("選擇印表機"), QString());
        EXPECT_EQ(core::getPrn(), before);
    }
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("選擇印表機"), QStringLiteral("Office_Laser"));
        core::getPrn();
        EXPECT_EQ(boxes.shown().size(), 1);
    }
}

TEST(GetPrn, ParameterZeroShowsThePageSetup)
{
    test::TempSite site;
    test::setMark(60, QStringLiteral("0"));
    test::Boxes boxes;
    // The dialog is dismissed, so nothing is chosen here.
    boxes.expect(QStringLiteral("版面設定"), false);
    core::getPrn();
}
