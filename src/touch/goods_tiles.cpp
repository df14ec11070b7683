#include "touch/goods_tiles.h"

#include "core/params.h"
#include "platform/store/round.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"
#include "touch/ordering_lists.h"

namespace tav::touch {

TileSettings tileSettings(bool server)
{
    TileSettings s;
    const auto mark = [](const char* string, int position) { return core::getNmark(QLatin1String(string), position, 1); };
    s.priceMode = server ? mark("4", 79) : mark("3", 133);
    s.poleDisplay = (server ? mark("4", 80) : mark("3", 91)) == QLatin1String("1");
    s.quickEdit = (server ? mark("4", 81) : mark("7", 255)) == QLatin1String("1");
    s.levelZero = core::getmark(274, 1) == QLatin1String("0");
    s.standardCost = core::getmark(328, 1) == QLatin1String("0");
    return s;
}

QByteArray tileDisplayBytes(const QString& name, double quantity, double amount, double total, int camodec)
{
    const auto right = [](const QString& t, int width) { return text::big5Pad(QString(), width - text::big5Width(t)) + t; };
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
        const QDate end = own->value(QStringLiteral("enddate")).toDate();
        if (!own->isEmpty() && (!end.isValid() || end >= today))
            price = number(*own, "price");
    } else {
        // The customer's level (ctmkindno) names the list price of that level.
        const int level = s.levelZero ? 0 : static_cast<int>(number(*ctm, "ctmkindno"));
        price = level >= 1 && level <= 5
                    ? number(goods, QStringLiteral("listprice%1").arg(level).toLatin1().constData())
                    : list;
        const double discount = s.priceMode == QLatin1String("2") ? number(goods, "discrate")
                                : s.priceMode == QLatin1String("3") ? number(*ctm, "discrate")
                                                                   : 0;
        if (discount != 0)
            price = store::round(price * discount * 0.01, s.cpridec);
    }
    return price != 0 ? price : list;
}

}  // namespace

TouchOutcome touchTile(const QString& goodno, const QString& customer, OrderView& order, OrderBoxes& boxes,
                       OrderingSource& source, const TileSettings& s, const TileHost& host)
{
    const QString code = goodno.trimmed();
    if (code.isEmpty())
        return TouchOutcome::Nothing;
    const QDate today = host.today ? host.today() : QDate::currentDate();
    const auto stops = source.rows({QStringLiteral("endsales"), {{QStringLiteral("goodno"), code}}});
    if (!stops)
        return channelFailed(), TouchOutcome::Failed;
    for (const Row& stop : *stops) {
        const QDate beg = stop.value(QStringLiteral("begdate")).toDate();
        const QDate end = stop.value(QStringLiteral("enddate")).toDate();
        if (beg.isValid() && end.isValid() && beg <= today && today <= end) {
            ui::msgbox(QStringLiteral("S此商品目前於%1~%2停賣狀態,請選擇其它商品")
                           .arg(beg.toString(QStringLiteral("yyyy/MM/dd")), end.toString(QStringLiteral("yyyy/MM/dd"))));
            return TouchOutcome::Stopped;
        }
    }
    auto goods = source.first({QStringLiteral("goods"), {{QStringLiteral("goodno"), code}}});
    if (goods && goods->isEmpty())
        goods = source.first({QStringLiteral("goods"), {{QStringLiteral("gbarcode"), code}}});
    if (!goods)
        return channelFailed(), TouchOutcome::Failed;
    if (goods->isEmpty()) {
        ui::msgbox(QStringLiteral("S無此貨品,請重新輸入"));
        return TouchOutcome::Nothing;
    }
    const auto price = tilePrice(*goods, customer, source, s, today);
    if (!price)
        return channelFailed(), TouchOutcome::Failed;
    const QString found = text(*goods, "goodno");
    const auto assembled = source.first({QStringLiteral("bom"), {{QStringLiteral("goodno"), found}}});
    std::optional<std::vector<Row>> parts = std::vector<Row>{};
    if (assembled && !assembled->isEmpty())
        parts = source.rows({QStringLiteral("bitem"), {{QStringLiteral("goodno"), found}}, {QStringLiteral("line_no")}});
    if (!assembled || !parts)
        return channelFailed(), TouchOutcome::Failed;
    std::vector<Row> components;
    for (const Row& part : *parts) {
        const auto g = source.first({QStringLiteral("goods"), {{QStringLiteral("goodno"), text(part, "bgoodno")}}});
        if (!g)
            return channelFailed(), TouchOutcome::Failed;
        components.push_back({{QStringLiteral("goodno"), text(part, "bgoodno")},
                              {QStringLiteral("goodname2"), text(*g, "goodname")},
                              {QStringLiteral("tradeqty"), number(part, "qty")},
                              {QStringLiteral("okind"), QStringLiteral("附")}});
    }

    // Every read is done: the lines are written whole.
    double lineNo = order.maxLineNo();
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
    append({{QStringLiteral("goodno"), found}, {QStringLiteral("goodname2"), text(*goods, "goodname")}, {QStringLiteral("tradeqty"), 1}},
           *price, number(*goods, s.standardCost ? "scost" : "cost"));
    const int goodsLine = static_cast<int>(order.lines.size()) - 1;
    for (const Row& c : components)
        append(c, 0, 0);
    order.current = goodsLine;
    boxes.stextbox1 = text(*goods, "goodname");
    boxes.stextbox8 = static_cast<int>(order.live().size());
    boxes.stextbox5 = pieces(order);
    refreshTotals(order, boxes, s.camodec);
    if (s.poleDisplay && host.poleDisplay)
        host.poleDisplay(tileDisplayBytes(boxes.stextbox1, 1, *price, boxes.stextbox3, s.camodec));
    if (s.quickEdit && host.quickEdit)
        host.quickEdit();
    return TouchOutcome::Written;
}

}  // namespace tav::touch
