// The goods tiles' sale line: stop-sale periods, code or bar code, the price rules, the
// components of assembled goods, and the customer display's bytes.

#include "ordering_fixture.h"
#include "platform/text/big5.h"
#include "support/boxes.h"
#include "touch/goods_tiles.h"

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

class Tiles : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        db = std::make_unique<test::OrderingDb>(GetParam());
        db->add("goods", {{"goodno", "A1"}, {"goodname", S("咖啡")}, {"gbarcode", "4710001"}, {"listprice", 100},
                          {"listprice2", 80}, {"discrate", 90}, {"cost", 40}, {"scost", 35}});
        db->add("goods", {{"goodno", "P1"}, {"goodname", "part"}, {"listprice", 5}});
        db->add("ctm", {{"ctmno", "C1"}, {"ctmkindno", 2}, {"discrate", 50}});
        db->add("cgitem", {{"ctmno", "C1"}, {"goodno", "A1"}, {"price", 77}, {"enddate", QDate(2026, 6, 30)}});
        host.today = [] { return QDate(2026, 6, 30); };
    }
    std::unique_ptr<test::OrderingDb> db;
    TileSettings s;
    TileHost host;
    OrderView order;
    OrderBoxes boxes;
};

TEST_P(Tiles, ThePriceRuleOfTheScreen)
{
    struct Case { const char* mode; bool levelZero; const char* customer; double price; };
    const Case cases[] = {
        {"0", false, "C1", 100},
        {"1", false, "C1", 80},    // level 2
        {"1", true, "C1", 100},    // every customer at level 0
        {"2", false, "C1", 72},    // 80 x the goods' 90 %
        {"3", false, "C1", 40},    // 80 x the customer's 50 %
        {"4", false, "C1", 77},    // the price list, its last day
        {"4", false, "NONE", 100}, // no price: the list price
    };
    for (const Case& c : cases) {
        s.priceMode = QLatin1String(c.mode);
        s.levelZero = c.levelZero;
        order = {};
        ASSERT_EQ(touchTile("A1", QLatin1String(c.customer), order, boxes, db->source(), s, host), TouchOutcome::Written);
        EXPECT_EQ(number(order.lines[0].fields, "saleprice"), c.price) << c.mode << c.customer;
    }
    host.today = [] { return QDate(2026, 7, 1); };   // the price list has ended
    order = {};
    touchTile("A1", "C1", order, boxes, db->source(), s, host);
    EXPECT_EQ(number(order.lines[0].fields, "saleprice"), 100);
}

TEST_P(Tiles, ABarCodeFindsTheGoodsAndAnAssemblyAddsItsParts)
{
    db->add("bom", {{"goodno", "A1"}});
    db->add("bitem", {{"goodno", "A1"}, {"line_no", 1}, {"bgoodno", "P1"}, {"qty", 2}});
    s.standardCost = true;
    order.imaxno = 7;
    boxes.getkey11 = S("三聯");
    ASSERT_EQ(touchTile("4710001", {}, order, boxes, db->source(), s, host), TouchOutcome::Written);
    ASSERT_EQ(order.lines.size(), 2u);
    EXPECT_EQ(touch::text(order.lines[0].fields, "goodno"), QStringLiteral("A1"));
    EXPECT_EQ(number(order.lines[0].fields, "pkno"), 8);
    EXPECT_EQ(number(order.lines[0].fields, "cost"), 35);
    EXPECT_EQ(touch::text(order.lines[1].fields, "okind"), S("附"));
    EXPECT_EQ(number(order.lines[1].fields, "line_no"), 2);
    EXPECT_EQ(number(order.lines[1].fields, "saleprice"), 0);
    EXPECT_EQ(boxes.stextbox8, 2);
    EXPECT_EQ(boxes.getkey7, 5);
    EXPECT_EQ(boxes.stextbox3, 105);
}

TEST_P(Tiles, StoppedOrUnknownGoodsAreRefused)
{
    db->add("endsales", {{"goodno", "A1"}, {"begdate", QDate(2026, 6, 1)}, {"enddate", QDate(2026, 6, 30)}});
    test::Boxes answers;
    answers.expect(S("此商品目前於2026/06/01~2026/06/30停賣狀態,請選擇其它商品"));
    answers.expect(S("無此貨品,請重新輸入"));
    EXPECT_EQ(touchTile("A1", {}, order, boxes, db->source(), s, host), TouchOutcome::Stopped);
    EXPECT_EQ(touchTile("ZZ", {}, order, boxes, db->source(), s, host), TouchOutcome::Nothing);
    EXPECT_TRUE(order.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(BothSources, Tiles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "Local"; });

TEST(TileDisplay, TwoLinesOfThirtyBig5Positions)
{
    // Nineteen positions of name: the eighth Chinese character would be cut in half, so it goes.
    const QByteArray bytes = tileDisplayBytes(S("A咖啡拿鐵大杯熱飲") + S("料"), 1, 100, 105, 0);
    ASSERT_EQ(bytes.left(2), QByteArray("\x1b\x40"));
    const QByteArray first = bytes.mid(2, 30);
    EXPECT_EQ(tav::text::fromCp950(first), S("A咖啡拿鐵大杯熱 X   1      100"));
    EXPECT_EQ(tav::text::fromCp950(bytes.mid(32)), S("小計:                      105"));
    EXPECT_EQ(bytes.size(), 62);
}

}  // namespace
