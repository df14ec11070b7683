#pragma once
// The touch of a goods button: the choice windows of sizes, seasonings and set meals, the goods
// line with its component lines, the customer discount, the promotion rules, and the order's
// line count, pieces and totals.

#include "touch/button_row.h"
#include "touch/order_view.h"
#include "touch/promotions.h"
#include "touch/selection.h"

namespace tav::touch {

struct GoodsTouchHost {
    // tsbomadd1 (kind key, goods entry key, menu code, seasoning owner mark "0" / "1"): leaves
    // the size and seasoning values and lRet in the selection.
    std::function<void(Selection&, int kind, int goods, const QString& menu, const QString& ownerMark)> sizeSeasoning;
    // tsbomadd2: leaves lcPmemo, lcPmemon and lnPaddprice.
    std::function<void(Selection&, int kind, int goods, const QString& menu)> setMeal;
    PromotionHost promotions;
    // The customer display of the last order line.
    std::function<void(const OrderView&)> display;
};

enum class TouchOutcome { Written, Nothing, Stopped, Cancelled, Withdrawn, Failed };

// Touch of a goods button filled by the menu, kind and goods fills. `customer` is the order's
// customer code. A failed read after the goods line was appended withdraws every line this
// touch wrote (the order's counters stay advanced) and leaves the boxes as they were.
TouchOutcome touchGoods(const TouchButton& button, const QString& customer, OrderView& order, OrderBoxes& boxes,
                        OrderingSource& source, const TouchSettings& s, const GoodsTouchHost& host);

// The price text of a goods button: "NT$" and the price, nothing for 0.
QString goodsPriceText(double price, int cpridec);

}  // namespace tav::touch
