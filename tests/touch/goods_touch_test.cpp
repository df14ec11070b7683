// The goods touch: the goods line and its component lines, prices, pieces and tax, the
// cancel test, the stops and the withdrawal after a failure.

#include "ordering_fixture.h"
#include "support/boxes.h"
#include "touch/goods_touch.h"

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

// Menu M1 has one kind with four goods entries, one for each path of a touch: 1 plain, 2 a set
// meal, 3 with sizes, 4 stopped. A test makes a button with button() and passes it to touch(),
// which works on the fixture's order and boxes, so repeated touches add to the same order.
class GoodsTouch : public ::testing::TestWithParam<test::Tables> {
protected:
    // G1 has a different figure at each source: cost 30 in the menu entry, 50 and 40 in the goods
    // master, and a list price of 120 against the button's 100. The checks rely on these
    // differences to see which source was used.
    void SetUp() override
    {
        db = std::make_unique<test::OrderingDb>(GetParam());
        db->add("tsmmk", {{"tsmno", "M1"}, {"pkno", 1}, {"line_no", 1}, {"mkdname", "k"}});
        db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", 1}, {"goodno", "G1"}, {"goodname2", "tea"}, {"cost", 30}});
        db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", 2}, {"goodno", "SET"}, {"goodname2", "set"}, {"pakmark", 1}, {"pakqty", 2}});
        db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", 3}, {"goodno", "G3"}, {"goodname2", "sized"}, {"sizeqty", 2}});
        db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", 4}, {"goodno", "G4"}, {"goodname2", "gone"}, {"stopmark", 1}});
        db->add("goods", {{"goodno", "G1"}, {"listprice", 120}, {"cost", 50}, {"scost", 40}});
        // Gives the set meal its choices: gpkno 2 is the pkno of entry SET, and MAIN leads to the
        // two rows of tststgi.
        db->add("tsmmgp", {{"tsmno", "M1"}, {"kpkno", 1}, {"gpkno", 2}, {"line_no", 1}, {"gtstno", "MAIN"}, {"pkname", "main"}});
        // The blanks around the name are deliberate: the component line is expected as "-leg".
        db->add("tststgi", {{"gtstno", "MAIN"}, {"pkno", 1}, {"line_no", 1}, {"pkgoodname", " leg "}, {"goodno", "LEG"}});
        db->add("tststgi", {{"gtstno", "MAIN"}, {"pkno", 2}, {"line_no", 2}, {"pkgoodname", "rib"}, {"goodno", "RIB"}});
        db->add("ctm", {{"ctmno", "C1"}, {"discrate", 90}});
    }
    // Knows entries 1 to 4; other numbers get the name and code of entry 4. A test that needs
    // another entry changes the button afterwards. The name must not be blank, since a touch on a
    // blank button does nothing.
    TouchButton button(int goods, double price = 0)
    {
        TouchButton b;
        b.visible = true;
        b.ptsmenuno = "M1";
        b.ptskno = 1;
        b.ptsgno = goods;
        b.pgoodname = goods == 1 ? "tea" : goods == 2 ? "set" : goods == 3 ? "sized" : "gone";
        b.pgoodno = goods == 1 ? "G1" : goods == 2 ? "SET" : goods == 3 ? "G3" : "G4";
        b.pprice = price;
        return b;
    }
    TouchOutcome touch(const TouchButton& b, const QString& customer = {})
    {
        return touchGoods(b, customer, order, boxes, db->source(), s, host);
    }
    std::unique_ptr<test::OrderingDb> db;
    TouchSettings s = test::testSettings();
    GoodsTouchHost host;
    OrderView order;
    OrderBoxes boxes;
};

// The counters start above zero on an empty order to show that line_no follows the lines, giving
// 1, while pkno and bpkno continue the counters, giving 5 and 3.
TEST_P(GoodsTouch, TheGoodsLineTakesTheButtonsPriceAndTheMenusCost)
{
    order.imaxno = 4;
    order.bmaxno = 2;
    EXPECT_EQ(touch(button(1, 100)), TouchOutcome::Written);
    ASSERT_EQ(order.lines.size(), 1u);
    const Row& line = order.lines[0].fields;
    EXPECT_EQ(number(line, "line_no"), 1);
    EXPECT_EQ(number(line, "pkno"), 5);
    EXPECT_EQ(number(line, "bpkno"), 3);
    EXPECT_EQ(text(line, "goodno"), QStringLiteral("G1"));
    // The code is stored padded to 20 characters, while text() gives it without the padding. Code
    // that compares the raw value has to allow for this.
    EXPECT_EQ(line.value("goodno").toString().size(), 20);
    EXPECT_EQ(number(line, "saleprice"), 100);   // the button's 100 over the master's 120
    EXPECT_EQ(number(line, "cost"), 30);         // the menu entry's cost
    EXPECT_EQ(boxes.stextbox1, QStringLiteral("tea"));
    EXPECT_EQ(boxes.stextbox8, 1);
    EXPECT_EQ(boxes.getkey6, 100);
}

TEST_P(GoodsTouch, TheNextLineTakesTheNumberOfAWithdrawnLine)
{
    order.lines.push_back({{{"line_no", 1}, {"pkno", 1}, {"goodname2", "kept"}, {"tradeqty", 1}}, false});
    order.lines.push_back({{{"line_no", 2}, {"pkno", 2}, {"goodname2", "withdrawn"}, {"tradeqty", 1}}, true});
    order.imaxno = 2;
    EXPECT_EQ(touch(button(1, 100)), TouchOutcome::Written);
    EXPECT_EQ(number(order.lines.back().fields, "line_no"), 2);
    EXPECT_EQ(boxes.stextbox8, 2);
}

// The sum is 1.4 x 50 = 70, less the discount of 30, plus 1.6 x 100 = 160, which makes 200. Tax of
// 5 % adds 10, for a total of 210. Pieces are rounded line by line, so 1.4 and 1.6 give 1 + 2.
TEST_P(GoodsTouch, PricesPiecesAndTaxOfTheOrder)
{
    boxes.getkey11 = S("三聯");
    order.lines.push_back({{{"line_no", 1}, {"pkno", 1}, {"goodname2", "x"}, {"tradeqty", 1.4}, {"saleprice", 50}}, false});
    order.lines.push_back({{{"line_no", 2}, {"pkno", 2}, {"goodname2", "-part"}, {"tradeqty", 5}, {"saleprice", 0}}, false});
    order.lines.push_back({{{"line_no", 3}, {"pkno", 3}, {"goodname2", S("服務費")}, {"tradeqty", 1}, {"saleprice", 0}}, false});
    order.lines.push_back({{{"line_no", 4}, {"pkno", 4}, {"goodname2", "off"}, {"okind", S("折")}, {"tradeqty", 1}, {"saleprice", -30}}, false});
    order.imaxno = 4;
    EXPECT_EQ(touch(button(1, 100)), TouchOutcome::Written);
    order.lines.back().fields["tradeqty"] = 1.6;
    // The quantity was changed directly in the line, so the boxes still show the old sums until
    // this call.
    refreshTotals(order, boxes, 0);
    // 1.4 and 1.6 count as 1 and 2 pieces; the component, the service charge and the discount not at all.
    EXPECT_EQ(pieces(order), 3);
    EXPECT_EQ(boxes.getkey6, 70 - 30 + 160);
    // Shows the discounts by themselves; the same -30 is already contained in getkey6.
    EXPECT_EQ(boxes.stextbox4, -30);
    EXPECT_EQ(boxes.getkey7, 10);
    EXPECT_EQ(boxes.stextbox3, 210);
    boxes.getkey11 = S("二聯");
    boxes.getkey7 = 7;
    refreshTotals(order, boxes, 0);
    EXPECT_EQ(boxes.getkey7, 7);   // another invoice kind keeps its tax
}

// 90 % of 100 goes into saleprice, while saleprice2 keeps the price before the discount.
TEST_P(GoodsTouch, ACustomerDiscountLowersTheSellingPriceOnly)
{
    s.itemDiscount = true;
    EXPECT_EQ(touch(button(1, 100), "C1"), TouchOutcome::Written);
    EXPECT_EQ(number(order.lines[0].fields, "saleprice"), 90);
    EXPECT_EQ(number(order.lines[0].fields, "saleprice2"), 100);
    s.standardCost = true;
    // itemDiscount is still on, but NOBODY has no customer row, so the price stays whole and the
    // touch goes through all the same.
    EXPECT_EQ(touch(button(1, 100), "NOBODY"), TouchOutcome::Written);
    EXPECT_EQ(number(order.lines[1].fields, "saleprice"), 100);
}

// A cost in the menu entry wins whatever the setting. Only when the entry is missing does
// standardCost choose between the master's 40 and 50.
TEST_P(GoodsTouch, TheCostIsTheEntrysElseTheMastersStandardOrLastCost)
{
    struct Case { bool standard; int entry; double cost; };
    const Case cases[] = {{false, 1, 30}, {true, 1, 30}, {false, 9, 50}, {true, 9, 40}};   // entry 9: none
    for (const Case& c : cases) {
        s.standardCost = c.standard;
        TouchButton b = button(1, 100);
        // Points the button at an entry that does not exist but leaves its code G1, through which
        // the master's cost is still found.
        b.ptsgno = c.entry;
        ASSERT_EQ(touch(b), TouchOutcome::Written);
        EXPECT_EQ(number(order.lines.back().fields, "cost"), c.cost) << c.standard << " entry " << c.entry;
    }
}

// The surcharge belongs to the goods line, 200 + 15 = 215, and the components cost 0, so the meal
// is not charged twice.
TEST_P(GoodsTouch, ASetMealWritesItsComponentsAfterTheGoodsLine)
{
    // Takes the place of the window and returns a confirmed choice. Every part of lcPmemo starts
    // with a comma and holds the group, the number of the choice in it and a last number; 0 there
    // is written as quantity 1, and 2 as 2.
    host.setMeal = [](Selection& sel, int, int, const QString&) {
        sel.lcPmemo = QStringLiteral(",MAIN                         1    0,MAIN                         2    2");
        sel.lcPmemon = QStringLiteral("leg,rib");
        sel.lnPaddprice = 15;
    };
    EXPECT_EQ(touch(button(2, 200)), TouchOutcome::Written);
    ASSERT_EQ(order.lines.size(), 3u);
    const Row& goods = order.lines[0].fields;
    EXPECT_EQ(number(goods, "saleprice"), 215);
    EXPECT_EQ(text(goods, "pgrem"), QStringLiteral("leg,rib"));
    struct Expect { double lineNo; const char* name; double qty; double pkno; };
    const Expect components[] = {{2, "-leg", 1, 2}, {3, "-rib", 2, 3}};
    for (int i = 0; i < 2; ++i) {
        const Row& c = order.lines[static_cast<size_t>(i + 1)].fields;
        EXPECT_EQ(number(c, "line_no"), components[i].lineNo);
        EXPECT_EQ(text(c, "goodname2"), QString::fromUtf8(components[i].name));
        EXPECT_EQ(number(c, "tradeqty"), components[i].qty);
        EXPECT_EQ(number(c, "pkno"), components[i].pkno);
        EXPECT_EQ(number(c, "bpkno"), 1);
        EXPECT_EQ(text(c, "okind"), S("附"));
        EXPECT_EQ(number(c, "saleprice"), 0);
    }
    // The three lines used three numbers of imaxno, but the touch as a whole used one of bmaxno,
    // which its components carry as bpkno.
    EXPECT_EQ(order.imaxno, 3);
    EXPECT_EQ(order.bmaxno, 1);
}

TEST_P(GoodsTouch, ACancelledChoiceWritesNothingAndAStoppedEntrySaysSo)
{
    // Setting lRet to false is how the window reports a cancel. The counters must then stay at 0,
    // unlike after a failure, where they remain advanced.
    host.sizeSeasoning = [](Selection& sel, int, int, const QString&, const QString&) { sel.lRet = false; };
    EXPECT_EQ(touch(button(3)), TouchOutcome::Cancelled);
    EXPECT_EQ(order.imaxno, 0);
    ASSERT_EQ(order.lines.size(), 1u);   // the empty order's one deleted blank row
    EXPECT_TRUE(order.lines[0].deleted);
    {
        // The block limits this expectation to the one touch on the stopped entry.
        test::Boxes b;
        b.expect(S("此商品已停售"));
        EXPECT_EQ(touch(button(4)), TouchOutcome::Stopped);
    }
    // Confirmed without a size: the list price stays, the size fields are empty, rem starts with "/".
    host.sizeSeasoning = [](Selection& sel, int, int, const QString&, const QString& owner) {
        EXPECT_EQ(owner, QStringLiteral("1"));   // the kind row decides the seasoning owner
        sel.lRet = true;
        sel.lcOmemo = QStringLiteral(",ICE                          1");
        sel.lcOmemon = QStringLiteral("ice");
    };
    EXPECT_EQ(touch(button(3, 80)), TouchOutcome::Written);
    EXPECT_EQ(number(order.lines.back().fields, "saleprice"), 80);
    EXPECT_EQ(text(order.lines.back().fields, "rem"), QStringLiteral("/ice"));
    EXPECT_EQ(text(order.lines.back().fields, "smemo"), QString());
    // A set meal without groups opens no window and can never be sold.
    db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", 5}, {"goodno", "E"}, {"goodname2", "empty set"}, {"pakmark", 1}});
    // Entry 5 is marked as a set meal but has no group row. The touch must find this out before it
    // opens the window, so the callback below fails the test if it is called.
    TouchButton emptySet = button(1);
    emptySet.ptsgno = 5;
    emptySet.pgoodname = "empty set";
    host.setMeal = [](Selection&, int, int, const QString&) { ADD_FAILURE() << "no window for a set meal without groups"; };
    const size_t lines = order.lines.size();
    EXPECT_EQ(touch(emptySet), TouchOutcome::Cancelled);
    EXPECT_EQ(order.lines.size(), lines);
    TouchButton blank = button(1);
    // A name of blanks alone counts as empty.
    blank.pgoodname = "  ";
    EXPECT_EQ(touch(blank), TouchOutcome::Nothing);
}

INSTANTIATE_TEST_SUITE_P(EverySource, GoodsTouch, ::testing::ValuesIn(test::everySource()), test::tablesName);

// The server cases: on every server.
class GoodsTouchServer : public ::testing::TestWithParam<test::Tables> {};

// The goods line is written before the promotions are read, so a failure there must take it back
// and leave the earlier line and its total as they were. One box tells the user.
TEST_P(GoodsTouchServer, AFailureInThePromotionsWithdrawsTheLinesOfTheTouch)
{
    test::OrderingDb db(GetParam());
    db.add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", 1}, {"goodno", "G1"}, {"goodname2", "tea"}});
    TouchSettings s = test::testSettings();
    // Switches on the promotion that reads the table dropped below; without it the touch would not
    // meet the missing table.
    s.promo[1] = true;
    OrderView order;
    order.lines.push_back({{{"line_no", 1}, {"pkno", 1}, {"goodname2", "earlier"}, {"tradeqty", 1}, {"saleprice", 10}}, false});
    order.imaxno = 1;
    OrderBoxes boxes;
    boxes.getkey6 = 10;
    // Dropped after the seeding, so the menu entry can still be read and the failure comes in the
    // promotions.
    db.dropServerTable("ts_promotion1");
    TouchButton b;
    b.ptsmenuno = "M1";
    b.ptskno = 1;
    b.ptsgno = 1;
    b.pgoodname = "tea";
    b.pgoodno = "G1";
    b.pprice = 60;
    test::Boxes answers;
    answers.expect(S("無法建立通道,請重新進入系統"));
    EXPECT_EQ(touchGoods(b, {}, order, boxes, db.source(), s, {}), TouchOutcome::Withdrawn);
    ASSERT_EQ(order.lines.size(), 1u);
    EXPECT_EQ(text(order.lines[0].fields, "goodname2"), QStringLiteral("earlier"));
    EXPECT_EQ(order.imaxno, 2);   // the counters stay advanced
    EXPECT_EQ(order.bmaxno, 1);
    // The total is that of the earlier line alone, 1 x 10; the 60 of the withdrawn line has left
    // no trace.
    EXPECT_EQ(boxes.getkey6, 10);
}

INSTANTIATE_TEST_SUITE_P(Servers, GoodsTouchServer, ::testing::ValuesIn(test::serverSources()), test::tablesName);

}  // namespace
