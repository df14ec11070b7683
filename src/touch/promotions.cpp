/*
 * Applies up to five promotion rules to one goods line of an order, in a fixed sequence and each
 * under its own setting. A rule looks up its rows for the current menu and goods, then either
 * reprices the goods line in place or, after a picker of the host has answered, appends new lines.
 * Rules answer false only for a failed read, which ends the run; nothing here takes back what
 * earlier rules did to the order. They share one reading of the clock, the order's counters and
 * the caller's last line number.
 */
#include "touch/promotions.h"

#include "platform/store/round.h"
#include "touch/ordering_lists.h"

#include <cmath>

namespace tav::touch {

// Only full multiples of the required quantity earn anything: 7 counted with 3 required and 2
// given make floor(2.33) * 2 = 4.
double addonMaximum(double counted, double required, double given)
{
    if (counted == 0 || required == 0)
        return 0;
    return std::floor(counted / required) * given;
}

namespace {

// Pads both parts to two digits so that comparing the texts compares the times: "09:05" sorts
// before "10:00", while "9:05" would not.
QString hhmm(double hour, double minute)
{
    return QStringLiteral("%1:%2").arg(static_cast<int>(hour), 2, 10, QLatin1Char('0')).arg(static_cast<int>(minute), 2, 10, QLatin1Char('0'));
}

// Keeps references to the arguments of runPromotions(), so an object must not outlive that call.
class Rules {
public:
    Rules(OrderView& order, int goodsLine, double& lastLine, const PromotionInput& in, OrderingSource& source,
          const TouchSettings& s, const PromotionHost& host)
        : m_order(order), m_goodsLine(goodsLine), m_last(lastLine), m_in(in), m_source(source), m_s(s), m_host(host)
    {
        // Read once, so that all rules judge the same moment even if a picker stays open for a
        // while. A clock given by the host takes the place of the system's.
        const QDateTime now = host.now ? host.now() : QDateTime::currentDateTime();
        m_today = now.date();
        // Seconds are dropped, so a period that ends at 21:30 still holds at 21:30:59.
        m_time = now.time().toString(QStringLiteral("HH:mm"));
        m_menu = keyText(in.menu, 10);
    }

    PromotionResult run()
    {
        PromotionResult r;
        // Each line passes at once when its rule is switched off or stopped, and the first false
        // skips all that follow. saleStop holds back the four later rules, promotionStop the last
        // three. The sequence matters because a later discount works on the price an earlier rule
        // has set.
        r.ok = (!m_s.promo[0] || timeLimitedSale(r)) &&
               (!m_s.promo[1] || r.saleStop || timedPromotion(r)) &&
               (!m_s.promo[2] || r.saleStop || r.promotionStop || quantityPromotion()) &&
               (!m_s.promo[3] || r.saleStop || r.promotionStop || amountThreshold()) &&
               (!m_s.promo[4] || r.saleStop || r.promotionStop || pairing());
        return r;
    }

private:
    // Found by index on every call, because writeLine() appends to the same lines and a kept
    // reference might not survive that.
    Row& goodsLine() { return m_order.lines[static_cast<size_t>(m_goodsLine)].fields; }

    // Dates and hours are tested apart, both ends included: 1 to 3 May, 10:00 to 14:00, means
    // those four hours on each of the three days. The beginning hour must not be later than the
    // ending hour for a row to match, and a missing date makes the row invalid.
    bool validNow(const Row& row) const
    {
        const QDate beg = row.value(QStringLiteral("begdate")).toDate();
        const QDate end = row.value(QStringLiteral("enddate")).toDate();
        return beg.isValid() && end.isValid() && beg <= m_today && m_today <= end &&
               hhmm(number(row, "beghour"), number(row, "begmin")) <= m_time &&
               m_time <= hhmm(number(row, "endhour"), number(row, "endmin"));
    }

    // The rows come in the key order of their table. With `onlyValid` false the caller also gets
    // rows outside their period, which lets it tell "no such rule" from "not now".
    std::optional<std::vector<Row>> entryRows(const char* table, bool onlyValid, std::vector<Condition> more = {})
    {
        std::vector<Condition> where{{QStringLiteral("tsmno"), m_menu}, {QStringLiteral("gpkno"), m_in.goods}};
        where.insert(where.end(), more.begin(), more.end());
        auto rows = m_source.rows({QLatin1String(table), where});
        if (!rows || !onlyValid)
            return rows;
        std::vector<Row> valid;
        for (Row& r : *rows) {
            if (validNow(r))
                valid.push_back(std::move(r));
        }
        return valid;
    }

    // A row with no day flag set applies on every day and skips the day test. `flags` is the
    // number of day fields of the table: 10 for promotion1, 8 for the others that have them.
    static bool hasDayLimit(const Row& row, int flags)
    {
        for (int i = 1; i <= flags; ++i) {
            if (number(row, QStringLiteral("day%1").arg(i).toLatin1().constData()) != 0)
                return true;
        }
        return false;
    }

    // The day test; nullopt when the holiday read fails.
    std::optional<bool> passesDays(const Row& row, bool withHolidayFlag)
    {
        const auto holiday = m_source.count({QStringLiteral("holitem"), {{QStringLiteral("holdate"), m_today}}});
        if (!holiday)
            return std::nullopt;
        const bool isHoliday = *holiday > 0;
        // Qt numbers the weekdays from 1 for Monday to 7 for Sunday, so a Wednesday reads day3.
        bool valid = number(row, QStringLiteral("day%1").arg(m_today.dayOfWeek()).toLatin1().constData()) == 1;
        if (withHolidayFlag && number(row, "day9") == 1 && isHoliday)
            valid = true;
        // Tested last so that it overrides both the weekday and day9: on a holiday, a row with
        // day9 and day8 both 1 does not pass.
        if (number(row, "day8") == 1 && isHoliday)
            valid = false;
        return valid;
    }

    // The row whose size is the chosen one (the first row when no size is chosen).
    const Row* priceRow(const std::vector<Row>& rows) const
    {
        // When a size is chosen and no row carries it, the answer is nullptr and the price stays
        // as it is.
        const QString size = m_in.sizeText.trimmed();
        for (const Row& r : rows) {
            if (size.isEmpty() || text(r, "gsize").trimmed() == size)
                return &r;
        }
        return nullptr;
    }

    // A fixed price goes before a percentage, and with neither the line is left unmarked. The
    // discount is the percentage still to pay and works on the current saleprice2: 100 at 90
    // becomes 90, and a later rule at 80 makes it 72.
    void reprice(double price, double discount)
    {
        Row& line = goodsLine();
        if (price != 0)
            line[QStringLiteral("saleprice2")] = price;
        else if (discount != 0)
            line[QStringLiteral("saleprice2")] = store::round(number(line, "saleprice2") * discount * 0.01, m_s.cpridec);
        else
            return;
        // saleprice2 is the price without additions, so they are added anew after each repricing:
        // 72 with additions of 5 and 3 sells at 80.
        line[QStringLiteral("saleprice")] = number(line, "saleprice2") + m_in.oaddprice + m_in.paddprice;
        // This mark also keeps the line out of countedQuantity(), so a repriced line earns no
        // add-on or pairing.
        line[QStringLiteral("okind")] = QStringLiteral("促");
    }

    // A null row counts as price 0 and discount 0, for which reprice() changes nothing.
    void repriceFrom(const Row* row)
    {
        reprice(row ? number(*row, "promprice") : 0, row ? number(*row, "promdis") : 0);
    }

    // Adds up the quantity of this menu entry that can still earn a promotion. Lines marked "Y" in
    // gnote15 have been used already, and counting them again would give the same benefit twice.
    // Each quantity is rounded before it is added.
    double countedQuantity() const
    {
        double q = 0;
        for (const OrderLine* l : m_order.live()) {
            const QString kind = text(l->fields, "okind");
            if (text(l->fields, "tsmno") != m_menu || number(l->fields, "tsgno") != m_in.goods ||
                kind == QStringLiteral("附") || kind == QStringLiteral("刪") || kind == QStringLiteral("折") ||
                kind == QStringLiteral("促") || text(l->fields, "gnote15") == QLatin1String("Y"))
                continue;
            q += store::round(number(l->fields, "tradeqty"), m_s.cqtydec);
        }
        return q;
    }

    // Uses up the whole quantity, not just the full multiples: with 7 counted and 3 required, the
    // seventh is marked as well.
    void markCounted()
    {
        for (OrderLine& l : m_order.lines) {
            if (!l.deleted && text(l.fields, "tsmno") == m_menu && number(l.fields, "tsgno") == m_in.goods)
                l.fields[QStringLiteral("gnote15")] = QStringLiteral("Y");
        }
    }

    // A missing entry gives an empty row, whose fields read as blank or 0; nullopt means that the
    // read failed.
    std::optional<Row> entry(const QString& menu, double key)
    {
        return m_source.first({QStringLiteral("tsmmg"), {{QStringLiteral("tsmno"), keyText(menu, 10)}, {QStringLiteral("pkno"), key}}});
    }

    // Goods not found cost 0, so only a failed read gives nullopt.
    std::optional<double> goodsCost(const QString& goodno)
    {
        const auto g = m_source.first({QStringLiteral("goods"), {{QStringLiteral("goodno"), goodno}}});
        if (!g)
            return std::nullopt;
        return number(*g, "cost");
    }

    // The counters are raised before use: with imaxno at 7 the new line gets pkno 8. m_last refers
    // to the caller's variable, so the caller goes on numbering after the lines written here. Each
    // line gets a batch number of its own.
    void writeLine(Row fields)
    {
        m_order.imaxno += 1;
        m_order.bmaxno += 1;
        m_last += 1;
        fields[QStringLiteral("line_no")] = m_last;
        fields[QStringLiteral("pkno")] = m_order.imaxno;
        fields[QStringLiteral("bpkno")] = m_order.bmaxno;
        fields[QStringLiteral("okind")] = QStringLiteral("促");
        m_order.lines.push_back({fields, false});
    }

    // Reads the rows whether valid or not, because goods without any row are not limited at all,
    // while goods whose row is outside its period set saleStop.
    bool timeLimitedSale(PromotionResult& r)
    {
        const auto rows = entryRows("promotion3", false);
        if (!rows)
            return channelFailed();
        if (rows->empty())
            return true;
        // The period of the first row stands for all sizes; only the price is taken from the row
        // of the chosen size.
        if (validNow(rows->front()))
            repriceFrom(priceRow(*rows));
        else
            r.saleStop = true;
        return true;
    }

    bool timedPromotion(PromotionResult& r)
    {
        const auto rows = entryRows("promotion1", true);
        if (!rows)
            return channelFailed();
        if (rows->empty())
            return true;
        const Row& first = rows->front();
        bool passes = true;
        // The day flags of the first valid row decide for all sizes.
        if (hasDayLimit(first, 10)) {
            const auto days = passesDays(first, true);
            if (!days)
                return channelFailed();
            passes = *days;
        }
        // A failed day test alone leaves the later rules running; day10 has to be 1 to stop them.
        if (passes)
            repriceFrom(priceRow(*rows));
        else if (number(first, "day10") == 1)
            r.promotionStop = true;
        return true;
    }

    // The first valid row of a rule of rules 3 to 5, when it passes its day test; an empty
    // row when the rule has nothing to do; nullopt on a failed read.
    std::optional<Row> ruleRow(const char* table, std::vector<Condition> more = {})
    {
        const auto rows = entryRows(table, true, std::move(more));
        if (!rows)
            return std::nullopt;
        // The empty row means "nothing to do" and is tested with isEmpty(), which keeps it apart
        // from the nullopt of a failed read.
        if (rows->empty())
            return Row{};
        const Row& first = rows->front();
        if (hasDayLimit(first, 8)) {
            const auto days = passesDays(first, false);
            if (!days)
                return std::nullopt;
            if (!*days)
                return Row{};
        }
        return first;
    }

    // Offers an add-on once enough of the goods has been ordered. All reads come before the picker
    // opens, so a failed read cannot follow the user's choice.
    bool quantityPromotion()
    {
        const auto row = ruleRow("promotion2");
        if (!row)
            return channelFailed();
        if (row->isEmpty())
            return true;
        const auto sold = entry(m_menu, m_in.goods);
        const auto addon = entry(text(*row, "tsmno2"), number(*row, "gpkno2"));
        if (!sold || !addon)
            return channelFailed();
        const auto cost = goodsCost(text(*addon, "goodno"));
        if (!cost)
            return channelFailed();
        const double required = number(*row, "tradeqty");
        const double counted = countedQuantity();
        AddonOffer offer;
        offer.lcMgoodname2 = text(*sold, "goodname2");
        offer.lcRet_goodno = text(*addon, "goodno");
        offer.lcRet_goodname = text(*addon, "goodname2");
        offer.lnRet_listprice = number(*addon, "listprice");
        offer.lnPromprice = number(*row, "promprice");
        offer.lnPromdis = number(*row, "promdis");
        offer.lnSelqty = required;
        offer.lnSelqty2 = number(*row, "tradeqty2");
        offer.lnMaxqty = addonMaximum(counted, required, offer.lnSelqty2);
        // Without a picker from the host the rule does nothing, whatever has been ordered.
        if (!(required > 0 && required <= counted) || !m_host.addonPicker)
            return true;
        m_host.addonPicker(offer);
        // Returning before markCounted() leaves the quantity unused when the offer is declined, so
        // it can earn the add-on in a later run.
        if (offer.lnRet_ok != 1 || offer.lnRet_gqty <= 0)
            return true;
        markCounted();
        // The fields are read back from the offer after the picker had it. Without a fixed price,
        // a list price of 60 at 50 percent gives 30.
        const double price = offer.lnPromprice > 0
                                 ? offer.lnPromprice
                                 : store::round(offer.lnRet_listprice * offer.lnPromdis * 0.01, m_s.cpridec);
        writeLine({{QStringLiteral("goodno"), offer.lcRet_goodno},
                   {QStringLiteral("goodname2"), offer.lcRet_goodname},
                   {QStringLiteral("tradeqty"), offer.lnRet_gqty},
                   {QStringLiteral("saleprice"), price},
                   {QStringLiteral("saleprice2"), price},
                   {QStringLiteral("cost"), *cost},
                   {QStringLiteral("tsmno"), text(*row, "tsmno2")},
                   {QStringLiteral("tskno"), number(*addon, "kpkno")},
                   {QStringLiteral("tsgno"), number(*row, "gpkno2")},
                   {QStringLiteral("gnote15"), QStringLiteral("Y")}});
        return true;
    }

    bool amountThreshold()
    {
        const auto row = ruleRow("promotion4", {{QStringLiteral("dstype"), 2}});
        if (!row)
            return channelFailed();
        if (row->isEmpty())
            return true;
        const double threshold = number(*row, "setamo");
        double total = 0;
        for (const OrderLine* l : m_order.live()) {
            // Lines of the batch in `in` do not help to reach the threshold: with 480 ordered
            // before, a threshold of 500 is not met by a batch of 50.
            if (text(l->fields, "okind") == QStringLiteral("刪") || number(l->fields, "bpkno") == m_in.batch)
                continue;
            // Each amount is rounded before it is added, so the total equals the sum of the
            // rounded line amounts.
            total += store::round(number(l->fields, "tradeqty") * number(l->fields, "saleprice"), m_s.camodec);
        }
        if (threshold != 0 && total != 0 && total >= threshold)
            repriceFrom(&*row);
        return true;
    }

    bool pairing()
    {
        const auto row = ruleRow("promotion5");
        if (!row)
            return channelFailed();
        if (row->isEmpty())
            return true;
        const auto sold = entry(m_menu, m_in.goods);
        if (!sold)
            return channelFailed();
        const double required = number(*row, "tradeqty");
        const double counted = countedQuantity();
        if (!(required > 0 && counted > 0 && required <= counted) || !m_host.pairingPicker)
            return true;
        // The row found above belongs to this goods; its promno now brings in all lines of the
        // plan, whose own periods are not tested.
        const auto plan = m_source.rows({QStringLiteral("promotion5"), {{QStringLiteral("promno"), text(*row, "promno")}},
                                         {QStringLiteral("line_no")}});
        if (!plan)
            return channelFailed();
        PairingOffer offer;
        offer.lcMgoodname2 = text(*sold, "goodname2");
        offer.lnMqty = required;
        offer.lnSelqty2 = number(*row, "tradeqty2");
        offer.lnBommark = static_cast<int>(number(*row, "bommark"));
        // Runs parallel to offer.rows and is read by the same index below, so the picker must not
        // add, remove or reorder rows.
        std::vector<Row> paired;
        for (Row p : *plan) {
            const auto e = entry(text(p, "tsmno2"), number(p, "gpkno2"));
            if (!e)
                return channelFailed();
            p[QStringLiteral("goodname2")] = text(*e, "goodname2");
            p[QStringLiteral("mkdname")] = text(*e, "mkdname");
            p[QStringLiteral("saleprice")] = number(*e, "listprice");
            // A missing fixed price is worked out before the picker sees the row: a list price of
            // 80 at 75 percent becomes 60.
            if (number(p, "promprice") == 0)
                p[QStringLiteral("promprice")] = store::round(number(p, "saleprice") * 0.01 * number(p, "promdis"), m_s.cpridec);
            offer.rows.push_back({p, 0, number(p, "tradeqty2")});
            paired.push_back(*e);
        }
        m_host.pairingPicker(offer);
        for (size_t i = 0; i < offer.rows.size(); ++i) {
            const PairingRow& p = offer.rows[i];
            if (p.chkmark != 1)
                continue;
            const auto cost = goodsCost(text(paired[i], "goodno"));
            if (!cost)
                return channelFailed();
            // Reached only for a chosen row, so a pairing with nothing chosen uses up no quantity.
            // Repeating it for further rows does no harm.
            markCounted();
            // Needs no "Y" in gnote15, since the kind that writeLine() sets already keeps the line
            // from being counted.
            writeLine({{QStringLiteral("goodno"), text(paired[i], "goodno")},
                       {QStringLiteral("goodname2"), text(p.plan, "goodname2")},
                       {QStringLiteral("tradeqty"), p.selqty},
                       {QStringLiteral("saleprice"), number(p.plan, "promprice")},
                       {QStringLiteral("saleprice2"), number(p.plan, "promprice")},
                       {QStringLiteral("cost"), *cost},
                       {QStringLiteral("tsmno"), text(p.plan, "tsmno2")},
                       {QStringLiteral("tskno"), number(paired[i], "kpkno")},
                       {QStringLiteral("tsgno"), number(p.plan, "gpkno2")}});
        }
        return true;
    }

    OrderView& m_order;
    int m_goodsLine;
    double& m_last;
    const PromotionInput& m_in;
    OrderingSource& m_source;
    const TouchSettings& m_s;
    const PromotionHost& m_host;
    QDate m_today;
    QString m_time;
    QString m_menu;
};

}  // namespace

// Works on `order` and `lastLine` in place, and the pickers are called before it returns.
// `goodsLine` must be a valid index into the order's lines, as it is not checked.
PromotionResult runPromotions(OrderView& order, int goodsLine, double& lastLine, const PromotionInput& in,
                              OrderingSource& source, const TouchSettings& s, const PromotionHost& host)
{
    return Rules(order, goodsLine, lastLine, in, source, s, host).run();
}

}  // namespace tav::touch
