// The promotion rules of a sold goods entry under a fixed clock.

#include "ordering_fixture.h"
#include "support/boxes.h"
#include "touch/goods_touch.h"
#include "touch/promotions.h"

#include <QDate>

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

// Sells a goods entry under a clock set by the test and checks what the promotion rules make of
// its order line. promo() gives a valid promotion row to vary, at() sets the clock, sell() appends
// a line and hands it to runPromotions, and line() reads it back. The order and its counters live
// in the fixture, so each sell() sees the lines before it. Rules that offer further goods ask
// through pickers on the host, which the tests answer in code. The last test goes through
// touchGoods instead. Both dates lie within promo()'s period.
const QDate kMonday(2026, 11, 30);
const QDate kTuesday(2026, 12, 1);

// A promotion row of goods entry M1/1 valid through November and December, 10:00 to 14:00.
Row promo(Row more)
{
    Row r{{"tsmno", "M1"}, {"gpkno", 1}, {"begdate", QDate(2026, 11, 1)}, {"enddate", QDate(2026, 12, 31)},
          {"beghour", 10}, {"begmin", 0}, {"endhour", 14}, {"endmin", 0}};
    // insert replaces a value already there, so a test can override the period or the hours as
    // well as add fields.
    for (auto it = more.begin(); it != more.end(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

class Promotions : public ::testing::TestWithParam<test::Tables> {
protected:
    void SetUp() override
    {
        db = std::make_unique<test::OrderingDb>(GetParam());
        // The entry that is sold. The two of kind 5 below are the goods offered along with it, and
        // only G9 has a master row with a cost.
        db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", 1}, {"goodno", "G1"}, {"goodname2", "tea"}});
        db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 5}, {"pkno", 9}, {"goodno", "G9"}, {"goodname2", "cake"}, {"listprice", 50}, {"mkdname", "sweets"}});
        db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 5}, {"pkno", 8}, {"goodno", "G8"}, {"goodname2", "pie"}, {"listprice", 60}});
        db->add("goods", {{"goodno", "G9"}, {"cost", 20}});
        at(kMonday, 12, 0);
    }
    void at(QDate day, int hour, int minute)
    {
        // Captures by value, since the clock is read long after this call has returned. It must be
        // set before sell(), which runs the rules at once.
        host.now = [=] { return QDateTime(day, QTime(hour, minute)); };
    }
    // Writes a goods line of the entry M1/1 at `base` and runs the rules on it.
    PromotionResult sell(double base = 100, double oadd = 0, const QString& size = {})
    {
        // The counters run on over the whole order, lines added by the rules included: after two
        // sales an add-on gets number 3.
        order.imaxno += 1;
        order.bmaxno += 1;
        last = order.maxLineNo() + 1;
        // saleprice2 is the price without seasoning and saleprice the price with it. For 100 and
        // 10 they are 100 and 110; a promoted price of 80 then gives 80 and 90.
        order.lines.push_back({{{"line_no", last}, {"pkno", order.imaxno}, {"bpkno", order.bmaxno}, {"tradeqty", 1},
                                {"saleprice2", base}, {"saleprice", base + oadd}, {"tsmno", "M1"}, {"tsgno", 1}, {"okind", ""}},
                               false});
        // Kept as an index, because the rules may append lines behind this one.
        goodsLine = static_cast<int>(order.lines.size()) - 1;
        const PromotionInput in{"M1", 1, 1, size, oadd, 0, order.bmaxno};
        return runPromotions(order, goodsLine, last, in, db->source(), s, host);
    }
    // Needs a sell() first: until then the index is -1 and names no line.
    const Row& line() const { return order.lines[static_cast<size_t>(goodsLine)].fields; }

    std::unique_ptr<test::OrderingDb> db;
    TouchSettings s = test::testSettings();
    PromotionHost host;
    OrderView order;
    // The highest line number, handed to the rules and raised by them when they add lines.
    double last = 0;
    int goodsLine = -1;
};

TEST_P(Promotions, ATimeLimitedSaleStopsOutsideItsPeriodAndPricesBySize)
{
    // The switches do not follow the table numbers: promo[0] goes with promotion3, promo[1] with
    // promotion1, promo[2] with promotion2, and the last two with promotion4 and promotion5.
    s.promo[0] = true;
    s.promo[1] = true;
    db->add("promotion3", promo({{"gsize", S("大杯")}, {"promprice", 80}}));
    db->add("promotion1", promo({{"gsize", S("小杯")}, {"promprice", 1}}));   // never reached after a stop
    struct Case { int hour; QString size; bool stop; double price; const char* okind; };
    const Case cases[] = {
        {12, S("大杯"), false, 80, "促"},
        {12, S("小杯"), false, 1, "促"},    // rule 1 leaves the price; rule 2 runs
        {15, S("大杯"), true, 100, ""},     // outside the hours
    };
    for (const Case& c : cases) {
        at(kMonday, c.hour, 0);
        const PromotionResult r = sell(100, 0, c.size);
        // A stopped sale is still ok; ok turns false on a failed read, so the two have to be asked
        // separately.
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.saleStop, c.stop) << c.hour;
        EXPECT_EQ(number(line(), "saleprice2"), c.price) << c.size.toStdString();
        EXPECT_EQ(text(line(), "okind"), QString::fromUtf8(c.okind));
    }
}

TEST_P(Promotions, TimedPromotionDaysAndHolidays)
{
    s.promo[1] = true;
    db->add("promotion1", promo({{"promprice", 80}, {"day1", 1}, {"day10", 1}}));
    at(kMonday, 12, 0);
    // Monday is marked by day1, so the promotion holds and day10 does not come into play.
    EXPECT_FALSE(sell(100, 10).promotionStop);
    EXPECT_EQ(number(line(), "saleprice"), 90);   // the promoted 80 and the seasoning's 10
    at(kTuesday, 12, 0);
    // Tuesday is not marked, and with day10 at 1 the goods may not be sold on such a day at all.
    EXPECT_TRUE(sell().promotionStop);
    // With day10 0 the goods sells at its price on other days.
    db->source().update("promotion1", {}, {{"day10", 0}});
    EXPECT_FALSE(sell().promotionStop);
    EXPECT_EQ(number(line(), "saleprice"), 100);
    EXPECT_EQ(text(line(), "okind"), QString());
    // day9 and day8 on a holiday: not valid.
    db->source().update("promotion1", {}, {{"day1", 0}, {"day9", 1}, {"day8", 1}});
    // Makes the Tuesday on the clock a holiday. With day10 still 0 the invalid day only costs the
    // promotion and the sale goes on at 100.
    db->add("holitem", {{"holdate", kTuesday}});
    EXPECT_FALSE(sell().promotionStop);
    EXPECT_EQ(number(line(), "saleprice"), 100);
    // Only day8: valid on no day at all.
    db->source().update("promotion1", {}, {{"day9", 0}, {"day10", 1}});
    at(kMonday, 12, 0);
    // day10 is 1 again, so a promotion valid on no day stops the sale even on the Monday that
    // passed at first.
    EXPECT_TRUE(sell().promotionStop);
}

TEST_P(Promotions, AQuantityPromotionOffersItsAddOnOnceEnoughIsOrdered)
{
    s.promo[2] = true;
    // Two of the sold entry earn one of entry 9 at 50 %.
    db->add("promotion2", promo({{"tsmno2", "M1"}, {"gpkno2", 9}, {"tradeqty", 2}, {"tradeqty2", 1}, {"promdis", 50}}));
    // Holds the largest quantity of each offer, so its length also tells how often the picker was
    // opened.
    QList<double> offered;
    host.addonPicker = [&](AddonOffer& o) {
        offered << o.lnMaxqty;
        EXPECT_EQ(o.lcRet_goodno, QStringLiteral("G9"));
        EXPECT_EQ(o.lcMgoodname2, QStringLiteral("tea"));
        o.lnRet_ok = 1;
        o.lnRet_gqty = 1;
    };
    sell();
    EXPECT_TRUE(offered.isEmpty());   // one counted: not enough
    sell();
    // Two sold lines of one each: INT(2 / 2) x 1 = 1.
    ASSERT_EQ(offered, QList<double>{1});
    ASSERT_EQ(order.lines.size(), 3u);
    // A reference into the order's lines; do not use it after the next sell(), which appends to
    // them.
    const Row& addon = order.lines[2].fields;
    EXPECT_EQ(number(addon, "line_no"), 3);
    EXPECT_EQ(number(addon, "pkno"), 3);
    EXPECT_EQ(number(addon, "bpkno"), 3);
    EXPECT_EQ(number(addon, "saleprice"), 25);   // 50 % of the add-on's list price 50
    EXPECT_EQ(number(addon, "cost"), 20);
    EXPECT_EQ(number(addon, "tskno"), 5);
    EXPECT_EQ(text(addon, "okind"), S("促"));
    EXPECT_EQ(text(addon, "gnote15"), QStringLiteral("Y"));
    // The mark is set on the lines that earned the add-on too, and that keeps them from being
    // counted again.
    EXPECT_EQ(text(order.lines[0].fields, "gnote15"), QStringLiteral("Y"));
    sell();
    EXPECT_EQ(offered.size(), 1);   // the used lines count no more: one again

    // An earlier line of 2 and the new one count 3: INT(3 / 2) x 1 = 1 offered.
    order = {};
    // Put in by hand without the mark, so its quantity of 2 still counts.
    order.lines.push_back({{{"line_no", 1}, {"pkno", 1}, {"tradeqty", 2}, {"tsmno", "M1"}, {"tsgno", 1}}, false});
    order.imaxno = 1;
    sell();
    EXPECT_EQ(offered.last(), 1);
    EXPECT_EQ(addonMaximum(3, 2, 1), 1);
    // Whole sets only: INT(5 / 2) x 2 = 4, the fifth piece earning nothing.
    EXPECT_EQ(addonMaximum(5, 2, 2), 4);
    EXPECT_EQ(addonMaximum(0, 2, 1), 0);
}

TEST_P(Promotions, AnAmountThresholdCountsTheRestOfTheOrder)
{
    s.promo[3] = true;
    db->add("promotion4", promo({{"dstype", 2}, {"setamo", 500}, {"promprice", 70}}));
    // Its threshold of 1 would be met at once and give a price of 1, so the prices below show that
    // rows of this type are passed over here.
    db->add("promotion4", promo({{"dstype", 1}, {"setamo", 1}, {"promprice", 1}}));   // checkout's
    // 2 x 240 = 480, just short of 500. Counting the line marked 刪 below, or the new goods at 100,
    // would reach the threshold and wrongly give 70.
    order.lines.push_back({{{"line_no", 1}, {"pkno", 1}, {"tradeqty", 2}, {"saleprice", 240}}, false});
    order.lines.push_back({{{"line_no", 2}, {"pkno", 2}, {"tradeqty", 1}, {"saleprice", 999}, {"okind", S("刪")}}, false});
    sell(100);
    EXPECT_EQ(number(line(), "saleprice"), 100);   // 480 with the goods line itself left out
    // 2 x 260 = 520 meets the threshold without any other line.
    order.lines[0].fields["saleprice"] = 260;
    sell(100);
    EXPECT_EQ(number(line(), "saleprice"), 70);
}

TEST_P(Promotions, PairedGoodsAreOfferedAtTheirPromotionPrices)
{
    s.promo[4] = true;
    // Seeded before the row with line_no 1, so the offer has to be put in order. This row carries
    // a fixed price, the other a percentage of the entry's list price.
    db->add("promotion5", promo({{"promno", "P1"}, {"line_no", 2}, {"tsmno2", "M1"}, {"gpkno2", 8}, {"tradeqty", 1}, {"tradeqty2", 2}, {"promprice", 45}}));
    db->add("promotion5", promo({{"promno", "P1"}, {"line_no", 1}, {"tsmno2", "M1"}, {"gpkno2", 9}, {"tradeqty", 1}, {"tradeqty2", 1}, {"promdis", 80}}));
    host.pairingPicker = [](PairingOffer& o) {
        // A failed ASSERT leaves only this picker, not the test; no row would then be ticked and
        // the count of lines below would fail.
        ASSERT_EQ(o.rows.size(), 2u);
        EXPECT_EQ(text(o.rows[0].plan, "goodname2"), QStringLiteral("cake"));
        EXPECT_EQ(number(o.rows[0].plan, "promprice"), 40);   // 80 % of 50
        for (PairingRow& r : o.rows)
            r.chkmark = 1;
    };
    sell();
    ASSERT_EQ(order.lines.size(), 3u);
    struct Expect { double lineNo, pkno, bpkno, price, qty; const char* goodno; };
    const Expect lines[] = {{2, 2, 2, 40, 1, "G9"}, {3, 3, 3, 45, 2, "G8"}};
    for (int i = 0; i < 2; ++i) {
        const Row& l = order.lines[static_cast<size_t>(i + 1)].fields;
        EXPECT_EQ(number(l, "line_no"), lines[i].lineNo);
        EXPECT_EQ(number(l, "pkno"), lines[i].pkno);
        EXPECT_EQ(number(l, "bpkno"), lines[i].bpkno);
        EXPECT_EQ(number(l, "saleprice"), lines[i].price);
        EXPECT_EQ(number(l, "tradeqty"), lines[i].qty);
        EXPECT_EQ(text(l, "goodno"), QLatin1String(lines[i].goodno));
    }
    // The caller's line number has moved on with the two added lines, so the next line would not
    // take a number in use.
    EXPECT_EQ(last, 3);
}

TEST_P(Promotions, AFailedCostLookUpOfAPairedGoodsShowsItsBoxAndWritesNoLine)
{
    if (!test::onServer(GetParam()))
        GTEST_SKIP() << "only the server fails in use";
    s.promo[4] = true;
    db->add("promotion5", promo({{"promno", "P1"}, {"line_no", 1}, {"tsmno2", "M1"}, {"gpkno2", 9}, {"tradeqty", 1}, {"tradeqty2", 1}, {"promdis", 80}}));
    host.pairingPicker = [&](PairingOffer& o) {
        for (PairingRow& r : o.rows)
            r.chkmark = 1;
        // The offer has already been read by now, so the failure falls on the cost look-up that
        // follows the picker.
        db->dropServerTable("st_goods");   // the connection fails while the picker is open
    };
    test::Boxes answers;
    answers.expect(S("無法建立通道,請重新進入系統"));
    EXPECT_FALSE(sell().ok);
    // The line left is the sold goods itself, written before the rules ran.
    EXPECT_EQ(order.lines.size(), 1u);   // no paired line at a cost of 0
}

TEST_P(Promotions, AStoppedSaleIsWithdrawnByTheGoodsTouch)
{
    s.promo[0] = true;
    db->add("promotion3", promo({{"promprice", 80}}));
    // One minute before the period begins at 10:00.
    at(kMonday, 9, 59);
    GoodsTouchHost gh;
    // Handed over after at(), so the touch runs on the clock just set.
    gh.promotions = host;
    int shown = 0;
    gh.display = [&](const OrderView&) { ++shown; };
    OrderView o;
    OrderBoxes boxes;
    // Filled by hand in place of a goods row, with the keys, name and price the touch works from.
    TouchButton b;
    b.ptsmenuno = "M1";
    b.ptskno = 1;
    b.ptsgno = 1;
    b.pgoodname = "tea";
    b.pgoodno = "G1";
    b.pprice = 100;
    test::Boxes answers;
    answers.expect(S("此商品為限時銷售"));
    EXPECT_EQ(touchGoods(b, {}, o, boxes, db->source(), s, gh), TouchOutcome::Stopped);
    ASSERT_EQ(o.lines.size(), 1u);
    // The withdrawn line stays in the order, marked as deleted, and its number is not given back:
    // imaxno remains 1.
    EXPECT_TRUE(o.lines[0].deleted);
    EXPECT_EQ(o.imaxno, 1);
    EXPECT_EQ(boxes.getkey6, 0);
    EXPECT_EQ(shown, 1);   // the customer display shows what is left of the order
}

INSTANTIATE_TEST_SUITE_P(EverySource, Promotions, ::testing::ValuesIn(test::everySource()), test::tablesName);

}  // namespace
