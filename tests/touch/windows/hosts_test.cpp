// The host windows of the ordering classes under the offscreen platform: touches and page
// turns by mouse over seeded tables, read back from the widgets.

#include "support/boxes.h"
#include "support/while_modal.h"
#include "touch/ordering_fixture.h"
#include "touch/windows/choice_host.h"
#include "touch/windows/ordering_host.h"
#include "touch/windows/quantity_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tav;
using namespace tav::touch;
using namespace tav::touch::windows;
using test::S;

namespace {

// One entry per place, numbered from 1: the caption, "-" for a hidden button, and a trailing "*"
// when its tick is checked. Visibility is asked relative to the row, so a hidden button is told
// apart even if the window itself is not on screen.
QStringList shown(ButtonRowWidget* row)
{
    QStringList out;
    for (int i = 1; i <= row->places(); ++i) {
        TouchButtonWidget* b = row->button(i);
        QString caption = b->isVisibleTo(row) ? b->gname()->text() : QStringLiteral("-");
        if (b->tick() && b->tick()->isChecked())
            caption += QLatin1Char('*');
        out << caption;
    }
    return out;
}

// Places count from 1 as in shown(). The click is delivered before this returns, so a test can
// read the widgets on the next line.
void touch(ButtonRowWidget* row, int place) { QTest::mouseClick(row->button(place), Qt::LeftButton); }
void next(ButtonRowWidget* row) { QTest::mouseClick(row->pager()->nextbtn(), Qt::LeftButton); }
void back(ButtonRowWidget* row) { QTest::mouseClick(row->pager()->backbtn(), Qt::LeftButton); }

// Each test runs once per kind of table source, on its own freshly seeded database, so rows a test
// adds do not reach the next one.
class Hosts : public ::testing::TestWithParam<test::Tables> {
protected:
    void SetUp() override
    {
        db = std::make_unique<test::OrderingDb>(GetParam());
        db->add("tsmenu", {{"tsmno", "M1"}, {"tsmname", S("午餐")}});
        db->add("tsmmk", {{"tsmno", "M1"}, {"pkno", 1}, {"line_no", 1}, {"mkdname", S("飲料")}});
        // Twelve goods and twelve toppings need three pages on six places: 5, 5 and 2. Goods i
        // costs 40 + i in its row; each topping adds 5, and maxflag 2 is the limit that the
        // seasoning test runs into.
        for (int i = 1; i <= 12; ++i) {
            db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", i}, {"line_no", i}, {"goodno", QStringLiteral("G%1").arg(i)},
                              {"goodname2", QStringLiteral("drink %1").arg(i)}, {"listprice", 40 + i}, {"cost", 10}});
            db->add("tststm", {{"gtstno", "TOP"}, {"pkno", i}, {"line_no", i}, {"tstname", QStringLiteral("top %1").arg(i)},
                               {"addprice", 5}, {"maxflag", 2}});
        }
        // G1 is the one drink with a master row, so its price is 100 where its menu row says 41.
        // Drink 2 has none and sells at its row's 42.
        db->add("goods", {{"goodno", "G1"}, {"listprice", 100}});
        db->add("tsmmgt", {{"tsmno", "M1"}, {"kpkno", 1}, {"gpkno", 1}, {"gtstno", "TOP"}, {"line_no", 1}});
        db->add("tstst", {{"gtstno", "TOP"}, {"gtstname", S("配料")}});
        // Goods number 2 of the same kind gets a set-meal group. Its one item adds 20, and qtyflag
        // makes a touch ask for a quantity before ticking it.
        db->add("tsmmgp", {{"tsmno", "M1"}, {"kpkno", 1}, {"gpkno", 2}, {"line_no", 1}, {"gtstno", "SIDE"}, {"pkname", S("附餐")}});
        db->add("tststgi", {{"gtstno", "SIDE"}, {"pkno", 1}, {"line_no", 1}, {"pkgoodname", S("薯條")}, {"addprice", 20}, {"qtyflag", 1}});
    }
    std::unique_ptr<test::OrderingDb> db;
    TouchSettings s = test::testSettings();
};

TEST_P(Hosts, SixGoodsButtonsPageTwelveGoodsAndSellAtTheirPrices)
{
    OrderingHost host(db->source(), s, 3, 3, 6);
    // The totals checked at the end carry tax on top of the goods: 142 gives 7 of tax and 149 in
    // all.
    host.setInvoiceKind(S("三聯"));
    host.show();
    EXPECT_EQ(shown(host.menuctn()), (QStringList{S("午餐"), "-", "-"}));
    touch(host.menuctn(), 1);
    EXPECT_EQ(shown(host.kindctn()), (QStringList{S("飲料"), "-", "-"}));
    // A full page fills five of the six places and leaves the last one empty, even while more
    // goods follow.
    const QStringList pages[] = {{"drink 1", "drink 2", "drink 3", "drink 4", "drink 5", "-"},
                                 {"drink 6", "drink 7", "drink 8", "drink 9", "drink 10", "-"},
                                 {"drink 11", "drink 12", "-", "-", "-", "-"}};
    EXPECT_EQ(shown(host.goodctn()), pages[0]);
    EXPECT_TRUE(host.goodctn()->pager()->isVisible());
    EXPECT_EQ(host.goodctn()->button(1)->gprice()->text(), QStringLiteral("NT$100"));
    // Measured on a full page, to compare with the same button on the last page, where four places
    // are hidden.
    const QSize place = host.goodctn()->button(1)->size();
    next(host.goodctn());
    EXPECT_EQ(shown(host.goodctn()), pages[1]);
    next(host.goodctn());
    EXPECT_EQ(shown(host.goodctn()), pages[2]);
    // Lets the pending layout work run first; without it the size could be read before the row had
    // a chance to stretch.
    QApplication::processEvents();
    EXPECT_EQ(host.goodctn()->button(1)->size(), place);   // a short page does not stretch its buttons
    // A further turn on the last page changes nothing. It must not be counted either: the two
    // turns back below have to land on the first page.
    next(host.goodctn());
    EXPECT_EQ(shown(host.goodctn()), pages[2]);
    back(host.goodctn());
    back(host.goodctn());
    EXPECT_EQ(shown(host.goodctn()), pages[0]);

    touch(host.goodctn(), 1);   // 100, the master's price
    touch(host.goodctn(), 2);   // 42, the row's
    // Stops the test here if a sale is missing, since the next check indexes the second line.
    ASSERT_EQ(host.order().lines.size(), 2u);
    EXPECT_EQ(number(host.order().lines[1].fields, "line_no"), 2);
    EXPECT_EQ(host.box("stextbox1")->text(), QStringLiteral("drink 2"));
    EXPECT_EQ(host.box("stextbox8")->text(), QStringLiteral("2"));
    EXPECT_EQ(host.box("stextbox5")->text(), QStringLiteral("2"));
    EXPECT_EQ(host.box("getkey6")->text(), QStringLiteral("142"));
    EXPECT_EQ(host.box("getkey7")->text(), QStringLiteral("7"));   // 7.1 to no decimals
    EXPECT_EQ(host.box("stextbox3")->text(), QStringLiteral("149"));
}

TEST_P(Hosts, SeasoningItemsPageAndTickWithinTheGroupsLimit)
{
    // The window writes its picks into this object and the test reads them back, so it is declared
    // first and outlives the window.
    Selection sel;
    ChoiceHost host(db->source(), s, sel, false, 3, 3, 6);
    // Menu M1, kind 1, goods 1: the keys under which SetUp links the TOP group.
    ASSERT_TRUE(host.open("M1", 1, 1));
    host.show();
    EXPECT_EQ(shown(host.groups()), (QStringList{S("配料"), "-", "-"}));
    touch(host.groups(), 1);
    EXPECT_EQ(shown(host.items()), (QStringList{"top 1", "top 2", "top 3", "top 4", "top 5", "-"}));
    EXPECT_EQ(host.items()->button(1)->gprice()->text(), QStringLiteral("+5"));
    touch(host.items(), 2);
    next(host.items());
    next(host.items());
    EXPECT_EQ(shown(host.items()), (QStringList{"top 11", "top 12", "-", "-", "-", "-"}));
    // Place 2 is top 2 on the first page and top 12 on the third, so a pick has to be kept by item
    // and not by place.
    touch(host.items(), 2);
    // Each pick is a comma, the group's code and the item's number aligned right, so 12 has one
    // blank fewer before it than 2. The pick from the first page is still there after two page
    // turns.
    EXPECT_EQ(sel.lcOmemo, QStringLiteral(",TOP                          2,TOP                         12"));
    EXPECT_EQ(host.box(2)->text(), QStringLiteral("top 2(+5),top 12(+5)"));
    // Two toppings at 5 each.
    EXPECT_EQ(host.box(4)->text(), QStringLiteral("10"));
    {
        test::Boxes boxes;
        // Expected before the touch, because the message comes up while the touch is still being
        // handled.
        boxes.expect(S("最多只能選2項"));
        touch(host.items(), 1);
    }
    // The refused third item stays without a tick and the earlier one keeps its own.
    EXPECT_EQ(shown(host.items()), (QStringList{"top 11", "top 12*", "-", "-", "-", "-"}));
    back(host.items());
    back(host.items());
    EXPECT_EQ(shown(host.items()).at(1), QStringLiteral("top 2*"));
}

TEST_P(Hosts, ASetMealItemAsksItsQuantityAndACancelTicksNothing)
{
    // An empty answer stands for a cancelled question. With 2 the memo ends in the item's number
    // and then the quantity, and the button's note reads X2.
    struct Case { std::optional<double> answer; const char* memo; const char* shown; const char* note; const char* text; };
    const Case cases[] = {
        {2, ",SIDE                         1    2", "薯條*", "X2", "薯條(+20)"},
        {std::nullopt, "", "薯條", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memo);
        Selection sel;
        ChoiceHost host(db->source(), s, sel, true, 0, 3, 4);
        // Starts at a value the window would not pass, so the 0 checked below also proves that the
        // question was asked.
        double asked = -1;
        // Answers in place of the quantity window, so no modal window opens in this test.
        host.setQuantityAsk([&](double current) {
            asked = current;
            return c.answer;
        });
        ASSERT_TRUE(host.open("M1", 1, 2));
        host.show();
        touch(host.groups(), 1);
        touch(host.items(), 1);
        EXPECT_EQ(asked, 0);   // an item not yet ticked has no quantity
        EXPECT_EQ(sel.lcPmemo, QString::fromUtf8(c.memo));
        EXPECT_EQ(host.items()->button(1)->gnote()->text(), QString::fromUtf8(c.note));
        EXPECT_EQ(shown(host.items()).first(), S(c.shown));
        EXPECT_EQ(host.box(1)->text(), S(c.text));
    }
}

TEST_P(Hosts, ASizedSeasonedGoodsAndASetMealSellThroughTheirChoiceWindows)
{
    db->add("tsmmk", {{"tsmno", "M1"}, {"pkno", 2}, {"line_no", 2}, {"mkdname", S("餐點")}});
    // sizeqty and tstqty match the two size rows and the one seasoning group added below for goods
    // 21; pakqty does the same for the set meal's one group.
    db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 2}, {"pkno", 21}, {"line_no", 1}, {"goodno", "G21"}, {"goodname2", S("奶茶")},
                      {"listprice", 50}, {"sizeqty", 2}, {"tstqty", 1}});
    db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 2}, {"pkno", 22}, {"line_no", 2}, {"goodno", "G22"}, {"goodname2", S("套餐")},
                      {"listprice", 120}, {"pakmark", 1}, {"pakqty", 1}});
    db->add("tsmmgs", {{"tsmno", "M1"}, {"kpkno", 2}, {"gpkno", 21}, {"line_no", 1}, {"pkno", 1}, {"sizename", S("中杯")}, {"listprice", 50}});
    db->add("tsmmgs", {{"tsmno", "M1"}, {"kpkno", 2}, {"gpkno", 21}, {"line_no", 2}, {"pkno", 2}, {"sizename", S("大杯")}, {"listprice", 65}});
    db->add("tsmmgt", {{"tsmno", "M1"}, {"kpkno", 2}, {"gpkno", 21}, {"gtstno", "ICE"}, {"line_no", 1}});
    db->add("tstst", {{"gtstno", "ICE"}, {"gtstname", S("冰塊")}});
    db->add("tststm", {{"gtstno", "ICE"}, {"pkno", 1}, {"line_no", 1}, {"tstname", S("少冰")}});
    db->add("tststm", {{"gtstno", "ICE"}, {"pkno", 2}, {"line_no", 2}, {"tstname", S("珍珠")}, {"addprice", 10}});
    db->add("tsmmgp", {{"tsmno", "M1"}, {"kpkno", 2}, {"gpkno", 22}, {"line_no", 1}, {"gtstno", "SIDE"}, {"pkname", S("附餐")}});

    OrderingHost host(db->source(), s, 3, 3, 6);
    host.show();
    touch(host.menuctn(), 1);
    touch(host.kindctn(), 2);
    ASSERT_EQ(shown(host.goodctn()).mid(0, 2), (QStringList{S("奶茶"), S("套餐")}));

    // The size and seasoning window opens on the first group's items; a size and an item, confirmed.
    const auto pick = [&](int goods, const std::function<void(ChoiceHost&)>& inside) {
        // The touch does not return until the window it opens is closed, so the steps run inside
        // it have to end with a click on confirm or cancel.
        return test::whileModal<ChoiceHost>([&] { touch(host.goodctn(), goods); }, inside);
    };
    ASSERT_TRUE(pick(1, [&](ChoiceHost& w) {
        EXPECT_EQ(shown(w.items()).mid(0, 3), (QStringList{S("少冰"), S("珍珠"), "-"}));
        touch(w.sizes(), 2);
        touch(w.items(), 2);
        QTest::mouseClick(w.confirmButton(), Qt::LeftButton);
    }));
    ASSERT_EQ(host.order().lines.size(), 1u);
    const Row tea = host.order().lines[0].fields;
    EXPECT_EQ(number(tea, "saleprice"), 75);   // the large size's 65 and 10 for the pearls
    EXPECT_EQ(number(tea, "saleprice2"), 65);
    // The remark joins the size's name and the seasoning with its extra price, while smemo holds
    // the chosen size's number, padded with blanks on the left.
    EXPECT_EQ(text(tea, "rem"), S("大杯/珍珠(+10)"));
    EXPECT_EQ(tea.value("smemo").toString(), QStringLiteral("         2"));
    EXPECT_EQ(host.box("stextbox1")->text(), S("奶茶"));

    // The set-meal window opens on the side dishes: the one that asks for its quantity is
    // ticked with the quantity window's answer, and confirmed it sells that many.
    const auto askedQuantity = [&](ChoiceHost& w, const std::function<void(QuantityWindow&)>& answer) {
        // This window opens on top of the choice window, which stays open and still needs its own
        // confirm or cancel afterwards.
        return test::whileModal<QuantityWindow>([&] { touch(w.items(), 1); }, answer);
    };
    ASSERT_TRUE(pick(2, [&](ChoiceHost& w) {
        EXPECT_EQ(shown(w.items()).first(), S("薯條"));
        EXPECT_TRUE(askedQuantity(w, [](QuantityWindow& q) {
            // The window starts at 1 for an item not yet ticked. Entering 3 makes sure that the
            // quantity sold comes from the entry and not from that start value.
            EXPECT_EQ(q.quantityBox()->value(), 1);
            q.quantityBox()->setValue(3);
            QTest::mouseClick(q.confirmButton(), Qt::LeftButton);
        }));
        QTest::mouseClick(w.confirmButton(), Qt::LeftButton);
    }));
    // The meal adds two lines, its own and one for the side dish, after the tea's.
    ASSERT_EQ(host.order().lines.size(), 3u);
    const Row meal = host.order().lines[1].fields;
    // 120 for the meal and 20 for the side dish. The extra price counts once although three are
    // taken; the quantity shows in the memo and on the side dish's own line.
    EXPECT_EQ(number(meal, "saleprice"), 140);
    EXPECT_EQ(text(meal, "pgrem"), S("薯條(+20)"));
    EXPECT_EQ(meal.value("pmemo").toString(), QStringLiteral(",SIDE                         1    3"));
    EXPECT_EQ(text(host.order().lines[2].fields, "goodname2"), S("-薯條"));
    EXPECT_EQ(number(host.order().lines[2].fields, "tradeqty"), 3);

    // A cancelled pick sells nothing, nor does a cancelled quantity tick anything.
    ASSERT_TRUE(pick(1, [&](ChoiceHost& w) {
        // A size is chosen before the cancel, so the test covers dropping a pick already begun.
        touch(w.sizes(), 1);
        QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
    }));
    ASSERT_TRUE(pick(2, [&](ChoiceHost& w) {
        EXPECT_TRUE(askedQuantity(w, [](QuantityWindow& q) { QTest::mouseClick(q.cancelButton(), Qt::LeftButton); }));
        EXPECT_EQ(shown(w.items()).first(), S("薯條"));
        EXPECT_EQ(w.box(1)->text(), QString());
        QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
    }));
    // Still the tea, the meal and its side dish.
    EXPECT_EQ(host.order().lines.size(), 3u);
    EXPECT_EQ(host.box("stextbox8")->text(), QStringLiteral("3"));
}

INSTANTIATE_TEST_SUITE_P(EverySource, Hosts, ::testing::ValuesIn(test::everySource()), test::tablesName);

}  // namespace
