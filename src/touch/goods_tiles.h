#pragma once
// The goods tiles of a point-of-sale screen (`thobj` on the local tables, `thobjs` on the
// server's): a touch adds one sale line of the tile's goods to the open order, priced by the
// screen's price rule, with the components of an assembled goods.

#include "touch/goods_touch.h"
#include "touch/order_view.h"
#include "touch/ordering_source.h"

#include <QDate>
#include <functional>

namespace tav::touch {

struct TileSettings {
    // "0" list price, "1" the customer's level price, "2" level price x the goods' discount,
    // "3" level price x the customer's discount, "4" the customer's price list.
    QString priceMode = QStringLiteral("0");
    bool levelZero = false;      // parameter 274 "0": every customer at level 0
    bool standardCost = false;   // parameter 328 "0"
    bool poleDisplay = false;
    bool quickEdit = false;
    int cpridec = 0;
    int camodec = 0;
};

// The tile settings of this site: `server` chooses the positions of `thobjs`, else `thobj`.
TileSettings tileSettings(bool server);

struct TileHost {
    std::function<QDate()> today;
    std::function<void(const QByteArray&)> poleDisplay;  // bytes for the serial port of the screen's display
    std::function<void()> quickEdit;                     // the screen's quantity and price edit
};

// What the customer display shows after a tile's line, in code page 950: the reset (27, 64),
// then two lines of 30 positions: the name (16), "X", the quantity (4) and the amount (9); and
// "小計:" with the total right-aligned. Texts are cut on a character boundary.
QByteArray tileDisplayBytes(const QString& name, double quantity, double amount, double total, int camodec);

// The touch of a tile of goods `goodno` (its code or bar code) for the order's customer.
TouchOutcome touchTile(const QString& goodno, const QString& customer, OrderView& order, OrderBoxes& boxes,
                       OrderingSource& source, const TileSettings& s, const TileHost& host);

}  // namespace tav::touch
