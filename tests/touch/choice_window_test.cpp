// The choice windows: group buttons and their item pages, the pagers, and the choice buttons
// writing the selection strings.

#include "ordering_fixture.h"
#include "support/boxes.h"
#include "touch/choice_window.h"

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

// Runs each TEST_P once for every value of test::everySource(). Database, settings and selection
// are members, and gtest builds a new fixture for each run, so a test may change them without
// touching the next.
class ChoiceTest : public ::testing::TestWithParam<test::Tables> {
protected:
    void SetUp() override
    {
        db = std::make_unique<test::OrderingDb>(GetParam());
        // Goods entry M1/1/1: one seasoning group of twelve items, a second group of two.
        db->add("tsmmgt", {{"tsmno", "M1"}, {"kpkno", 1}, {"gpkno", 1}, {"gtstno", "ICE"}, {"line_no", 1}});
        db->add("tsmmgt", {{"tsmno", "M1"}, {"kpkno", 1}, {"gpkno", 1}, {"gtstno", "SWEET"}, {"line_no", 2}});
        db->add("tstst", {{"gtstno", "ICE"}, {"gtstname", S("冰塊")}});
        db->add("tstst", {{"gtstno", "SWEET"}, {"gtstname", S("甜度")}});
        // Only items 1 and 2 carry a price, +12.4 and -5, which gives the sum of 7.4 checked
        // later. The maxflag of 2 goes with the limit of two entries in this group.
        for (int i = 1; i <= 12; ++i)
            db->add("tststm", {{"gtstno", "ICE"}, {"pkno", i}, {"line_no", i}, {"tstname", QStringLiteral("ice %1").arg(i)},
                               {"addprice", i == 1 ? 12.4 : (i == 2 ? -5 : 0)}, {"maxflag", 2}});
        // With oneflag on both items, ticking one drops the other.
        db->add("tststm", {{"gtstno", "SWEET"}, {"pkno", 1}, {"line_no", 1}, {"tstname", S("半糖")}, {"oneflag", 1}});
        db->add("tststm", {{"gtstno", "SWEET"}, {"pkno", 2}, {"line_no", 2}, {"tstname", S("無糖")}, {"oneflag", 1}});
        // The pkno values 7 and 8 differ from the line numbers 1 and 2, so a size string built
        // from the position would be caught.
        db->add("tsmmgs", {{"tsmno", "M1"}, {"kpkno", 1}, {"gpkno", 1}, {"line_no", 1}, {"pkno", 7}, {"sizename", S("大杯")}, {"listprice", 130}});
        db->add("tsmmgs", {{"tsmno", "M1"}, {"kpkno", 1}, {"gpkno", 1}, {"line_no", 2}, {"pkno", 8}, {"sizename", S("小杯")}, {"listprice", 90}});
        // Set meal M1/1/2: two groups, the drinks with their own add-on price.
        db->add("tsmmgp", {{"tsmno", "M1"}, {"kpkno", 1}, {"gpkno", 2}, {"line_no", 1}, {"gtstno", "MAIN"}, {"pkname", S("主餐")}});
        db->add("tsmmgp", {{"tsmno", "M1"}, {"kpkno", 1}, {"gpkno", 2}, {"line_no", 2}, {"gtstno", "DRINK"}, {"pkname", S("飲料")}});
        // The group's own 25 stands against its item's 3: the total shows the first, the item's
        // text the second.
        db->add("tststg", {{"gtstno", "DRINK"}, {"taddpri", 25}});
        // The only item with qtyflag, and the only one the tests touch with a quantity function.
        db->add("tststgi", {{"gtstno", "MAIN"}, {"pkno", 1}, {"line_no", 1}, {"pkgoodname", S("雞腿")}, {"addprice", 10}, {"qtyflag", 1}});
        db->add("tststgi", {{"gtstno", "MAIN"}, {"pkno", 2}, {"line_no", 2}, {"pkgoodname", S("排骨")}, {"addprice", 5}});
        db->add("tststgi", {{"gtstno", "DRINK"}, {"pkno", 1}, {"line_no", 1}, {"pkgoodname", S("紅茶")}, {"addprice", 3}});
    }
    // A window on entry M1/1/1 with three size buttons and four group buttons. It is still empty:
    // a test calls showGroups or showSizes before it touches anything.
    ChoiceWindow seasoning(int items = 6)
    {
        ChoiceWindow w(false, 3, 4, items);
        w.ptsmenuno = "M1";
        w.ptskno = 1;
        w.ptsgno = 1;
        return w;
    }
    // The set meal window has no size buttons, and ptsgno 2 leads it to the tsmmgp rows.
    ChoiceWindow setMeal()
    {
        ChoiceWindow w(true, 0, 4, 6);
        w.ptsmenuno = "M1";
        w.ptskno = 1;
        w.ptsgno = 2;
        return w;
    }
    // Puts caption, tick and visibility into one text per button, so that a single comparison
    // covers the row: a ticked button ends in *, a hidden one reads -.
    static QStringList captions(const ButtonRow& row)
    {
        QStringList out;
        for (const TouchButton& b : row.buttons)
            out << (b.visible ? b.caption + (b.pselect ? "*" : "") : QStringLiteral("-"));
        return out;
    }
    std::unique_ptr<test::OrderingDb> db;
    TouchSettings s = test::testSettings();
    Selection sel;
};

TEST_P(ChoiceTest, SixButtonsPageTwelveItemsInFives)
{
    ChoiceWindow w = seasoning();
    ASSERT_TRUE(showGroups(w, db->source(), s));
    EXPECT_EQ(captions(w.groups), (QStringList{S("冰塊"), S("甜度"), "-", "-"}));
    // Touches count buttons from 1, while the buttons list counts from 0: touch 1 is buttons[0].
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 1));
    // A page holds one item fewer than there are buttons, so twelve items on six buttons make
    // pages of 5, 5 and 2. The sixth button stays hidden even on a full page.
    EXPECT_EQ(w.itemPages.total, 3);
    // The same 3 is passed to turnChoicePage to turn the items; 2 turns the groups.
    EXPECT_EQ(w.items.ppmode, 3);
    EXPECT_EQ(w.ptsgxno, 1);
    const QStringList pages[] = {{"ice 1", "ice 2", "ice 3", "ice 4", "ice 5", "-"},
                                 {"ice 6", "ice 7", "ice 8", "ice 9", "ice 10", "-"},
                                 {"ice 11", "ice 12", "-", "-", "-", "-"}};
    EXPECT_EQ(captions(w.items), pages[0]);
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 3, true));
    EXPECT_EQ(captions(w.items), pages[1]);
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 3, true));
    EXPECT_EQ(captions(w.items), pages[2]);
    // Next on the last page still returns true but stays where it is.
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 3, true));
    EXPECT_EQ(captions(w.items), pages[2]);
    EXPECT_EQ(w.itemPages.current, 3);
    // A new group starts from its first page whatever page the last one stood on.
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 1));
    EXPECT_EQ(w.itemPages.current, 1);
    // Back on the first page stays there too.
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 3, false));
    EXPECT_EQ(captions(w.items), pages[0]);
    EXPECT_TRUE(turnChoicePage(w, db->source(), s, sel, 1, true));   // mode 1: nothing
    EXPECT_EQ(captions(w.items), pages[0]);
}

TEST_P(ChoiceTest, ASetMealItemPageTurnsAndBringsBackItsTickAndQuantity)
{
    // The third item is what gives this group a second page.
    db->add("tststgi", {{"gtstno", "MAIN"}, {"pkno", 3}, {"line_no", 3}, {"pkgoodname", S("魚排")}});
    ChoiceWindow w(true, 0, 4, 3);   // two items a page
    w.ptsmenuno = "M1";
    w.ptskno = 1;
    w.ptsgno = 2;
    ASSERT_TRUE(showGroups(w, db->source(), s));
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 1));
    EXPECT_EQ(w.itemPages.total, 2);
    // The function supplies the quantity, here 2, which must survive the turn to page two and
    // back.
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 1, [](double) { return 2; }));
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 3, true));
    EXPECT_EQ(captions(w.items), (QStringList{S("魚排"), "-", "-"}));
    // The same button now shows another item, so the 2 must not stay on it.
    EXPECT_EQ(w.items.buttons[0].pqty, 0);
    EXPECT_TRUE(w.items.pagerVisible);
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 3, false));
    EXPECT_EQ(captions(w.items), (QStringList{S("雞腿*"), S("排骨"), "-"}));
    EXPECT_EQ(w.items.buttons[0].pqty, 2);
    EXPECT_EQ(w.itemPages.current, 1);
}

TEST_P(ChoiceTest, SeasoningStringsAndTextsByteForByte)
{
    ChoiceWindow w = seasoning();
    ASSERT_TRUE(showGroups(w, db->source(), s));
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 1));
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 2));
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 1));
    // An entry is a comma and a key of thirty characters, the group code at the left and the pkno
    // at the right end. Entries stand in the order of ticking, so 2 comes before 1.
    EXPECT_EQ(sel.lcOmemo, QStringLiteral(",ICE                          2,ICE                          1"));
    EXPECT_EQ(sel.lcOmemon, S("ice 1(+12),ice 2(+-5)"));   // in the order of the lists, not of ticking
    // The sum keeps the fraction that the text rounds away: 12.4 - 5 = 7.4, not 12 - 5 = 7.
    EXPECT_DOUBLE_EQ(sel.lnOaddprice, 7.4);
    EXPECT_EQ(w.stextbox2, sel.lcOmemon);
    EXPECT_EQ(w.stextbox4, QStringLiteral("7.4"));
    // The second argument sets the decimals: 2 gives +12.40.
    EXPECT_EQ(choicePriceText(w.items.buttons[0], 2), QStringLiteral("+12.40"));

    // One choice only: the other item of the group leaves the string.
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 2));
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 1));
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 2));
    // The one-choice rule stays within its group: SWEET 1 has given way to SWEET 2, and both ICE
    // entries remain.
    EXPECT_EQ(sel.lcOmemo, QStringLiteral(",ICE                          2,ICE                          1,SWEET                        2"));
    EXPECT_EQ(captions(w.items), (QStringList{S("半糖"), S("無糖*"), "-", "-", "-", "-"}));
    // Unticking removes the entry.
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 2));
    EXPECT_EQ(sel.lcOmemo, QStringLiteral(",ICE                          2,ICE                          1"));
}

TEST_P(ChoiceTest, AGroupsLimitCountsItsEntriesOnEveryPage)
{
    ChoiceWindow w = seasoning();
    ASSERT_TRUE(showGroups(w, db->source(), s));
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 1));
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 1));
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 3, true));
    // The touch names a button, not an item: button 1 of the second page is item 6.
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 1));   // ice 6
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 3, false));
    EXPECT_EQ(captions(w.items).first(), QStringLiteral("ice 1*"));   // ticked again from the string
    const QString before = sel.lcOmemo;
    {
        // The third of the group, though only one ticked item is on this page.
        test::Boxes boxes;
        boxes.expect(S("最多只能選2項"));
        // The string holds items 1 and 6. Counting the ticked buttons on this page would give 1
        // and let a third entry in.
        EXPECT_FALSE(touchChoice(w, db->source(), sel, false, 2));
    }
    // A refused touch must leave the string unchanged.
    EXPECT_EQ(sel.lcOmemo, before);
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 1));   // unticking one of the two is allowed
    // The comma leads an entry rather than separating two, so it is still there when the first
    // entry goes.
    EXPECT_EQ(sel.lcOmemo, QStringLiteral(",ICE                          6"));
}

TEST_P(ChoiceTest, OneSizeAtMost)
{
    ChoiceWindow w = seasoning();
    // The sizes fill without showGroups, as they do not depend on a group.
    ASSERT_TRUE(showSizes(w, db->source(), s, sel));
    ASSERT_TRUE(touchChoice(w, db->source(), sel, true, 1));
    // A size is just its pkno in ten characters, with no comma or group code. There is never a
    // second entry, so a new choice replaces the whole string.
    EXPECT_EQ(sel.lcSmemo, QStringLiteral("         7"));
    EXPECT_EQ(sel.lcSmemon, S("大杯"));
    EXPECT_EQ(sel.lnSizeprice, 130);
    ASSERT_TRUE(touchChoice(w, db->source(), sel, true, 2));
    EXPECT_EQ(sel.lcSmemo, QStringLiteral("         8"));
    EXPECT_EQ(captions(w.sizes), (QStringList{S("大杯"), S("小杯*"), "-"}));
    // Touching the ticked size again clears it, and string, text and price all go back to empty or
    // zero.
    ASSERT_TRUE(touchChoice(w, db->source(), sel, true, 2));
    EXPECT_EQ(sel.lcSmemo, QString());
    EXPECT_EQ(sel.lcSmemon, QString());
    EXPECT_EQ(sel.lnSizeprice, 0);
    EXPECT_EQ(w.stextbox3, QStringLiteral("0"));
    EXPECT_EQ(choicePriceText(w.sizes.buttons[0], 0), QStringLiteral("NT$130"));
}

TEST_P(ChoiceTest, SetMealEntriesCarryTheirQuantityAndTheGroupPriceGoesWithItsLastItem)
{
    ChoiceWindow w = setMeal();
    ASSERT_TRUE(showGroups(w, db->source(), s));
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 1));
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 1, [](double) { return 3; }));
    // In a set meal the quantity follows the key in five more characters.
    EXPECT_EQ(sel.lcPmemo, QStringLiteral(",MAIN                         1    3"));
    EXPECT_EQ(w.items.buttons[0].pqty, 3);
    EXPECT_EQ(choiceNoteText(w.items.buttons[0], 0), QStringLiteral("X3"));
    EXPECT_EQ(sel.lcPmemon, S("雞腿(+10)"));
    EXPECT_EQ(sel.lnPaddprice, 10);   // once, whatever the quantity

    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 2));
    // Without a quantity function the entry is written with quantity 1.
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 1));
    EXPECT_EQ(sel.lcPmemo, QStringLiteral(",MAIN                         1    3,DRINK                        1    1"));
    EXPECT_EQ(sel.lcPmemon, S("雞腿(+10),紅茶(+3)"));
    // The total is 25, neither 10 + 3 nor 10 + 25, although the item's text still says +3.
    EXPECT_EQ(sel.lnPaddprice, 25);   // the drinks' own add-on price
    ASSERT_TRUE(touchChoice(w, db->source(), sel, false, 1));
    EXPECT_EQ(sel.lnPaddprice, 10);   // its last item unticked: the group's price goes with it

    // Back on the first group its item comes back ticked with its quantity.
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 1));
    EXPECT_TRUE(w.items.buttons[0].pselect);
    EXPECT_EQ(w.items.buttons[0].pqty, 3);
    EXPECT_FALSE(w.items.buttons[1].pselect);
    EXPECT_EQ(w.items.buttons[1].pqty, 0);
}

TEST_P(ChoiceTest, KindGroupsAndTheGroupRowsLookOnBackAndNext)
{
    // These rows carry no gpkno: they belong to kind 1 as a whole, not to one goods entry.
    for (int i = 1; i <= 4; ++i) {
        db->add("tsmmkt", {{"tsmno", "M1"}, {"kpkno", 1}, {"gtstno", QStringLiteral("K%1").arg(i)}, {"line_no", i}});
        db->add("tstst", {{"gtstno", QStringLiteral("K%1").arg(i)}, {"gtstname", QStringLiteral("kind group %1").arg(i)}});
    }
    ChoiceWindow w = seasoning();
    w.podatatype = "1";   // the groups of the whole kind
    ASSERT_TRUE(showGroups(w, db->source(), s));
    // Four groups on four buttons need two pages, since here too a page holds one fewer than the
    // buttons: 3, then 1.
    EXPECT_EQ(w.groupPages.total, 2);
    EXPECT_EQ(captions(w.groups), (QStringList{"kind group 1", "kind group 2", "kind group 3", "-"}));
    // Marks all the buttons, so that the two turns below show which of them rewrites the look.
    for (TouchButton& b : w.groups.buttons)
        b.look = {5, 6, "Mono", 20};
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 2, false));   // back keeps the look
    EXPECT_EQ(w.groups.buttons[0].look.backColour, 6);
    ASSERT_TRUE(turnChoicePage(w, db->source(), s, sel, 2, true));    // next resets it
    EXPECT_EQ(captions(w.groups), (QStringList{"kind group 4", "-", "-", "-"}));
    EXPECT_EQ(w.groups.buttons[0].look.backColour, s.kindBack);
    EXPECT_EQ(w.groups.buttons[0].look.textColour, 0);
    EXPECT_EQ(w.groups.buttons[0].look.fontName, QStringLiteral("Sans"));
}

TEST_P(ChoiceTest, ItemRowsTakeTheirOwnLookOnlyWhenTheParameterSaysSo)
{
    // Only the first item gets a look of its own. The font field holds name and size together:
    // "Serif,12," is read as Serif at 12.
    db->source().update("tststm", {{"gtstno", "SWEET"}, {"pkno", 1}}, {{"bbackcolor", 9}, {"gfontname", "Serif,12,"}, {"gfontcolor", 3}});
    ChoiceWindow w = seasoning();
    ASSERT_TRUE(showGroups(w, db->source(), s));
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 2));
    const Look own = w.items.buttons[0].look;
    EXPECT_EQ(own.backColour, 9);
    EXPECT_EQ(own.fontName, QStringLiteral("Serif"));
    EXPECT_EQ(own.fontSize, 12);
    EXPECT_EQ(own.textColour, 3);
    EXPECT_EQ(w.items.buttons[1].look.backColour, s.itemBack);   // 0: the default
    s.itemRowLook = false;
    // The setting acts when the buttons are filled, so the group is touched again to see it.
    ASSERT_TRUE(touchGroup(w, db->source(), s, sel, 2));
    EXPECT_EQ(w.items.buttons[0].look.backColour, s.itemBack);
    EXPECT_EQ(w.items.buttons[0].look.fontName, QStringLiteral("Sans"));
    EXPECT_EQ(w.items.buttons[0].look.textColour, 0);
}

// Gives the TEST_P bodies their parameters; tablesName makes the part of the test name that tells
// the sources apart.
INSTANTIATE_TEST_SUITE_P(EverySource, ChoiceTest, ::testing::ValuesIn(test::everySource()), test::tablesName);

TEST(SelectionStrings, EntriesAndTexts)
{
    using namespace selection;
    EXPECT_EQ(choiceKey("AB", 12), QStringLiteral("AB                          12"));
    // A code of 25 letters is cut to fit, so the key keeps its thirty characters and the entries
    // their fixed length.
    EXPECT_EQ(choiceKey(QString(25, 'x'), 1).size(), 30);
    QString memo;
    setMeal(memo, choiceKey("G", 1), 2);
    setMeal(memo, choiceKey("G", 1), 4);   // the quantity replaced in place
    EXPECT_EQ(memo, QStringLiteral(",G                            1    4"));
    EXPECT_EQ(quantityOf(memo, choiceKey("G", 1)), 4);
    // Item 1 is in the string, and a search for item 11 must not take it for a match.
    EXPECT_FALSE(holds(memo, choiceKey("G", 11)));
    EXPECT_EQ(joinTexts({"a", "b"}), QStringLiteral("a,b"));
    EXPECT_EQ(joinTexts({}), QString());
    // The name is trimmed and 12.5 is rounded up to 13; a price of 0 adds no brackets at all.
    EXPECT_EQ(addonText(S(" 加蛋 "), 12.5), S("加蛋(+13)"));
    EXPECT_EQ(addonText("x", 0), QStringLiteral("x"));
}

}  // namespace
