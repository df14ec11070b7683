#pragma once
// The goods tiles of a point-of-sale screen (`thobj` on the local tables, `thobjs` on the
// server's): a touch adds one sale line of the tile's goods to the open order, priced by the
// screen's price rule, with the components of an assembled goods. `thobj` adds its own rules:
// combined bar codes, discount goods, the timed and quantity promotions and the tax by line.

#include "touch/goods_touch.h"
#include "touch/order_view.h"
#include "touch/ordering_source.h"
#include "touch/promotions.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>

namespace tav::touch {

// Where a scanned combined bar code holds the goods code, the price and the remark: 1-based
// columns and lengths; a length of 0 leaves that part out.
struct CombinedBarcode {
    bool on = false;
    int goodsColumn = 0, goodsLength = 0;
    int priceColumn = 0, priceLength = 0;
    int remarkColumn = 0, remarkLength = 0;
};

struct BarcodeParts {
    QString goodno;
    double price = 0;   // the digits as a whole amount; 0 when there are none
    QString remark;
};

// The parts of a scanned code; nullopt when the layout is off or the code does not reach to
// the end of its goods code.
std::optional<BarcodeParts> cutCombinedBarcode(const QString& code, const CombinedBarcode& layout);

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
    int cqtydec = 0;
    // `thobj` only: goods of a kind beginning with "折扣" sell at their own list price,
    // negative as it is, and the goods picture is shown.
    bool localTile = false;
    CombinedBarcode barcode;         // parameter string 5, positions 206 to 218
    bool timedPromotion = false;     // string 9 position 299 "1": `promotion1`
    bool quantityPromotion = false;  // string 9 position 300 "1": `promotion2` and `getitemg`
    bool taxByLine = false;          // string 5 position 394 "!": tax-free lines pay no tax
};

// The tile settings of this site: `server` chooses those of `thobjs`, else `thobj`.
TileSettings tileSettings(bool server);

struct TileHost {
    PromotionHost promotions;   // its clock is the tile's today too
    std::function<void(const QByteArray&)> poleDisplay;  // bytes for the serial port of the screen's display
    std::function<void()> quickEdit;                     // the screen's quantity and price edit
    std::function<void(const QString& path)> picture;    // the screen shows the goods picture (`thobj`)
};

// What the customer display shows after a tile's line, in code page 950: the reset (27, 64),
// then two lines of 30 positions: the name (16), "X", the quantity (4) and the amount (9); and
// "小計:" with the total right-aligned. Texts are cut on a character boundary.
QByteArray tileDisplayBytes(const QString& name, double quantity, double amount, double total, int camodec);

// The touch of a tile of goods `goodno` (its code, bar code or combined bar code) for the
// order's customer. A failed read after the line was written withdraws every line of the
// touch (the order's counters stay advanced).
TouchOutcome touchTile(const QString& goodno, const QString& customer, OrderView& order, OrderBoxes& boxes,
                       OrderingSource& source, const TileSettings& s, const TileHost& host);

}  // namespace tav::touch
