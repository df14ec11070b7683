// The goods tiles' sale line: stop-sale periods, code or bar code, the price rules, the
// components of assembled goods, and the customer display's bytes.

#include "ordering_fixture.h"
#include "platform/text/big5.h"
#include "support/boxes.h"
#include "touch/goods_tiles.h"
#include "core/globals.h"
#include "support/temp_site.h"

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

// Each test runs once per table location, with its own database, settings, order and boxes. Within
// one test, though, every touchTile call works on the same order and boxes, so the loops below
// clear the order, and the boxes where they matter, before a touch whose first line or totals they
// check.
class Tiles : public ::testing::TestWithParam<test::Tables> {
protected:
    // The seeded figures differ so that a result tells where it came from: 100 is the list price,
    // 80 the level 2 price, 77 the price list, 40 the last cost and 35 the standard cost. Keep
    // them distinct when changing one, or a wrong source could still pass.
    void SetUp() override
    {
        db = std::make_unique<test::OrderingDb>(GetParam());
        db->add("goods", {{"goodno", "A1"}, {"goodname", S("咖啡")}, {"gbarcode", "4710001"}, {"listprice", 100},
                          {"listprice2", 80}, {"discrate", 90}, {"cost", 40}, {"scost", 35},
                          {"photopath", "a1.jpg"}});
        db->add("goods", {{"goodno", "P1"}, {"goodname", "part"}, {"listprice", 5}});
        db->add("ctm", {{"ctmno", "C1"}, {"ctmkindno", 2}, {"discrate", 50}});
        // The price list ends on the very day SetUp sets the clock to, so the tests run on its
        // last valid day.
        db->add("cgitem", {{"ctmno", "C1"}, {"goodno", "A1"}, {"price", 77}, {"enddate", QDate(2026, 6, 30)}});
        on(QDate(2026, 6, 30));
    }
    // Replaces the clock the touch reads, so results do not depend on the day the tests run. The
    // lambda copies day and hour, since it is called long after this method has returned. Noon
    // lies inside the 0:00 to 23:59 hours of the promotions added below.
    void on(QDate day, int hour = 12) { host.promotions.now = [=] { return QDateTime(day, QTime(hour, 0)); }; }

    std::unique_ptr<test::OrderingDb> db;
    TileSettings s;
    TileHost host;
    OrderView order;
    OrderBoxes boxes;
};

// Every case prices the same goods, so a difference comes from the mode, the level switch or the
// customer alone. NONE has neither a customer row nor a price list row, which tests the fall back
// to 100.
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
        // The check reads lines[0], which is this touch's line only if the order starts empty.
        order = {};
        ASSERT_EQ(touchTile("A1", QLatin1String(c.customer), order, boxes, db->source(), s, host), TouchOutcome::Written);
        EXPECT_EQ(number(order.lines[0].fields, "saleprice"), c.price) << c.mode << c.customer;
    }
    // The settings still hold the last case, mode 4 with levelZero off. A case added at the end of
    // the table would change what this touch tests.
    on(QDate(2026, 7, 1));   // the price list has ended
    order = {};
    touchTile("A1", "C1", order, boxes, db->source(), s, host);
    EXPECT_EQ(number(order.lines[0].fields, "saleprice"), 100);
}

TEST_P(Tiles, ABarCodeFindsTheGoodsAndAnAssemblyAddsItsParts)
{
    // The bom row marks A1 as assembled and the bitem row names its part, P1 with quantity 2.
    // Without them the touch would write the goods line alone.
    db->add("bom", {{"goodno", "A1"}});
    db->add("bitem", {{"goodno", "A1"}, {"line_no", 1}, {"bgoodno", "P1"}, {"qty", 2}});
    s.standardCost = true;
    // The line number comes from the order's lines, but pkno continues this counter, so the goods
    // line is expected to have line_no 1 and pkno 8.
    order.imaxno = 7;
    // This invoice kind adds the tax to the total: 5 % of 100 is 5, which gives the 105 checked
    // below.
    boxes.getkey11 = S("三聯");
    ASSERT_EQ(touchTile("4710001", {}, order, boxes, db->source(), s, host), TouchOutcome::Written);
    ASSERT_EQ(order.lines.size(), 2u);
    EXPECT_EQ(touch::text(order.lines[0].fields, "goodno"), QStringLiteral("A1"));
    EXPECT_EQ(number(order.lines[0].fields, "pkno"), 8);
    // standardCost chooses scost 35; the last cost would have given 40.
    EXPECT_EQ(number(order.lines[0].fields, "cost"), 35);
    EXPECT_EQ(touch::text(order.lines[1].fields, "okind"), S("附"));
    EXPECT_EQ(number(order.lines[1].fields, "line_no"), 2);
    // The part has a list price of 5, yet its line costs nothing because the goods line already
    // carries the whole price. The total before tax therefore stays 100.
    EXPECT_EQ(number(order.lines[1].fields, "saleprice"), 0);
    EXPECT_EQ(boxes.stextbox8, 2);
    EXPECT_EQ(boxes.getkey7, 5);
    EXPECT_EQ(boxes.stextbox3, 105);
}

TEST_P(Tiles, StoppedOrUnknownGoodsAreRefused)
{
    // The period ends on the fixture's current day, so this also shows that the last day still
    // counts as stopped.
    db->add("endsales", {{"goodno", "A1"}, {"begdate", QDate(2026, 6, 1)}, {"enddate", QDate(2026, 6, 30)}});
    // One box is expected for each of the three touches, in the order the touches are made: two
    // for the stop, one for the unknown code.
    test::Boxes answers;
    answers.expect(S("此商品目前於2026/06/01~2026/06/30停賣狀態,請選擇其它商品"));
    answers.expect(S("此商品目前於2026/06/01~2026/06/30停賣狀態,請選擇其它商品"));
    answers.expect(S("無此貨品,請重新輸入"));
    EXPECT_EQ(touchTile("A1", {}, order, boxes, db->source(), s, host), TouchOutcome::Stopped);
    // Scanned by its bar code, the goods is stopped all the same.
    EXPECT_EQ(touchTile("4710001", {}, order, boxes, db->source(), s, host), TouchOutcome::Stopped);
    // An unknown code gives Nothing and not Stopped, so a caller can tell the two refusals apart.
    EXPECT_EQ(touchTile("ZZ", {}, order, boxes, db->source(), s, host), TouchOutcome::Nothing);
    EXPECT_TRUE(order.lines.empty());
}

// First whole touches with one layout, then the cutting function alone with other layouts. Columns
// count from 1: in 21A100123XYZ, columns 3-4 give A1, columns 5-9 give 00123, read as 123, and
// columns 10-12 give XYZ.
TEST_P(Tiles, ACombinedBarCodeGivesTheGoodsThePriceAndTheRemark)
{
    // "21", the goods code in 3-4, the price in 5-9, the remark in 10-12.
    s.barcode = {true, 3, 2, 5, 5, 10, 3};
    s.localTile = true;
    QStringList pictures;
    // Collects the picture path of each touch, to show below that refused codes display no
    // picture.
    host.picture = [&](const QString& path) { pictures << path; };
    struct Case { const char* code; TouchOutcome outcome; const char* goodno; double price; const char* rem; };
    const Case cases[] = {
        {"21A100123XYZ", TouchOutcome::Written, "A1", 123, "XYZ"},
        {"21A100000XYZ", TouchOutcome::Written, "A1", 100, "XYZ"},   // no price in it: the price rule
        {"A1", TouchOutcome::Written, "A1", 100, ""},                // a plain code is not cut
        {"4710001", TouchOutcome::Written, "A1", 100, ""},           // nor a bar code of the goods
        {"21ZZ00123", TouchOutcome::Nothing, "", 0, ""},              // its goods code is unknown
        {"21A", TouchOutcome::Nothing, "", 0, ""},                    // too short to hold a goods code
    };
    test::Boxes answers;
    // One box for each of the two codes that end in Nothing.
    answers.expect(S("無此貨品,請重新輸入")).expect(S("無此貨品,請重新輸入"));
    for (const Case& c : cases) {
        order = {};
        ASSERT_EQ(touchTile(QLatin1String(c.code), {}, order, boxes, db->source(), s, host), c.outcome) << c.code;
        // A refused code writes no line, so lines[0] must not be read for it.
        if (c.outcome != TouchOutcome::Written)
            continue;
        const Row& line = order.lines[0].fields;
        EXPECT_EQ(touch::text(line, "goodno"), QLatin1String(c.goodno)) << c.code;
        EXPECT_EQ(number(line, "saleprice"), c.price) << c.code;
        EXPECT_EQ(touch::text(line, "rem"), QLatin1String(c.rem)) << c.code;
    }
    // Four of the six codes are written and all of them find A1, hence four times its photopath.
    EXPECT_EQ(pictures, QStringList(4, QStringLiteral("a1.jpg")));

    // The cut needs no database. A missing price or remark still gives a result, with 0 or an
    // empty text, whereas a missing goods part gives none at all. In the second case the remark
    // starts at column 5 directly after the goods code, so 21A1XYZ gives A1 and XYZ.
    struct Cut { CombinedBarcode layout; const char* code; bool cut; const char* goodno; double price; const char* rem; };
    const Cut cuts[] = {
        {{false, 3, 2, 5, 5, 10, 3}, "21A100123XYZ", false, "", 0, ""},   // the layout is off
        {{true, 3, 2, 0, 0, 5, 3}, "21A1XYZ", true, "A1", 0, "XYZ"},       // no price part
        {{true, 3, 2, 5, 5, 10, 3}, "21A100", true, "A1", 0, ""},          // the code ends in its price
        {{true, 0, 0, 5, 5, 10, 3}, "21A100123XYZ", false, "", 0, ""},   // no goods part
    };
    for (const Cut& c : cuts) {
        const auto parts = cutCombinedBarcode(QLatin1String(c.code), c.layout);
        ASSERT_EQ(parts.has_value(), c.cut) << c.code;
        // Where no cut is expected there are no parts, and reading them would be undefined.
        if (!parts)
            continue;
        EXPECT_EQ(parts->goodno, QLatin1String(c.goodno));
        EXPECT_EQ(parts->price, c.price);
        EXPECT_EQ(parts->remark, QLatin1String(c.rem));
    }
}

// The same goods and customer are priced with localTile on and off. In mode 3 the customer's 50 %
// would turn -50 into -25, which is expected only with localTile off; mode 0 gives -50 either way.
TEST_P(Tiles, DiscountGoodsKeepTheirNegativeListPrice)
{
    db->add("goods", {{"goodno", "D1"}, {"goodname", S("折價券")}, {"kindno", S("折扣券")}, {"listprice", -50}});
    db->add("ctm", {{"ctmno", "C2"}, {"discrate", 50}});
    struct Case { bool localTile; const char* mode; double price; };
    const Case cases[] = {
        {true, "3", -50},    // the customer's discount does not touch a discount
        {false, "3", -25},   // the server's tile prices it by the rule
        {true, "0", -50},
        {false, "0", -50},
    };
    for (const Case& c : cases) {
        s.localTile = c.localTile;
        s.priceMode = QLatin1String(c.mode);
        // D1 has no second price, so level 0 keeps the calculation on its list price of -50.
        s.levelZero = true;
        order = {};
        ASSERT_EQ(touchTile("D1", "C2", order, boxes, db->source(), s, host), TouchOutcome::Written);
        EXPECT_EQ(number(order.lines[0].fields, "saleprice"), c.price) << c.localTile << c.mode;
        // The boxes are not cleared between cases, so this also shows that the total is worked out
        // anew from the order and not added to the previous one.
        EXPECT_EQ(boxes.getkey6, c.price);
    }
}

TEST_P(Tiles, TheTimedPromotionOfTheGoodsFirstMenuEntry)
{
    // The goods' first entry by menu code is M1/3; its promotions decide.
    db->add("tsmmg", {{"tsmno", "M2"}, {"kpkno", 1}, {"pkno", 4}, {"goodno", "A1"}});
    // Added after M2 although its code sorts first, so that the choice cannot come from the order
    // of insertion. Only M1 is given a promotion.
    db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 2}, {"pkno", 3}, {"goodno", "A1"}});
    s.localTile = true;
    s.timedPromotion = true;
    struct Case { double day1, day10; TouchOutcome outcome; double price; const char* okind; };
    // day1 limits the promotion to Mondays, and day10 decides what happens on other days: 1
    // refuses the sale, 0 sells at the normal price. 2026-06-30 is a Tuesday, so the last two
    // cases both fall outside the promotion.
    const Case cases[] = {
        {0, 0, TouchOutcome::Written, 80, "促"},    // no day limit
        {1, 1, TouchOutcome::Stopped, 0, ""},       // Mondays only, and today is a Tuesday
        {1, 0, TouchOutcome::Written, 100, ""},     // not its day, yet it may be sold
    };
    test::Boxes answers;
    answers.expect(S("此商品為限時促銷"));
    for (const Case& c : cases) {
        // Removes the previous case's promotion so that exactly one applies. In the first pass
        // there is nothing to remove, and that must count as success too.
        ASSERT_TRUE(db->source().remove("promotion1", {{"tsmno", "M1"}}));
        db->add("promotion1", {{"tsmno", "M1"}, {"gpkno", 3}, {"begdate", QDate(2026, 6, 1)}, {"enddate", QDate(2026, 6, 30)},
                               {"beghour", 0}, {"begmin", 0}, {"endhour", 23}, {"endmin", 59}, {"promprice", 80},
                               {"day1", c.day1}, {"day10", c.day10}});
        order = {};
        boxes = {};
        ASSERT_EQ(touchTile("A1", {}, order, boxes, db->source(), s, host), c.outcome) << c.day1 << c.day10;
        // This holds for the stopped case as well: its line stays in the list, marked as deleted,
        // so code that walks the lines has to check the mark.
        ASSERT_EQ(order.lines.size(), 1u);
        const Row& line = order.lines[0].fields;
        EXPECT_EQ(touch::text(line, "tsmno"), QStringLiteral("M1"));
        EXPECT_EQ(number(line, "tskno"), 2);
        EXPECT_EQ(number(line, "tsgno"), 3);
        if (c.outcome == TouchOutcome::Stopped) {
            EXPECT_TRUE(order.lines[0].deleted);   // the line is removed
            // The deleted line no longer counts in the total.
            EXPECT_EQ(boxes.getkey6, 0);
            continue;
        }
        EXPECT_EQ(number(line, "saleprice"), c.price);
        EXPECT_EQ(touch::text(line, "okind"), S(c.okind));
    }
    s.timedPromotion = false;   // the switch off: the list price
    order = {};
    ASSERT_EQ(touchTile("A1", {}, order, boxes, db->source(), s, host), TouchOutcome::Written);
    EXPECT_EQ(number(order.lines[0].fields, "saleprice"), 100);
}

// A1 is touched twice under a promotion that asks for two of it. The gift line has to come before
// the component of the same touch, so the promotion must run before the components are written.
TEST_P(Tiles, TheQuantityPromotionOffersItsAddOnBeforeTheComponents)
{
    db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 2}, {"pkno", 3}, {"goodno", "A1"}, {"goodname2", S("咖啡")}});
    db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 7}, {"pkno", 9}, {"goodno", "P1"}, {"goodname2", "cookie"}, {"listprice", 5}});
    // gpkno and gpkno2 refer to the pkno of the menu entries above: 3 is A1, the goods bought, and
    // 9 is P1, the goods offered. Two of the first allow one of the second.
    db->add("promotion2", {{"tsmno", "M1"}, {"gpkno", 3}, {"begdate", QDate(2026, 6, 1)}, {"enddate", QDate(2026, 6, 30)},
                           {"beghour", 0}, {"begmin", 0}, {"endhour", 23}, {"endmin", 59}, {"tsmno2", "M1"},
                           {"gpkno2", 9}, {"tradeqty", 2}, {"tradeqty2", 1}});
    db->add("bom", {{"goodno", "A1"}});
    db->add("bitem", {{"goodno", "A1"}, {"line_no", 1}, {"bgoodno", "P1"}, {"qty", 1}});
    s.localTile = true;
    s.quantityPromotion = true;
    QList<double> offered;
    // Takes the place of the window that offers the add-on: it notes the highest quantity offered
    // and accepts.
    host.promotions.addonPicker = [&](AddonOffer& o) {
        offered << o.lnMaxqty;
        o.lnRet_ok = 1;
    };
    // One A1 is short of the two required, so the picker must not be called yet; the second touch
    // brings the order to two.
    ASSERT_EQ(touchTile("A1", {}, order, boxes, db->source(), s, host), TouchOutcome::Written);
    EXPECT_TRUE(offered.isEmpty());
    ASSERT_EQ(touchTile("A1", {}, order, boxes, db->source(), s, host), TouchOutcome::Written);
    EXPECT_EQ(offered, QList<double>{1});
    struct Expect { const char* goodno; const char* okind; double pkno; double price; const char* gnote15; };
    // P1 appears in two roles, told apart by okind: as a component of A1 and as the gift. Both
    // cost 0 although P1's menu price is 5, and only the gift shares the Y in gnote15 with the
    // goods lines.
    const Expect lines[] = {
        {"A1", "", 1, 100, "Y"}, {"P1", "附", 2, 0, ""},
        {"A1", "", 3, 100, "Y"}, {"P1", "促", 4, 0, "Y"},   // the gift, then the component
        {"P1", "附", 5, 0, ""},
    };
    ASSERT_EQ(order.lines.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        const Row& l = order.lines[i].fields;
        EXPECT_EQ(number(l, "line_no"), i + 1);
        EXPECT_EQ(touch::text(l, "goodno"), QLatin1String(lines[i].goodno)) << i;
        EXPECT_EQ(touch::text(l, "okind"), S(lines[i].okind)) << i;
        EXPECT_EQ(number(l, "pkno"), lines[i].pkno) << i;
        EXPECT_EQ(number(l, "saleprice"), lines[i].price) << i;
        EXPECT_EQ(touch::text(l, "gnote15"), QLatin1String(lines[i].gnote15)) << i;
    }
    // imaxno moved on with each of the five lines, while bmaxno ends at 1 although A1 was touched
    // twice.
    EXPECT_EQ(order.imaxno, 5);
    EXPECT_EQ(order.bmaxno, 1);
    EXPECT_EQ(boxes.stextbox8, 5);
    // The box keeps the name of the touched goods, not that of the gift or component written after
    // it.
    EXPECT_EQ(boxes.stextbox1, S("咖啡"));
}

// With taxByLine on, taxmark 3 takes B1 out of the tax, leaving 5 % of 100. With it off the marks
// play no part: 5 % of 150 is 7.5, which becomes 8.
TEST_P(Tiles, TaxFreeGoodsPayNoTaxWhenTheTaxIsByLine)
{
    db->add("goods", {{"goodno", "B1"}, {"goodname", "rice"}, {"listprice", 50}});
    db->add("posgoods", {{"goodno", "B1"}, {"taxmark", 3}});
    db->add("posgoods", {{"goodno", "A1"}, {"taxmark", 1}});
    struct Case { bool byLine; double tax; };
    for (const Case& c : {Case{true, 5}, Case{false, 8}}) {
        s.taxByLine = c.byLine;
        order = {};
        // Clearing the boxes also clears the invoice kind, so it must be set again afterwards or
        // no tax would be worked out.
        boxes = {};
        boxes.getkey11 = S("三聯");
        ASSERT_EQ(touchTile("A1", {}, order, boxes, db->source(), s, host), TouchOutcome::Written);
        ASSERT_EQ(touchTile("B1", {}, order, boxes, db->source(), s, host), TouchOutcome::Written);
        EXPECT_EQ(boxes.getkey6, 150);
        EXPECT_EQ(boxes.getkey7, c.tax) << c.byLine;   // 5 % of 100, or of 150 rounded
        EXPECT_EQ(boxes.stextbox3, 150 + c.tax);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySource, Tiles, ::testing::ValuesIn(test::everySource()), test::tablesName);

TEST(TileDisplay, TwoLinesOfThirtyBig5Positions)
{
    // Nineteen positions of name: the eighth Chinese character would be cut in half, so it goes.
    const QByteArray bytes = tileDisplayBytes(S("A咖啡拿鐵大杯熱飲") + S("料"), 1, 100, 105, 0);
    ASSERT_EQ(bytes.left(2), QByteArray("\x1b\x40"));
    // Cut as bytes before decoding, because a Chinese character fills two positions in this code
    // page and a QString would count it as one. The size of 62 is two leading bytes and two lines
    // of 30.
    const QByteArray first = bytes.mid(2, 30);
    EXPECT_EQ(tav::text::fromCp950(first), S("A咖啡拿鐵大杯熱 X   1      100"));
    EXPECT_EQ(tav::text::fromCp950(bytes.mid(32)), S("小計:                      105"));
    EXPECT_EQ(bytes.size(), 62);
}

// The server cases: on every server.
class TileFailure : public ::testing::TestWithParam<test::Tables> {};

// A failure in the middle of a touch must put the lines and the current line back as they were. It
// runs on servers only, because the failure is caused by dropping a server table.
TEST_P(TileFailure, AFailedPromotionReadWithdrawsTheTouch)
{
    test::OrderingDb db(GetParam());
    db.add("goods", {{"goodno", "A1"}, {"listprice", 100}});
    db.add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 2}, {"pkno", 3}, {"goodno", "A1"}});
    // Dropped after the seeding, so that goods and menu entry can still be read and the touch
    // fails no earlier than at the promotion.
    db.dropServerTable("ts_promotion1");
    TileSettings s;
    s.timedPromotion = true;
    OrderView order;
    // A line from before the touch, to show that the withdrawal leaves earlier lines alone.
    order.lines.push_back({{{"line_no", 1}, {"pkno", 1}, {"goodno", "Z9"}, {"tradeqty", 1}}, false});
    order.imaxno = 1;
    order.current = 0;
    OrderBoxes boxes;
    test::Boxes answers;
    answers.expect(S("無法建立通道,請重新進入系統"));
    EXPECT_EQ(touchTile("A1", {}, order, boxes, db.source(), s, {}), TouchOutcome::Withdrawn);
    ASSERT_EQ(order.lines.size(), 1u);
    EXPECT_EQ(touch::text(order.lines[0].fields, "goodno"), QStringLiteral("Z9"));
    EXPECT_EQ(order.current, 0);
    EXPECT_EQ(order.imaxno, 2);   // the counter stays advanced
}

INSTANTIATE_TEST_SUITE_P(Servers, TileFailure, ::testing::ValuesIn(test::serverSources()), test::tablesName);

// Writes value into a mark at a position counted from 1. The padding to 500 gives a short or empty
// mark the position to write to, and replacing just as many characters as value has leaves the
// other positions alone, so two calls on the same mark add up. Position 206 with 13 characters
// fills 206 to 218.
void setPositions(const char* string, int position, const QString& value)
{
    const QString name = QStringLiteral("_xsysmark") + QLatin1String(string);
    QString s = core::globals().text(name).leftJustified(500, QLatin1Char(' '));
    s.replace(position - 1, value.size(), value);
    core::globals().setText(name, s);
}

TEST(TileSettings, TheLocalTileReadsItsOwnPositions)
{
    test::TempSite site;
    // One digit for the switch, then six numbers of two digits each: 1, 03, 02, 05, 05, 10, 03.
    // They are the values checked below, in the same order.
    setPositions("5", 206, QStringLiteral("1030205051003"));
    setPositions("5", 394, QStringLiteral("!"));
    setPositions("9", 299, QStringLiteral("11"));
    const TileSettings local = tileSettings(false);
    EXPECT_TRUE(local.localTile);
    EXPECT_TRUE(local.barcode.on);
    EXPECT_EQ(local.barcode.goodsColumn, 3);
    EXPECT_EQ(local.barcode.goodsLength, 2);
    EXPECT_EQ(local.barcode.priceColumn, 5);
    EXPECT_EQ(local.barcode.priceLength, 5);
    EXPECT_EQ(local.barcode.remarkColumn, 10);
    EXPECT_EQ(local.barcode.remarkLength, 3);
    EXPECT_TRUE(local.taxByLine);
    EXPECT_TRUE(local.timedPromotion);
    EXPECT_TRUE(local.quantityPromotion);
    // The marks are still set, so it is the argument alone that turns everything off here.
    const TileSettings server = tileSettings(true);
    EXPECT_FALSE(server.localTile || server.barcode.on || server.taxByLine || server.timedPromotion ||
                 server.quantityPromotion);
}

}  // namespace
