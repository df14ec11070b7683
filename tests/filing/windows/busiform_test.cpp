// The previous-period prompt: a typed year of up to four digits and a month answered as six
// positions, or "NOSHOW".
#include "filing/windows/busiform.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/patterns/criteria_window.h"

#include <QLineEdit>
#include <QTest>

using namespace tav;

namespace {

using BusiformTest = test::FrameworkSite;

TEST_F(BusiformTest, AnswersTheYearInFourAndTheMonthInTwoOrNoshow)
{
    struct Case {
        const char* year;    // typed keys; nullptr: cancel
        const char* month;
        const char* answer;
    } cases[] = {
        {"115", "02", "115 02"},
        {"20261", "1", "20261 "},   // a Gregorian year: the fifth digit finds no room
        {"", "", "      "},
        {nullptr, nullptr, "NOSHOW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        framework::CriteriaWindow w(filing::windows::busiformDeclaration());
        w.open();
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("取上期申報留抵稅額視窗"));
        if (c.year) {
            QTest::keyClicks(w.controls()->entryWidget(QStringLiteral("year")), QString::fromLatin1(c.year));
            QTest::keyClicks(w.controls()->entryWidget(QStringLiteral("month")), QString::fromLatin1(c.month));
            QTest::mouseClick(w.Command1, Qt::LeftButton);
        } else {
            QTest::mouseClick(w.Command2, Qt::LeftButton);
        }
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.pkeyvalue.toString(), QString::fromLatin1(c.answer));
    }
}

}  // namespace
