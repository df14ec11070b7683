/*
 * Sells the goods of a touched menu button: it reads the menu entry, lets the host ask for size,
 * seasoning or set-meal choices, and writes the priced line with its components. touchGoods
 * settles the choices before it writes the sale, so a failed read up to then leaves the order's
 * lines alone. Then come the goods line, the customer's discount, the promotions and last the
 * components, in that order. The promotions can still stop the sale or have the whole touch
 * withdrawn; unless it is withdrawn, totals and display follow.
 */
#include "touch/goods_touch.h"

#include "platform/store/round.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"
#include "touch/ordering_lists.h"

namespace tav::touch {

// A price of 0 gives an empty text; 50 with no decimals gives NT$50.
QString goodsPriceText(double price, int cpridec)
{
    return price == 0 ? QString() : QStringLiteral("NT$") + QString::number(price, 'f', cpridec);
}

namespace {

// The component lines of a set meal: each chosen item of each set-meal group of the entry.
std::optional<std::vector<Row>> setMealComponents(OrderingSource& source, const QString& menu, int kind, int goods,
                                                  const QString& memo)
{
    const auto groups = source.rows({QStringLiteral("tsmmgp"),
                                     {{QStringLiteral("tsmno"), menu}, {QStringLiteral("kpkno"), kind}, {QStringLiteral("gpkno"), goods}}});
    if (!groups)
        return std::nullopt;
    std::vector<Row> out;
    for (const Row& g : *groups) {
        const auto items = source.rows({QStringLiteral("tststgi"), {{QStringLiteral("gtstno"), text(g, "gtstno")}},
                                        {QStringLiteral("line_no")}});
        if (!items)
            return std::nullopt;
        for (const Row& item : *items) {
            const QString key = selection::choiceKey(text(item, "gtstno"), static_cast<int>(number(item, "pkno")));
            if (!selection::holds(memo, key))
                continue;
            // A chosen item without a quantity counts once.
            double qty = selection::quantityOf(memo, key);
            if (qty == 0)
                qty = 1;
            // No price is set on a component, as the extra charge of the set meal sits on the
            // goods line in paddpri.
            out.push_back({{QStringLiteral("tradeqty"), qty},
                           {QStringLiteral("tradeqty2"), qty},
                           {QStringLiteral("okind"), QStringLiteral("附")},
                           {QStringLiteral("goodname2"), QStringLiteral("-") + text(item, "pkgoodname").trimmed()},
                           {QStringLiteral("pmemo"), key},
                           {QStringLiteral("goodno"), text(item, "goodno")}});
        }
    }
    return out;
}

}  // namespace

TouchOutcome touchGoods(const TouchButton& button, const QString& customer, OrderView& order, OrderBoxes& boxes,
                        OrderingSource& source, const TouchSettings& s, const GoodsTouchHost& host)
{
    const QString name = button.pgoodname.trimmed();
    if (name.isEmpty())
        return TouchOutcome::Nothing;
    // Cut and padded to 20 bytes, the form used both as the key of the goods look-up and on the
    // written line.
    const QString goodno = text::big5Pad(text::big5Left(button.pgoodno.trimmed(), 20), 20);
    const QString menu = keyText(button.ptsmenuno, 10);
    const int kind = button.ptskno;
    const int goods = button.ptsgno;

    const auto entry = source.first({QStringLiteral("tsmmg"),
                                     {{QStringLiteral("tsmno"), menu}, {QStringLiteral("kpkno"), kind}, {QStringLiteral("pkno"), goods}}});
    if (!entry)
        return ui::msgbox(QStringLiteral("S通道無法建立,請重新進入系統")), TouchOutcome::Failed;
    const int pakmark = static_cast<int>(number(*entry, "pakmark"));
    double tstqty = number(*entry, "tstqty");
    const double sizeqty = number(*entry, "sizeqty");
    const double pakqty = number(*entry, "pakqty");
    if (number(*entry, "stopmark") == 1) {
        ui::msgbox(QStringLiteral("S此商品已停售"));
        return TouchOutcome::Stopped;
    }
    QString ownerMark = QStringLiteral("0");
    // An entry whose tstqty is 0 takes that of its kind, and ownerMark tells the host's size and
    // seasoning step where it came from: 0 for the entry, 1 for the kind.
    if (tstqty == 0) {
        const auto kindRow = source.first({QStringLiteral("tsmmk"), {{QStringLiteral("tsmno"), menu}, {QStringLiteral("pkno"), kind}}});
        if (!kindRow)
            return ui::msgbox(QStringLiteral("S通道無法建立,請重新進入系統")), TouchOutcome::Failed;
        if (!kindRow->isEmpty()) {
            tstqty = number(*kindRow, "tstqty");
            ownerMark = QStringLiteral("1");
        }
    }
    const auto master = source.first({QStringLiteral("goods"), {{QStringLiteral("goodno"), goodno}}});
    if (!master)
        return channelFailed(), TouchOutcome::Failed;
    double listprice = number(*master, "listprice");
    double cost = number(*master, s.standardCost ? "scost" : "cost");
    // A price on the button beats the list price, and a nonzero size price below beats both.
    if (button.pprice > 0)
        listprice = button.pprice;

    Selection sel;
    if ((sizeqty > 0 || tstqty > 0) && pakmark == 0 && host.sizeSeasoning) {
        host.sizeSeasoning(sel, kind, goods, menu, ownerMark);
        if (sel.lRet) {
            if (sel.lnSizeprice != 0)
                listprice = sel.lnSizeprice;
        } else {
            // When the step is not confirmed, whatever it filled in is cleared, so that abandoned
            // choices reach neither the price nor the remark.
            sel.lnOaddprice = sel.lnPaddprice = 0;
            sel.lcSmemo.clear();
            sel.lcSmemon.clear();
            sel.lcOmemo.clear();
            sel.lcOmemon.clear();
        }
    }
    std::vector<Row> components;
    if (pakmark == 1 && pakqty > 0 && host.setMeal) {
        sel.lnPaddprice = 0;
        host.setMeal(sel, kind, goods, menu);
        if (!sel.lcPmemo.trimmed().isEmpty()) {
            // The items are read before the order is changed, so a failure here needs nothing
            // withdrawn.
            auto rows = setMealComponents(source, menu, kind, goods, sel.lcPmemo);
            if (!rows)
                return channelFailed(), TouchOutcome::Failed;
            components = std::move(*rows);
        }
    }
    // The touch is dropped only when the entry offers choices, none was made and the step was not
    // confirmed. An entry with sizeqty, tstqty and pakmark all 0 goes straight on to the sale.
    if (sel.lcSmemo.trimmed().isEmpty() && sel.lcOmemo.trimmed().isEmpty() && sel.lcPmemo.trimmed().isEmpty() &&
        (sizeqty != 0 || tstqty != 0 || pakmark != 0) && !sel.lRet) {
        if (order.lines.empty())
            order.lines.push_back({{}, true});
        return TouchOutcome::Cancelled;
    }
    // With a menu entry, its cost replaces that of the goods, standard cost included, even when it
    // is 0.
    if (!entry->isEmpty())
        cost = number(*entry, "cost");

    // imaxno gives each line its key, while bmaxno rises once per sale, so the goods line and its
    // components share one bpkno. The values are copied because imaxno rises again when later
    // lines get their keys.
    order.imaxno += 1;
    order.bmaxno += 1;
    const double key = order.imaxno;
    const double batch = order.bmaxno;
    for (Row& c : components) {
        c[QStringLiteral("bpkno")] = batch;
        c[QStringLiteral("tsmno")] = menu;
        c[QStringLiteral("tskno")] = kind;
        c[QStringLiteral("tsgno")] = goods;
    }
    // What the touch writes from here on is withdrawn whole when a read fails.
    std::vector<OrderLine> before = order.lines;
    const int beforeCurrent = order.current;
    const double lineNo = order.maxLineNo() + 1;
    // A size text of L and a seasoning text of less ice give the remark L/less ice.
    QString rem = sel.lcSmemon.trimmed();
    if (!sel.lcOmemon.trimmed().isEmpty())
        rem += QLatin1Char('/') + sel.lcOmemon.trimmed();
    // saleprice2 keeps the price without extras and saleprice adds them: 50 with an lnOaddprice of
    // 10 and no lnPaddprice is stored as 50 and 60.
    order.lines.push_back({{{QStringLiteral("line_no"), lineNo},
                            {QStringLiteral("pkno"), key},
                            {QStringLiteral("bpkno"), batch},
                            {QStringLiteral("goodno"), goodno},
                            {QStringLiteral("goodname2"), name},
                            {QStringLiteral("tradeqty"), 1},
                            {QStringLiteral("saleprice2"), listprice},
                            {QStringLiteral("saleprice"), listprice + sel.lnOaddprice + sel.lnPaddprice},
                            {QStringLiteral("cost"), cost},
                            {QStringLiteral("smemo"), sel.lcSmemo},
                            {QStringLiteral("sizerem"), sel.lcSmemon},
                            {QStringLiteral("omemo"), sel.lcOmemo},
                            {QStringLiteral("orem"), sel.lcOmemon},
                            {QStringLiteral("oaddpri"), sel.lnOaddprice},
                            {QStringLiteral("pmemo"), sel.lcPmemo},
                            {QStringLiteral("pgrem"), sel.lcPmemon},
                            {QStringLiteral("paddpri"), sel.lnPaddprice},
                            {QStringLiteral("rem"), rem},
                            {QStringLiteral("tsmno"), menu},
                            {QStringLiteral("tskno"), kind},
                            {QStringLiteral("tsgno"), goods},
                            {QStringLiteral("okind"), QString()}},
                           false});
    const int goodsLine = static_cast<int>(order.lines.size()) - 1;
    order.current = goodsLine;
    double last = lineNo;

    if (s.itemDiscount) {
        // The customer look-up answers no box; a discount that cannot be read counts as 0.
        const auto ctm = source.first({QStringLiteral("ctm"), {{QStringLiteral("ctmno"), keyText(customer, 10)}}});
        const double discrate = ctm ? number(*ctm, "discrate") : 0;
        // The rate is a percentage and 0 means no discount: 60 at a rate of 90 becomes 54. Only
        // saleprice changes, and it does so before the promotions run, so they start from the
        // discounted price.
        if (discrate != 0) {
            Row& line = order.lines[static_cast<size_t>(goodsLine)].fields;
            line[QStringLiteral("saleprice")] = store::round(number(line, "saleprice") * discrate * 0.01, s.cpridec);
        }
    }

    const PromotionInput in{menu, kind, goods, sel.lcSmemon, sel.lnOaddprice, sel.lnPaddprice, batch};
    const PromotionResult promo = runPromotions(order, goodsLine, last, in, source, s, host.promotions);
    if (!promo.ok) {
        // Every line of this touch goes; the counters stay as they were advanced.
        order.lines = std::move(before);
        order.current = beforeCurrent;
        return TouchOutcome::Withdrawn;
    }
    // The components are numbered here in either case but join the order only when the sale is not
    // stopped.
    for (Row& c : components) {
        last += 1;
        c[QStringLiteral("line_no")] = last;
    }
    TouchOutcome outcome = TouchOutcome::Written;
    // A stop flags the goods line deleted and leaves the components out. When both stops are set,
    // the message is the one for the sale stop.
    if (promo.saleStop || promo.promotionStop) {
        ui::msgbox(promo.saleStop ? QStringLiteral("S此商品為限時銷售") : QStringLiteral("S此商品為限時促銷"));
        order.lines[static_cast<size_t>(goodsLine)].deleted = true;
        order.current = static_cast<int>(order.lines.size()) - 1;
        outcome = TouchOutcome::Stopped;
    } else {
        for (Row& c : components)
            order.lines.push_back({c, false});
        // The components were built without a pkno and get their keys here; live lines that
        // already have one keep it.
        for (OrderLine& l : order.lines) {
            if (!l.deleted && number(l.fields, "pkno") == 0) {
                order.imaxno += 1;
                l.fields[QStringLiteral("pkno")] = order.imaxno;
            }
        }
        boxes.stextbox1 = name;
        boxes.stextbox10 = QStringLiteral("1");
        boxes.stextbox8 = static_cast<int>(order.live().size());
        boxes.stextbox5 = pieces(order);
    }
    // The totals are refreshed for a stopped sale too, while the boxes set above then keep their
    // earlier contents.
    refreshTotals(order, boxes, s.camodec);
    // The last line becomes current, which is a component when the goods was sold with some.
    order.current = static_cast<int>(order.lines.size()) - 1;
    // A sale stopped by its promotions is withdrawn: the display shows the last line left.
    if ((outcome == TouchOutcome::Written || outcome == TouchOutcome::Stopped) && host.display)
        host.display(order);
    return outcome;
}

}  // namespace tav::touch
