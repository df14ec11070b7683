// The goods-lending tile under the offscreen platform: what it shows for a free, a lent and a
// plain tile, and a touch that lends or returns the goods through the screen's windows.

#include "core/init.h"
#include "touch/ordering_fixture.h"
#include "touch/windows/lending_tile.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tav;
using namespace tav::touch;
using namespace tav::touch::windows;
using test::S;

namespace {

// Which of the tile's rows show: the code and name rows, the customer and date rows.
struct Shown {
    bool codeAndName, customerAndDate;
};

Shown shown(LendingTile& tile)
{
    const auto row = [&tile](int n) {
        const bool box = tile.box(n)->isVisibleTo(&tile);
        EXPECT_EQ(tile.label(n)->isVisibleTo(&tile), box) << n;   // a label goes with its box
        return box;
    };
    return {row(1) && row(2), row(3) && row(4)};
}

TEST(LendingTile, ShowsTheGoodsAndWhileLentItsCustomer)
{
    test::OrderingDb db(test::Tables::Local);
    LendingTile tile(db.source(), {}, QStringLiteral("gobj1"));
    tile.show();
    struct Case { bool free, pshow; const char* goodno; bool opaque, codeAndName, customerAndDate; };
    const Case cases[] = {
        {true, false, "G1", true, true, false},    // free: opaque, code and name
        {false, false, "G1", false, true, true},   // lent: transparent, all four
        {true, true, "G1", false, true, false},    // shown plain: transparent, code and name
        {false, true, "G1", false, true, false},
        {false, true, "", false, false, false},    // shown plain without a goods: nothing
    };
    for (const Case& c : cases) {
        tile.pgstatus = c.free;
        tile.pshow = c.pshow;
        tile.pgoodno = QLatin1String(c.goodno);
        tile.refreshTile();
        const Shown s = shown(tile);
        EXPECT_EQ(tile.autoFillBackground(), c.opaque) << c.free << c.pshow << c.goodno;
        EXPECT_EQ(s.codeAndName, c.codeAndName) << c.free << c.pshow << c.goodno;
        EXPECT_EQ(s.customerAndDate, c.customerAndDate) << c.free << c.pshow << c.goodno;
    }
    tile.pgoodno = QStringLiteral("G1");
    tile.pgoodname = S("雨傘");
    tile.pctmno = QStringLiteral("C1  ");
    tile.pctmname = S("王小明 ");
    tile.pbedate = QStringLiteral("2026/07/01");
    tile.prgb = QStringLiteral("255,128,0");
    tile.refreshTile();
    EXPECT_EQ(tile.box(1)->text(), QStringLiteral("G1"));
    EXPECT_EQ(tile.box(2)->text(), S("雨傘"));
    EXPECT_EQ(tile.box(3)->text(), S("C1/王小明"));
    EXPECT_EQ(tile.box(4)->text(), QStringLiteral("2026/07/01"));
    EXPECT_EQ(tile.label(4)->text(), S("有效止日:"));
    EXPECT_EQ(tile.palette().color(QPalette::Window), QColor(255, 128, 0));
}

class Lend : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.add("goods", {{"goodno", "G1"}, {"goodname", S("雨傘")}});
        db.add("ctm", {{"ctmno", "C1"}, {"ctmname", S("王小明")}});
        windows.borrowadd = [this](const QString& goodno, const QString& ctmno) {
            calls << QStringLiteral("borrowadd %1 %2").arg(goodno, ctmno);
            if (lendingTakesPlace)   // the lending window writes the lending
                db.add("posgoods", {{"goodno", goodno}, {"ctmno", "C1"}, {"btradeno", "T9"}, {"bedate", QDate(2026, 7, 1)}});
            return !lendingTakesPlace;
        };
        windows.retboradd = [this](const QString& goodno, const QString& ctmno, const QString& tradeno) {
            calls << QStringLiteral("retboradd %1 %2 %3").arg(goodno, ctmno, tradeno);
            if (returnTakesPlace)
                EXPECT_TRUE(db.source().remove("posgoods", {{"goodno", goodno}}));
            return returnTakesPlace;
        };
    }
    test::OrderingDb db{test::Tables::Local};
    LendingWindows windows;
    QStringList calls;
    bool lendingTakesPlace = true;
    bool returnTakesPlace = true;
};

TEST_F(Lend, ATouchLendsAFreeGoodsAndReturnsALentOne)
{
    LendingTile tile(db.source(), windows, QStringLiteral("gobj1"));
    tile.show();
    tile.pgoodno = QStringLiteral("G1");
    tile.pgstatus = true;
    tile.refreshTile();

    QTest::mouseClick(&tile, Qt::LeftButton);   // lent to C1 under T9
    EXPECT_FALSE(tile.pgstatus);
    EXPECT_EQ(tile.pctmno, QStringLiteral("C1"));
    EXPECT_EQ(tile.pctmname, S("王小明"));
    EXPECT_EQ(tile.ptradeno, QStringLiteral("T9"));
    EXPECT_EQ(tile.pbedate, core::dateText(QDate(2026, 7, 1)));
    EXPECT_EQ(tile.pgoodname, S("雨傘"));
    EXPECT_TRUE(shown(tile).customerAndDate);
    EXPECT_EQ(tile.box(3)->text(), S("C1/王小明"));

    returnTakesPlace = false;   // the return window is closed without a return
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_FALSE(tile.pgstatus);
    EXPECT_EQ(tile.pctmno, QStringLiteral("C1"));   // still lent: its lending stays known
    EXPECT_EQ(tile.ptradeno, QStringLiteral("T9"));

    returnTakesPlace = true;
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_TRUE(tile.pgstatus);
    EXPECT_TRUE(tile.pctmno.isEmpty());
    EXPECT_TRUE(tile.ptradeno.isEmpty());
    EXPECT_TRUE(tile.pctmname.isEmpty());
    EXPECT_FALSE(shown(tile).customerAndDate);
    EXPECT_TRUE(tile.autoFillBackground());

    lendingTakesPlace = false;   // the lending window is closed without a lending
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_TRUE(tile.pgstatus);
    EXPECT_TRUE(tile.pctmno.isEmpty());

    EXPECT_EQ(calls, (QStringList{"borrowadd G1 ", "retboradd G1 C1 T9", "retboradd G1 C1 T9", "borrowadd G1 "}));
}

TEST_F(Lend, ATileWithoutGoodsOrWindowsOpensNothing)
{
    LendingTile blank(db.source(), windows, QStringLiteral("gobj1"));
    blank.show();
    blank.pgstatus = true;
    QTest::mouseClick(&blank, Qt::LeftButton);
    EXPECT_TRUE(calls.isEmpty());

    LendingTile alone(db.source(), {}, QStringLiteral("gobj2"));
    alone.show();
    alone.pgoodno = QStringLiteral("G1");
    alone.pgstatus = true;
    QTest::mouseClick(&alone, Qt::LeftButton);
    EXPECT_TRUE(alone.pgstatus);
    EXPECT_TRUE(alone.pgoodname.isEmpty());
}

}  // namespace
