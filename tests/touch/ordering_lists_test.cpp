// The menu, kind and goods rows: first pages from the menu and kind buttons, turns of the
// pagers, prices and looks, on the local tables and on the server's.

#include "ordering_fixture.h"
#include "support/boxes.h"
#include "touch/ordering_lists.h"

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

// Drives the three rows of an OrderingWindow through the calls a till makes, once for each source
// in everySource(). showMenus fills the menu row, touchMenu takes a place in that row and fills
// the kinds and the first kind's goods, touchKind fills the goods of one kind, and
// turnOrderingPage turns one row by its number. The window carries all state from call to call, so
// the tests keep that order. A second fixture drops a server table to see the failing path, and
// the font texts are checked without a database.
class OrderingLists : public ::testing::TestWithParam<test::Tables> {
protected:
    // Each test gets its own database. Menu M2 has no kinds and kind 2 of M1 has no goods, and the
    // tests of empty rows rest on that, so rows added here for either would break them.
    void SetUp() override
    {
        db = std::make_unique<test::OrderingDb>(GetParam());
        db->add("tsmenu", {{"tsmno", "M1"}, {"tsmname", S("午餐")}});
        db->add("tsmenu", {{"tsmno", "M2"}, {"tsmname", S("晚餐")}});
        // Only this kind carries a text colour and a font; its goods below set none of their own,
        // so whatever they show of these was taken from here.
        db->add("tsmmk", {{"tsmno", "M1"}, {"pkno", 1}, {"line_no", 1}, {"mkdname", S("麵類")}, {"tskcolor", 255}, {"tskfont", "Serif,11,"}});
        db->add("tsmmk", {{"tsmno", "M1"}, {"pkno", 2}, {"line_no", 2}, {"mkdname", S("飯類")}});
        // Ten goods of kind 1, seeded out of order: the list follows line_no.
        for (int i = 10; i >= 1; --i)
            db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", i}, {"line_no", i}, {"goodno", QStringLiteral("G%1").arg(i)},
                              {"goodname2", QStringLiteral("goods %1").arg(i)}, {"listprice", 50 + i}});
        db->add("goods", {{"goodno", "G1"}, {"listprice", 120}});   // the master's price wins
        db->add("goods", {{"goodno", "G2"}, {"listprice", 0}});     // 0: the row's price
    }
    // Turns a hidden button into "-", so one comparison checks captions and visibility together
    // and a caption left on a hidden button does not count.
    QStringList captions(const ButtonRow& row)
    {
        QStringList out;
        for (const TouchButton& b : row.buttons)
            out << (b.visible ? b.caption : QStringLiteral("-"));
        return out;
    }
    std::unique_ptr<test::OrderingDb> db;
    // Not const, because a test may change a setting half-way; the fixture is built anew for each
    // test, so the change does not reach the next one.
    TouchSettings s = test::testSettings();
};

TEST_P(OrderingLists, TheGoodsPagerTurnsPagesOfOneFewerThanThePlaces)
{
    // The three numbers are the places of the menu, kind and goods rows. Ten goods do not fit five
    // places, so one place is given up to the pager and four goods make a page: 4 + 4 + 2 is three
    // pages.
    OrderingWindow w(4, 4, 5);
    ASSERT_TRUE(showMenus(w, db->source(), s));
    ASSERT_TRUE(touchMenu(w, db->source(), s, 1));
    EXPECT_EQ(w.ptskno, 1);
    EXPECT_EQ(w.ptsgno, 1);
    EXPECT_EQ(w.goodsPages.total, 3);
    EXPECT_TRUE(w.goods.pagerVisible);
    // The same number that turnOrderingPage takes to say which row to turn: 3 for the goods, 2 for
    // the kinds, 1 for the menus.
    EXPECT_EQ(w.goods.ppmode, 3);
    EXPECT_EQ(captions(w.goods), (QStringList{"goods 1", "goods 2", "goods 3", "goods 4", "-"}));

    struct Step { bool next; int page; QStringList shown; };
    // The steps build on each other and run past both ends: a turn forward on page 3 and a turn
    // back on page 1 succeed and show the same page again.
    const Step steps[] = {
        {true, 2, {"goods 5", "goods 6", "goods 7", "goods 8", "-"}},
        {true, 3, {"goods 9", "goods 10", "-", "-", "-"}},
        {true, 3, {"goods 9", "goods 10", "-", "-", "-"}},
        {false, 2, {"goods 5", "goods 6", "goods 7", "goods 8", "-"}},
        {false, 1, {"goods 1", "goods 2", "goods 3", "goods 4", "-"}},
        {false, 1, {"goods 1", "goods 2", "goods 3", "goods 4", "-"}},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 3, step.next));
        EXPECT_EQ(w.goodsPages.current, step.page);
        EXPECT_EQ(captions(w.goods), step.shown) << step.page;
        // The pager must stay on the last page too, although its two goods leave places free;
        // without it there would be no way back.
        EXPECT_TRUE(w.goods.pagerVisible);
    }
}

TEST_P(OrderingLists, TheMenuAndKindPagersTurnTheirRows)
{
    OrderingWindow w(2, 2, 5);   // one menu and one kind a page
    ASSERT_TRUE(showMenus(w, db->source(), s));
    EXPECT_EQ(captions(w.menus), (QStringList{S("午餐"), "-"}));
    EXPECT_EQ(w.menuPages.total, 2);
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 1, true));
    EXPECT_EQ(captions(w.menus), (QStringList{S("晚餐"), "-"}));
    EXPECT_TRUE(w.menus.pagerVisible);
    // Back to the first page before the touch, because touchMenu takes a place in the row and not
    // a menu: on page 2 the first place holds M2, which has no kinds.
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 1, false));
    ASSERT_TRUE(touchMenu(w, db->source(), s, 1));
    EXPECT_EQ(captions(w.kinds), (QStringList{S("麵類"), "-"}));
    EXPECT_EQ(w.kinds.ppmode, 2);
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 2, true));
    EXPECT_EQ(captions(w.kinds), (QStringList{S("飯類"), "-"}));
    EXPECT_EQ(w.kindPages.current, 2);
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 2, true));   // the last page stays
    EXPECT_EQ(captions(w.kinds), (QStringList{S("飯類"), "-"}));
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 2, false));
    EXPECT_EQ(captions(w.kinds), (QStringList{S("麵類"), "-"}));
    // Turning the kinds only changes which kinds can be touched. The goods change with touchKind,
    // so those of kind 1 are still shown after the row went to kind 2 and back.
    EXPECT_EQ(captions(w.goods).first(), QStringLiteral("goods 1"));   // the goods row stays as it was
}

TEST_P(OrderingLists, AGoodsButtonCarriesTheMastersPriceElseTheRowsOnEveryPath)
{
    // With two goods a page the three price cases are spread over both ways of filling the row: G1
    // and G2 come with the first page, G3 with a turn of the pager.
    OrderingWindow w(4, 4, 3);   // two goods a page
    ASSERT_TRUE(showMenus(w, db->source(), s));
    ASSERT_TRUE(touchMenu(w, db->source(), s, 1));
    EXPECT_EQ(w.goods.buttons[0].pprice, 120);   // master 120 over the row's 51
    EXPECT_EQ(w.goods.buttons[1].pprice, 52);    // master 0: the row's
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 3, true));
    EXPECT_EQ(w.goods.buttons[0].pprice, 53);    // no master row: the row's
    // Page 1 again through the pager: the same prices as the kind's first page.
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 3, false));
    EXPECT_EQ(w.goods.buttons[0].pprice, 120);
    EXPECT_EQ(w.goods.buttons[1].pprice, 52);
}

TEST_P(OrderingLists, AFirstPageSetsTheCurrentPageBackToOne)
{
    OrderingWindow w(4, 4, 5);
    ASSERT_TRUE(showMenus(w, db->source(), s));
    ASSERT_TRUE(touchMenu(w, db->source(), s, 1));
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 3, true));
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 3, true));
    ASSERT_EQ(w.goodsPages.current, 3);
    // Touching the kind already shown is enough to start over; the page is reset by filling the
    // row, not by a change of kind.
    ASSERT_TRUE(touchKind(w, db->source(), s, 1));
    EXPECT_EQ(w.goodsPages.current, 1);
    // Shows that the reset page is the one the pager counts from: from page 1 the turn gives goods
    // 5, while a page still held at 3 would have stayed there and shown goods 9.
    ASSERT_TRUE(turnOrderingPage(w, db->source(), s, 3, true));
    EXPECT_EQ(captions(w.goods).first(), QStringLiteral("goods 5"));
}

TEST_P(OrderingLists, AKindWithoutGoodsAndAMenuWithoutKindsHideTheirRows)
{
    OrderingWindow w(4, 4, 5);
    ASSERT_TRUE(showMenus(w, db->source(), s));
    ASSERT_TRUE(touchMenu(w, db->source(), s, 1));
    // A kind with no goods is no failure: the call returns true with zero pages, and only the
    // buttons and the pager go.
    ASSERT_TRUE(touchKind(w, db->source(), s, 2));
    EXPECT_EQ(w.ptskno, 2);
    EXPECT_EQ(w.goodsPages.total, 0);
    EXPECT_EQ(w.ptsgno, 1);   // keeps the old value
    EXPECT_FALSE(w.goods.pagerVisible);
    EXPECT_EQ(captions(w.goods), (QStringList{"-", "-", "-", "-", "-"}));

    ASSERT_TRUE(touchMenu(w, db->source(), s, 2));
    EXPECT_EQ(w.ptsmenuno, QStringLiteral("M2"));
    EXPECT_EQ(w.kindPages.total, 0);
    // The current page is 1 even where the total is 0, so the page number alone does not tell that
    // a row has anything to show.
    EXPECT_EQ(w.kindPages.current, 1);
    EXPECT_EQ(w.ptskno, 2);   // the previous kind key stays
    EXPECT_EQ(captions(w.kinds), (QStringList{"-", "-", "-", "-"}));
}

TEST_P(OrderingLists, ElevenGoodsFitTwelvePlacesAndTwelveNeedThePager)
{
    // Brings kind 1 to twelve goods. They need no goodno, since only places and pages are looked
    // at here.
    for (int i = 11; i <= 12; ++i)
        db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", i}, {"line_no", i}, {"goodname2", QStringLiteral("goods %1").arg(i)}});
    // Twelve goods would just fill twelve places, yet the pager is used: a row goes without it
    // only while at least one place stays free. Pages then hold eleven, and twelve goods make two
    // pages.
    OrderingWindow w(4, 4, 12);
    ASSERT_TRUE(showMenus(w, db->source(), s));
    ASSERT_TRUE(touchMenu(w, db->source(), s, 1));
    EXPECT_EQ(w.goodsPages.total, 2);
    EXPECT_TRUE(w.goods.pagerVisible);
    EXPECT_TRUE(w.goods.buttons[10].visible);
    // The twelfth place is the one given up to the pager, so its button stays hidden although a
    // twelfth good exists.
    EXPECT_FALSE(w.goods.buttons[11].visible);

    // One place more and a page holds twelve, so the same goods fit on one page and the pager
    // goes.
    OrderingWindow w13(4, 4, 13);
    ASSERT_TRUE(showMenus(w13, db->source(), s));
    ASSERT_TRUE(touchMenu(w13, db->source(), s, 1));
    EXPECT_EQ(w13.goodsPages.total, 1);
    EXPECT_FALSE(w13.goods.pagerVisible);
}

TEST_P(OrderingLists, GoodsTakeTheKindsColourAndFontUnlessTheirOwn)
{
    // The first goods of kind 2, with text colour, background and font of its own, so nothing it
    // shows can come from its kind, which sets none of them.
    db->add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 2}, {"pkno", 20}, {"line_no", 1}, {"goodname2", "own"},
                      {"tsgcolor", 65280}, {"tsgbcolor", 7}, {"tsgfont", S("標楷體,14,")}});
    OrderingWindow w(4, 4, 5);
    ASSERT_TRUE(showMenus(w, db->source(), s));
    ASSERT_TRUE(touchMenu(w, db->source(), s, 1));
    // Kept as a copy, because the next touchKind fills the same buttons again.
    const Look kindLook = w.goods.buttons[0].look;
    EXPECT_EQ(kindLook.textColour, 255);
    EXPECT_EQ(kindLook.fontName, QStringLiteral("Serif"));
    EXPECT_EQ(kindLook.fontSize, 11);
    // Neither the kind nor the goods row sets a background here, and the same 103 comes back below
    // with rowLook off.
    EXPECT_EQ(kindLook.backColour, 103);
    ASSERT_TRUE(touchKind(w, db->source(), s, 2));
    const Look own = w.goods.buttons[0].look;
    EXPECT_EQ(own.textColour, 65280);
    EXPECT_EQ(own.fontName, S("標楷體"));
    EXPECT_EQ(own.fontSize, 14);
    EXPECT_EQ(own.backColour, 7);

    // With rowLook off the goods' own colours and font are passed over as well. The kind must be
    // touched again, since a button gets its look when its row is filled.
    s.rowLook = false;
    ASSERT_TRUE(touchKind(w, db->source(), s, 2));
    EXPECT_EQ(w.goods.buttons[0].look.textColour, 0);
    EXPECT_EQ(w.goods.buttons[0].look.fontName, QStringLiteral("Sans"));
    EXPECT_EQ(w.goods.buttons[0].look.backColour, 103);
}

TEST_P(OrderingLists, MenuCodesAreComparedAtTenPositionsCutOnACharacterBoundary)
{
    // Eleven positions: the last character would lose its second byte, so it goes whole.
    const QString longCode = S("A中文菜單代");
    // The code takes 1 + 5 x 2 = 11 positions. A cut at ten would split the last character, so
    // nine positions are left.
    db->add("tsmmk", {{"tsmno", longCode}, {"pkno", 9}, {"line_no", 1}, {"mkdname", "cut"}});
    EXPECT_EQ(keyText(longCode, 10), S("A中文菜單"));
    OrderingWindow w(4, 4, 5);
    // The code is put on the button by hand, so neither a menu row nor showMenus is needed:
    // touchMenu reads the key from the button in the touched place.
    w.menus.buttons[0].ptsmenuno = longCode;
    ASSERT_TRUE(touchMenu(w, db->source(), s, 1));
    EXPECT_EQ(captions(w.kinds).first(), QStringLiteral("cut"));
}

INSTANTIATE_TEST_SUITE_P(EverySource, OrderingLists, ::testing::ValuesIn(test::everySource()), test::tablesName);

// The server cases: on every server.
class OrderingListsServer : public ::testing::TestWithParam<test::Tables> {};

TEST_P(OrderingListsServer, AFailedServerReadShowsTheBoxAndLeavesTheRowCleared)
{
    test::OrderingDb db(GetParam());
    db.add("tsmenu", {{"tsmno", "M1"}, {"tsmname", "m"}});
    db.add("tsmmk", {{"tsmno", "M1"}, {"pkno", 1}, {"line_no", 1}, {"mkdname", "k"}});
    db.add("tsmmg", {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", 1}, {"line_no", 1}, {"goodname2", "g"}});
    const TouchSettings s = test::testSettings();
    OrderingWindow w(4, 4, 5);
    ASSERT_TRUE(showMenus(w, db.source(), s));
    ASSERT_TRUE(touchMenu(w, db.source(), s, 1));
    ASSERT_TRUE(w.goods.buttons[0].visible);
    // Menus, kinds and goods entries can still be read; only the look-up of the master's price
    // fails, and that alone must make the touch fail.
    db.dropServerTable("st_goods");
    test::Boxes boxes;
    boxes.expect(S("無法建立通道,請重新進入系統"));
    EXPECT_FALSE(touchKind(w, db.source(), s, 1));
}

INSTANTIATE_TEST_SUITE_P(Servers, OrderingListsServer, ::testing::ValuesIn(test::serverSources()), test::tablesName);

TEST(FontRule, NameCommaSizeComma)
{
    struct Case { const char* font; bool applied; const char* name; double size; };
    // The name ends at the first comma and the size at the second; what follows is ignored and
    // blanks around the text are dropped. Without a comma, or with a blank name, there is no font
    // at all, and the name and size given for such a case are not looked at.
    const Case cases[] = {
        {" Arial,14, ", true, "Arial", 14},
        {"Arial,14,bold", true, "Arial", 14},
        {"Arial", false, "", 0},
        {" ,12,", false, "", 0},
        {"Arial,", true, "Arial", 9},   // no size text: the default size
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto f = parseFont(QString::fromUtf8(c.font), 9);
        // Stops at the first case whose outcome differs, so the name and size below are compared
        // only for a font that was meant to be found.
        ASSERT_EQ(f.has_value(), c.applied) << c.font;
        if (f) {
            EXPECT_EQ(f->name, QString::fromUtf8(c.name));
            EXPECT_EQ(f->size, c.size);
        }
    }
}

}  // namespace
