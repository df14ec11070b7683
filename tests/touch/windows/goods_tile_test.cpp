// The goods tile under the offscreen platform: what it shows by the screen's settings, and a
// touch that sells one of its goods.

#include "touch/ordering_fixture.h"
#include "touch/windows/goods_tile.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tav;
using namespace tav::touch;
using namespace tav::touch::windows;
using test::S;

TEST(GoodsTile, ShowsNameOrPictureAndPriceAndSellsOnATouch)
{
    test::OrderingDb db(test::Tables::Local);
    db.add("goods", {{"goodno", "A1"}, {"goodname", S("咖啡")}, {"listprice", 65}});
    OrderView order;
    OrderBoxes boxes;
    TileScreen screen;
    screen.source = &db.source();
    screen.order = &order;
    screen.boxes = &boxes;
    GoodsTile tile(screen, QStringLiteral("thobj1"));
    tile.show();
    tile.refreshTile();
    EXPECT_FALSE(tile.nameLabel()->isVisible());   // no goods: nothing shown
    tile.pgoodno = "A1";
    tile.pgoodname = S("咖啡");
    tile.pprice = 65;
    screen.pshowpri = true;
    tile.refreshTile();
    EXPECT_TRUE(tile.nameLabel()->isVisible());
    EXPECT_EQ(tile.nameLabel()->text(), S("咖啡"));
    EXPECT_TRUE(tile.priceBox()->isVisible());
    EXPECT_EQ(tile.priceBox()->text(), QStringLiteral("65"));
    EXPECT_FALSE(tile.nameBox()->isVisible());
    screen.pshowpic = true;   // pictures on: the name label gives way, the name box follows
    tile.refreshTile();
    EXPECT_FALSE(tile.nameLabel()->isVisible());
    EXPECT_TRUE(tile.nameBox()->isVisible());
    EXPECT_FALSE(tile.image()->isVisible());   // its picture file does not exist

    QTest::mouseClick(&tile, Qt::LeftButton);
    ASSERT_EQ(order.lines.size(), 1u);
    EXPECT_EQ(number(order.lines[0].fields, "saleprice"), 65);
    EXPECT_EQ(boxes.getkey6, 65);
}
