#pragma once
// The promotion rules of a sold goods entry, run on the goods line just written: time-limited
// sale, timed promotion, quantity add-on, amount threshold and pairing, each switched on by
// its own system parameter and read from its own promotion table.

#include "touch/order_view.h"
#include "touch/ordering_source.h"
#include "touch/touch_settings.h"

#include <QDateTime>
#include <functional>

namespace tav::touch {

// What the add-on picker is offered, and what it answers.
struct AddonOffer {
    QString lcMgoodname2;            // the sold goods' name
    QString lcRet_goodno, lcRet_goodname;
    double lnRet_listprice = 0;
    double lnPromprice = 0, lnPromdis = 0;
    double lnSelqty = 0, lnSelqty2 = 0;
    double lnMaxqty = 0;             // the largest quantity offered
    int lnRet_ok = 0;                // 1 when the user takes the add-on
    double lnRet_gqty = 1;
};

// A row of the pairing work copy; the picker sets chkmark and selqty.
struct PairingRow {
    Row plan;                        // the promotion5 row, with goodname2, mkdname, saleprice filled
    int chkmark = 0;
    double selqty = 0;
};
struct PairingOffer {
    QString lcMgoodname2;
    double lnMqty = 0, lnSelqty2 = 0;
    int lnBommark = 0;
    std::vector<PairingRow> rows;
};

struct PromotionHost {
    std::function<QDateTime()> now;                    // the clock
    std::function<void(AddonOffer&)> addonPicker;      // getitemg
    std::function<void(PairingOffer&)> pairingPicker;  // gettsmenui2
};

struct PromotionInput {
    QString menu;          // the menu code
    int kind = 0;          // the kind key
    int goods = 0;         // the goods entry key
    QString sizeText;      // lcSmemon
    double oaddprice = 0;  // lnOaddprice
    double paddprice = 0;  // lnPaddprice
    double batch = 0;      // B
};

struct PromotionResult {
    bool ok = true;            // false after a failed read (its box shown)
    bool saleStop = false;     // rule 1: outside the sale's period
    bool promotionStop = false;  // rule 2: not on the promotion's days
};

// Runs the rules on `order.lines[goodsLine]`; `lastLine` (L) grows with each promotion line.
PromotionResult runPromotions(OrderView& order, int goodsLine, double& lastLine, const PromotionInput& in,
                              OrderingSource& source, const TouchSettings& s, const PromotionHost& host);

// The largest add-on quantity of a quantity promotion: INT(Q / R) x G, 0 when Q or R is 0.
double addonMaximum(double counted, double required, double given);

}  // namespace tav::touch
