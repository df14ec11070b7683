/*
 * Turns a touched tile or a scanned code into a sale line of the open order, with component lines
 * when the goods is assembled. touchTile first looks up the goods, its stop-sale periods, price,
 * components, tax mark and menu entry, so a failed read among these leaves the order as it was.
 * Only then does it append the goods line, run the promotions, append the components and refresh
 * the boxes and totals. The host's picture, display and quick edit come last, when the order is
 * complete.
 */
#include "touch/goods_tiles.h"

#include "core/params.h"
#include "platform/store/round.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"
#include "touch/ordering_lists.h"

namespace tav::touch {

// Columns count from 1: a goods code at column 3 with length 5 needs at least 7 characters and is
// taken with mid(2, 5). A code that ends before the price and remark columns still gives its goods
// code, with a price of 0 and an empty remark.
std::optional<BarcodeParts> cutCombinedBarcode(const QString& code, const CombinedBarcode& layout)
{
    if (!layout.on || layout.goodsColumn < 1 || layout.goodsLength < 1 ||
        code.size() < layout.goodsColumn + layout.goodsLength - 1)
        return std::nullopt;
    const auto part = [&code](int column, int length) {
        return column < 1 || length < 1 ? QString() : code.mid(column - 1, length).trimmed();
    };
    BarcodeParts parts;
    parts.goodno = part(layout.goodsColumn, layout.goodsLength);
    parts.price = part(layout.priceColumn, layout.priceLength).toDouble();
    parts.remark = part(layout.remarkColumn, layout.remarkLength);
    return parts;
}

TileSettings tileSettings(bool server)
{
    TileSettings s;
    const auto mark = [](const char* string, int position, int length = 1) {
        return core::getNmark(QLatin1String(string), position, length);
    };
    const TouchSettings system = systemSettings({});
    s.priceMode = server ? mark("4", 79) : mark("3", 133);
    s.poleDisplay = (server ? mark("4", 80) : mark("3", 91)) == QLatin1String("1");
    s.quickEdit = (server ? mark("4", 81) : mark("7", 255)) == QLatin1String("1");
    s.levelZero = core::getmark(274, 1) == QLatin1String("0");
    s.standardCost = system.standardCost;
    s.cpridec = system.cpridec;
    s.camodec = system.camodec;
    s.cqtydec = system.cqtydec;
    // The server's tiles stop here, so bar code cutting, promotions and tax by line keep their
    // defaults, which are off.
    if (server)
        return s;
    s.localTile = true;
    s.barcode.on = mark("5", 206) == QLatin1String("1");
    // Each field is two characters wide, such as 07 for 7; a blank or unreadable one gives 0,
    // which leaves that part out.
    const auto two = [&mark](int position) { return mark("5", position, 2).trimmed().toInt(); };
    s.barcode.goodsColumn = two(207);
    s.barcode.goodsLength = two(209);
    s.barcode.priceColumn = two(211);
    s.barcode.priceLength = two(213);
    s.barcode.remarkColumn = two(215);
    s.barcode.remarkLength = two(217);
    s.timedPromotion = mark("9", 299) == QLatin1String("1");
    s.quantityPromotion = mark("9", 300) == QLatin1String("1");
    s.taxByLine = mark("5", 394) == QLatin1String("!");
    return s;
}

QByteArray tileDisplayBytes(const QString& name, double quantity, double amount, double total, int camodec)
{
    const auto right = [](const QString& t, int width) { return text::big5Pad(QString(), width - text::big5Width(t)) + t; };
    // The first row is 16 + 1 + 4 + 9 = 30 positions, and the second is 5 for the label and 25 for
    // the total.
    const QString first = text::big5Pad(text::big5Left(name, 16), 16) + QLatin1Char('X') +
                          right(QString::number(quantity), 4) + right(QString::number(amount, 'f', camodec), 9);
    const QString second = QStringLiteral("小計:") + right(QString::number(total, 'f', camodec), 25);
    QByteArray out("\x1b\x40");
    out += text::toCp950(text::big5Left(first, 30));
    out += text::toCp950(text::big5Left(second, 30));
    return out;
}

namespace {

// The price of the goods for the customer under the screen's rule; a price of 0 falls back to
// the list price. nullopt when a read fails.
std::optional<double> tilePrice(const Row& goods, const QString& customer, OrderingSource& source, const TileSettings& s,
                                const QDate& today)
{
    const double list = number(goods, "listprice");
    if (s.priceMode == QLatin1String("0") || s.priceMode.trimmed().isEmpty())
        return list;
    const auto ctm = source.first({QStringLiteral("ctm"), {{QStringLiteral("ctmno"), keyText(customer, 10)}}});
    if (!ctm)
        return std::nullopt;
    double price = 0;
    if (s.priceMode == QLatin1String("4")) {
        const auto own = source.first({QStringLiteral("cgitem"),
                                       {{QStringLiteral("ctmno"), keyText(customer, 10)}, {QStringLiteral("goodno"), text(goods, "goodno")}}});
        if (!own)
            return std::nullopt;
        // The end day itself still counts, and an entry without a valid end date does not expire.
        // A missing or expired entry leaves the price at 0, so the list price is returned below.
        const QDate end = own->value(QStringLiteral("enddate")).toDate();
        if (!own->isEmpty() && (!end.isValid() || end >= today))
            price = number(*own, "price");
    } else {
        // The customer's level (ctmkindno) names the list price of that level.
        const int level = s.levelZero ? 0 : static_cast<int>(number(*ctm, "ctmkindno"));
        // Levels 1 to 5 pick listprice1 to listprice5, and any other level takes the plain list
        // price. The byte array behind constData() lives until the end of the statement, long
        // enough for number to read the field name.
        price = level >= 1 && level <= 5
                    ? number(goods, QStringLiteral("listprice%1").arg(level).toLatin1().constData())
                    : list;
        // The rate is a percentage, and 0 means no discount rather than free goods: a level price
        // of 200 at a rate of 90 becomes 200 * 90 * 0.01 = 180.
        const double discount = s.priceMode == QLatin1String("2") ? number(goods, "discrate")
                                : s.priceMode == QLatin1String("3") ? number(*ctm, "discrate")
                                                                   : 0;
        if (discount != 0)
            price = store::round(price * discount * 0.01, s.cpridec);
    }
    return price != 0 ? price : list;
}

// The goods of a code, else of a bar code: an empty row when neither has one; nullopt when a
// read fails.
std::optional<Row> findGoods(OrderingSource& source, const QString& code)
{
    auto goods = source.first({QStringLiteral("goods"), {{QStringLiteral("goodno"), code}}});
    // The bar code is tried only when the first read succeeded and found nothing, so a goods' own
    // code wins over an equal bar code of another goods.
    if (goods && goods->isEmpty())
        goods = source.first({QStringLiteral("goods"), {{QStringLiteral("gbarcode"), code}}});
    return goods;
}

// True when the goods is in a stop-sale period today (its box shown); nullopt when the read
// fails.
std::optional<bool> stoppedToday(OrderingSource& source, const QString& goodno, const QDate& today)
{
    const auto stops = source.rows({QStringLiteral("endsales"), {{QStringLiteral("goodno"), goodno}}});
    if (!stops)
        return std::nullopt;
    for (const Row& stop : *stops) {
        const QDate beg = stop.value(QStringLiteral("begdate")).toDate();
        const QDate end = stop.value(QStringLiteral("enddate")).toDate();
        // Both end days belong to the period, and a row lacking either date stops nothing.
        if (beg.isValid() && end.isValid() && beg <= today && today <= end) {
            ui::msgbox(QStringLiteral("S此商品目前於%1~%2停賣狀態,請選擇其它商品")
                           .arg(beg.toString(QStringLiteral("yyyy/MM/dd")), end.toString(QStringLiteral("yyyy/MM/dd"))));
            return true;
        }
    }
    return false;
}

// The component lines of an assembled goods, kind "附"; nullopt when a read fails.
std::optional<std::vector<Row>> assemblyLines(OrderingSource& source, const QString& goodno)
{
    // The bom row decides whether the goods is assembled; without one, the empty list returned is
    // a result and not a failure.
    const auto assembled = source.first({QStringLiteral("bom"), {{QStringLiteral("goodno"), goodno}}});
    if (!assembled)
        return std::nullopt;
    std::vector<Row> components;
    if (assembled->isEmpty())
        return components;
    const auto parts = source.rows({QStringLiteral("bitem"), {{QStringLiteral("goodno"), goodno}}, {QStringLiteral("line_no")}});
    if (!parts)
        return std::nullopt;
    for (const Row& part : *parts) {
        const auto g = source.first({QStringLiteral("goods"), {{QStringLiteral("goodno"), text(part, "bgoodno")}}});
        if (!g)
            return std::nullopt;
        components.push_back({{QStringLiteral("goodno"), text(part, "bgoodno")},
                              {QStringLiteral("goodname2"), text(*g, "goodname")},
                              {QStringLiteral("tradeqty"), number(part, "qty")},
                              {QStringLiteral("okind"), QStringLiteral("附")}});
    }
    return components;
}

}  // namespace

TouchOutcome touchTile(const QString& goodno, const QString& customer, OrderView& order, OrderBoxes& boxes,
                       OrderingSource& source, const TileSettings& s, const TileHost& host)
{
    const QString code = goodno.trimmed();
    if (code.isEmpty())
        return TouchOutcome::Nothing;
    // One date serves both the stop-sale check and the customer's price list, taken from the
    // promotions' clock when the host gives one.
    const QDate today = (host.promotions.now ? host.promotions.now() : QDateTime::currentDateTime()).date();
    auto goods = findGoods(source, code);
    std::optional<BarcodeParts> scanned;
    // The layout is applied only after the whole code matched neither a goods code nor a bar code.
    // The parts cut here also supply the price and remark of the line below.
    if (goods && goods->isEmpty() && (scanned = cutCombinedBarcode(code, s.barcode)))
        goods = findGoods(source, scanned->goodno);
    if (!goods)
        return channelFailed(), TouchOutcome::Failed;
    if (goods->isEmpty()) {
        ui::msgbox(QStringLiteral("S無此貨品,請重新輸入"));
        return TouchOutcome::Nothing;
    }
    const QString found = text(*goods, "goodno");
    // The stop is the found goods': one sold by its bar code is stopped as well.
    const auto stopped = stoppedToday(source, found, today);
    if (!stopped)
        return channelFailed(), TouchOutcome::Failed;
    if (*stopped)
        return TouchOutcome::Stopped;

    // The first match wins: a discount goods keeps its own list price, then comes a nonzero
    // scanned price, then the screen's price rule. A scanned price therefore skips customer levels
    // and discounts.
    double price = 0;
    if (s.localTile && text(*goods, "kindno").startsWith(QStringLiteral("折扣"))) {
        price = number(*goods, "listprice");
    } else if (scanned && scanned->price != 0) {
        price = scanned->price;
    } else {
        const auto ruled = tilePrice(*goods, customer, source, s, today);
        if (!ruled)
            return channelFailed(), TouchOutcome::Failed;
        price = *ruled;
    }
    const auto components = assemblyLines(source, found);
    // Starts as an empty row rather than nullopt, because the check below takes nullopt for a
    // failed read; the same holds for entry.
    std::optional<Row> own = Row{};
    if (s.taxByLine)
        own = source.first({QStringLiteral("posgoods"), {{QStringLiteral("goodno"), found}}});
    // The promotions of the goods are those of its first goods entry on a menu.
    const bool promotions = s.timedPromotion || s.quantityPromotion;
    std::optional<Row> entry = Row{};
    if (promotions)
        entry = source.first({QStringLiteral("tsmmg"), {{QStringLiteral("goodno"), found}},
                              {QStringLiteral("tsmno"), QStringLiteral("pkno")}});
    if (!components || !own || !entry)
        return channelFailed(), TouchOutcome::Failed;

    // What the touch writes from here on is withdrawn whole when a read fails.
    const std::vector<OrderLine> before = order.lines;
    const int beforeCurrent = order.current;
    double lineNo = order.maxLineNo();
    // Works on its own copy of the fields but captures lineNo and the order by reference, so each
    // call takes the next line number and the next key.
    const auto append = [&](Row fields, double salePrice, double cost) {
        order.imaxno += 1;
        lineNo += 1;
        fields[QStringLiteral("line_no")] = lineNo;
        fields[QStringLiteral("pkno")] = order.imaxno;
        fields[QStringLiteral("saleprice")] = salePrice;
        fields[QStringLiteral("saleprice2")] = salePrice;
        fields[QStringLiteral("cost")] = cost;
        order.lines.push_back({fields, false});
    };
    Row line{{QStringLiteral("goodno"), found}, {QStringLiteral("goodname2"), text(*goods, "goodname")}, {QStringLiteral("tradeqty"), 1}};
    if (scanned && !scanned->remark.isEmpty())
        line[QStringLiteral("rem")] = scanned->remark;
    if (s.taxByLine)
        line[QStringLiteral("taxmark")] = number(*own, "taxmark");
    if (!entry->isEmpty()) {
        line[QStringLiteral("tsmno")] = text(*entry, "tsmno");
        line[QStringLiteral("tskno")] = number(*entry, "kpkno");
        line[QStringLiteral("tsgno")] = number(*entry, "pkno");
    }
    append(line, price, number(*goods, s.standardCost ? "scost" : "cost"));
    // Kept as an index and not as a reference, since later push_back calls can move the lines in
    // memory.
    const int goodsLine = static_cast<int>(order.lines.size()) - 1;

    if (promotions && !entry->isEmpty()) {
        TouchSettings rules;
        rules.promo[1] = s.timedPromotion;
        rules.promo[2] = s.quantityPromotion;
        rules.cpridec = s.cpridec;
        rules.camodec = s.camodec;
        rules.cqtydec = s.cqtydec;
        const PromotionInput in{text(*entry, "tsmno"), static_cast<int>(number(*entry, "kpkno")),
                                static_cast<int>(number(*entry, "pkno")), QString(), 0, 0, 0};
        const PromotionResult r = runPromotions(order, goodsLine, lineNo, in, source, rules, host.promotions);
        if (!r.ok) {
            order.lines = before;
            order.current = beforeCurrent;
            return TouchOutcome::Withdrawn;
        }
        // The line is flagged deleted and not erased, and the components have not been appended
        // yet, so none of them has to be withdrawn. The boxes for the name and the counts are not
        // set on this path, while the totals are worked out anew.
        if (r.promotionStop) {
            ui::msgbox(QStringLiteral("S此商品為限時促銷"));
            order.lines[static_cast<size_t>(goodsLine)].deleted = true;
            order.current = static_cast<int>(order.lines.size()) - 1;
            refreshTotals(order, boxes, s.camodec, s.taxByLine);
            return TouchOutcome::Stopped;
        }
    }
    // Components are written with a price and cost of 0; the goods line carries both for the whole
    // assembly.
    for (const Row& c : *components)
        append(c, 0, 0);
    // The goods line becomes current, not its last component. The reference below is taken only
    // now because an append could have left it dangling.
    order.current = goodsLine;
    const Row& sold = order.lines[static_cast<size_t>(goodsLine)].fields;
    boxes.stextbox1 = text(sold, "goodname2");
    boxes.stextbox8 = static_cast<int>(order.live().size());
    boxes.stextbox5 = pieces(order);
    // Has to come before the display bytes are built, as they read the total from stextbox3.
    refreshTotals(order, boxes, s.camodec, s.taxByLine);
    if (s.localTile && host.picture)
        host.picture(text(*goods, "photopath"));
    if (s.poleDisplay && host.poleDisplay)
        host.poleDisplay(tileDisplayBytes(boxes.stextbox1, 1, number(sold, "saleprice"), boxes.stextbox3, s.camodec));
    if (s.quickEdit && host.quickEdit)
        host.quickEdit();
    return TouchOutcome::Written;
}

}  // namespace tav::touch
