// The table plan's host window under the offscreen platform: the buttons of an area, a touch
// that orders, a split that adds buttons, the time bar and its lights on screen.

#include "../table_plan_fixture.h"

#include "touch/windows/table_button_widget.h"
#include "touch/windows/table_plan_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

// Gives these window tests a suite name of their own, so they can be instantiated here over the
// shared table plan fixture.
class TablePlanHostTest : public test::TablePlanTest {};

TEST_P(TablePlanHostTest, TheHostShowsTheTablesAndTouchesThem)
{
    // Table 1 has used 108 of its 120 minutes, which is 90 percent and past this mark, so its
    // second light is expected on as well.
    settings.warnPct2 = 85;
    addTable(1, "1", {{"nowcond", S("用餐中")}, {"intime", "12:00"}, {"inpeople", 4}, {"tbcolor", 0x0000ff}});
    addTable(2, "2", {{"tbleft", 120}, {"tbcolor", 0x00ff00}});
    // Paid but not yet cleared: a touch on this table is refused with a message instead of opening
    // an order.
    addTable(3, "3", {{"tbleft", 220}, {"nowcond", S("已結帳")}});
    db.add("tsarea", {{"areano", "A"}, {"imaxno", 3}});
    windows::TablePlanHost window(db.source(), settings, host, "A");
    window.show();
    // The visibility checks below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Found by its object name here and by its number on the next line; both ways have to work.
    windows::TableButtonWidget* one = window.tablectn()->findChild<windows::TableButtonWidget*>("Tablebtn1");
    windows::TableButtonWidget* two = window.tableButton(2);
    ASSERT_TRUE(one && two && window.tableButton(3));
    EXPECT_EQ(one->tbname()->text(), S("1桌"));
    EXPECT_EQ(one->tbinpno()->text(), S("4人"));
    EXPECT_EQ(one->tbnowcond()->text(), S("用餐中"));
    EXPECT_EQ(one->tbintime()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(one->timebar()->width(), 72);   // 108 of 120 minutes on a width of 80
    EXPECT_TRUE(one->notelight()->isVisible());
    EXPECT_TRUE(one->notelight2()->isVisible());
    EXPECT_EQ(two->fill(), QColor(0, 255, 0));
    EXPECT_EQ(two->geometry(), QRect(120, 10, 80, 60));

    QTest::mouseClick(two, Qt::LeftButton);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].tableno, "2");
    // The refresh timer runs again once the touch is over.
    EXPECT_TRUE(window.timer1()->isActive());

    int refused = 0;
    QObject::connect(&window, &windows::TablePlanHost::touchRefused, [&](int key) { refused = key; });
    {
        test::Boxes boxes;
        bool refreshing = true;
        // The callback runs while the message is up and notes whether the timer is active. The
        // flag starts true, so a callback that never ran would fail the check too.
        boxes.expect(S("請先清桌後,再行點餐!"), 1, [&] { refreshing = window.timer1()->isActive(); });
        QTest::mouseClick(window.tableButton(3), Qt::LeftButton);
        EXPECT_FALSE(refreshing);   // no refresh rebuilds the buttons under a touch
    }
    EXPECT_EQ(refused, 3);

    // A split adds the pieces' buttons.
    host.split = [](const QString&, const QString&, int, std::vector<Row>& pieces) {
        // Table 2 is 80 wide and becomes two pieces of 40, at 120 and 160. The first keeps the
        // number 2 and so its button; the second is new and gets button 4, after the area's
        // highest number 3.
        pieces = {{{"tableno", "2"}, {"tbtop", 10}, {"tbleft", 120}, {"tbwidth", 40}, {"tbheight", 60}},
                  {{"tableno", "2-1"}, {"tbtop", 10}, {"tbleft", 160}, {"tbwidth", 40}, {"tbheight", 60}}};
        return true;
    };
    windows::TablePlanHost splitting(db.source(), settings, host, "A");
    // In this mode the next touch splits the table instead of ordering.
    splitting.form().pcmdtype = TABLECMD_SPLIT;
    {
        test::Boxes boxes;
        boxes.expect(S("2拆桌作業完成!"));
        QTest::mouseClick(splitting.tableButton(2), Qt::LeftButton);
    }
    ASSERT_TRUE(splitting.tableButton(4));
    EXPECT_EQ(splitting.tableButton(4)->tbname()->text(), "2-1");
    EXPECT_EQ(splitting.tableButton(2)->geometry(), QRect(120, 10, 40, 60));
    // The refresh reads the pieces back at their places.
    ASSERT_TRUE(splitting.reload());
    // The stub above only hands over the pieces, so finding the same places after a reload shows
    // that the split stored them.
    EXPECT_EQ(splitting.tableButton(2)->geometry(), QRect(120, 10, 40, 60));
    EXPECT_EQ(splitting.tableButton(4)->geometry(), QRect(160, 10, 40, 60));
}

TEST_P(TablePlanHostTest, TheRefreshTimerKeepsSetUpModeAndItsRedBorder)
{
    addTable(3, "3");
    addTable(7, "7", {{"tbleft", 120}});
    windows::TablePlanHost window(db.source(), settings, host, "A");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Puts every button in set-up mode, where a touch selects the table with a red border and
    // opens no order.
    for (auto& [key, b] : window.form().buttons)
        b.prunmode = 1;
    QTest::mouseClick(window.tableButton(3), Qt::LeftButton);
    EXPECT_EQ(window.tableButton(3)->borderColour(), QColor(255, 0, 0));
    window.timer1()->setInterval(1);
    // Waiting runs the event loop, so the timer, now at one millisecond, can fire and read the
    // tables again.
    QTest::qWait(50);   // a round of the refresh timer
    EXPECT_EQ(window.tableButton(3)->borderColour(), QColor(255, 0, 0));
    QTest::mouseClick(window.tableButton(7), Qt::LeftButton);
    // Had the refresh put table 7 back in its normal mode, this touch would have opened an order.
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(window.tableButton(7)->borderColour(), QColor(255, 0, 0));
    EXPECT_EQ(window.form().getkey[7], "7");
}

INSTANTIATE_TEST_SUITE_P(Sources, TablePlanHostTest, ::testing::ValuesIn(test::everySource()), test::tablesName);

}  // namespace
