/*
 * Turns the goods lines of an invoice into printed lines: one total, one per goods line or one per
 * code, as the mode says. The rows are gathered first and only then named and priced, so a merged
 * row is priced on its summed quantity. Names go through a lookup function the caller passes in;
 * stockGoodsLookup makes one that reads the database.
 */
#include "invoices/printed_lines.h"

#include "platform/store/database.h"

#include <QSqlQuery>
#include <map>

namespace tav::invoices {

namespace {

// A text cut to `width` positions, a double-byte character counting two.
QString cutToWidth(const QString& s, int width)
{
    int used = 0;
    for (int i = 0; i < s.size(); ++i) {
        // At width 40, twenty-one double-byte characters are cut to twenty.
        used += s.at(i).unicode() < 0x80 ? 1 : 2;
        if (used > width)
            return s.left(i);
    }
    return s;
}

}  // namespace

QString builtName(const GoodsLine& g, const NameParts& parts, const GoodsLookup& lookup)
{
    if (!parts.code && !parts.name && !parts.spec)
        return g.goodname;
    QString name, spec;
    // An empty lookup function counts as a code not found.
    const bool found = lookup && lookup(g.goodno, name, spec);
    QString out;
    if (parts.code)
        out = out.trimmed() + g.goodno.trimmed();
    // An unknown code adds neither name nor spec, so without the code part the result is empty
    // text.
    if (parts.name && found)
        out = out.trimmed() + name.trimmed();
    if (parts.spec && found)
        out = out.trimmed() + spec.trimmed();
    return cutToWidth(out, 40);
}

BuiltLines buildPrintedLines(const std::vector<GoodsLine>& goods, const QString& mode, const QString& totalName,
                             const NameParts& parts, const GoodsLookup& lookup, const Decimals& d)
{
    BuiltLines out;
    if (mode == QLatin1String("0")) {
        double sum = 0;
        for (const GoodsLine& g : goods)
            sum += lineAmount(g.tradeqty, g.saleprice, d);
        out.lines.push_back({1, totalName, 1, QString(), sum, sum});
        out.amount = sum;
        return out;
    }
    std::vector<GoodsLine> rows;
    if (mode == QLatin1String("1")) {
        rows = goods;
    } else {
        std::map<QString, GoodsLine> byCode;   // ascending code order
        for (const GoodsLine& g : goods) {
            // The first line of a code gives the name, unit and price, later ones only their
            // quantity: 3 at 10 and 2 at 12 become 5 at 10.
            auto [it, first] = byCode.try_emplace(g.goodno.trimmed(), g);
            if (!first)
                it->second.tradeqty += g.tradeqty;
        }
        for (auto& [code, g] : byCode)
            rows.push_back(g);
    }
    double n = 0;
    for (const GoodsLine& g : rows) {
        PrintedLine p{++n, builtName(g, parts, lookup), g.tradeqty, g.unit, g.saleprice, lineAmount(g.tradeqty, g.saleprice, d)};
        out.amount += p.amount;
        out.lines.push_back(p);
    }
    return out;
}

GoodsLookup stockGoodsLookup()
{
    return [](const QString& goodno, QString& goodname, QString& spec) {
        QSqlQuery& q = store::connection().prepared(QStringLiteral("SELECT goodname, spec FROM st.goods WHERE goodno = ? LIMIT 1"));
        q.addBindValue(goodno.trimmed());
        const bool found = q.exec() && q.next();
        if (found) {
            goodname = q.value(0).toString();
            spec = q.value(1).toString();
        }
        // The query object outlives this call, so its result is released here.
        q.finish();
        return found;
    };
}

}  // namespace tav::invoices
