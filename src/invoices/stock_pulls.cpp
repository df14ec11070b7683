/*
 * Builds and reads the fixed-width criteria of a pull, supplies their default ranges, and fetches
 * the lines that no invoice holds yet from sales returns, purchase returns or receipts. One query
 * serves the three sources, with the table and party field names chosen by source. The tax rules
 * differ between returns and receipts, so they are applied row by row after the query. All access
 * to the store is reading, and the texts of the criteria are trimmed only when they are bound.
 */
#include "invoices/stock_pulls.h"

#include "core/init.h"
#include "invoices/return_lines.h"
#include "platform/store/database.h"
#include "platform/text/big5.h"
#include "platform/text/trim.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tav::invoices {

namespace {

QString fixed(const QString& s, int width) { return text::big5Pad(text::big5Left(s.trimmed(), width), width); }

QString dateField(const QDate& d) { return fixed(d.isValid() ? core::dateText(d) : QString(), 10); }

// A bound as the stored texts compare with it: they carry no trailing blanks, and the empty
// date is stored as empty text (never bound as null, which compares with nothing).
QString notNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }
QString bound(const QString& s) { return notNull(text::rightTrimmed(s)); }
QString bound(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral(""); }

struct Source {
    // These names go into the SQL text itself, so they come from fixed literals and never from
    // input.
    const char* lines;
    const char* notes;
    const char* party;
};

Source sourceOf(PullSource s)
{
    switch (s) {
    case PullSource::SalesReturns: return {"obitem", "outback", "ctmno"};
    case PullSource::PurchaseReturns: return {"ibitem", "inpback", "supno"};
    case PullSource::Receipts: return {"ipitem", "inp", "supno"};
    }
    // Reached only by a value outside the enumerators, which is handled as sales returns.
    return {"obitem", "outback", "ctmno"};
}

// The tax type a return line takes from its note's mark under the copy type; 0 drops it.
int returnTaxType(int recptype, int noteMark)
{
    if (recptype < 1 || recptype > 3)
        return 0;
    // A zero-rate note passes under each of the three copy types; otherwise the mark must fit the
    // copy type. With `recptype` 2, mark 2 gives 1 and mark 1 gives 0; with `recptype` 3, mark 1
    // gives 1 and mark 2 gives 0.
    if (noteMark == 3)
        return 2;
    const int taxable = recptype == 2 ? 2 : 1;
    return noteMark == taxable ? 1 : 0;
}

// The receipt kind a purchase invoice's pull keeps; 0 keeps none.
int receiptKind(int recptype, int taxmark)
{
    // The invoice's `taxmark` is tested first, so with 2 the kind is 3 whatever the copy type.
    // With `taxmark` 1, `recptype` 2 keeps kind 2 and any other keeps kind 1.
    if (taxmark == 2)
        return 3;
    if (taxmark == 1)
        return recptype == 2 ? 2 : 1;
    return 0;
}

}  // namespace

QString pullAnswer(const PullCriteria& c)
{
    // The widths 10, 10, 20, 20, 10 and 10 add up to the 80 that readPullAnswer requires; order
    // and widths must stay the same in both.
    return fixed(c.firstNote, 10) + fixed(c.lastNote, 10) + fixed(c.firstGoods, 20) + fixed(c.lastGoods, 20)
        + dateField(c.firstDate) + dateField(c.lastDate);
}

std::optional<PullCriteria> readPullAnswer(const QString& answer)
{
    if (answer.startsWith(QLatin1String("NOSHOW")) || answer.size() < 80)
        return std::nullopt;
    PullCriteria c;
    // The texts keep their padding here; bound() strips it on the right before the query compares
    // them.
    c.firstNote = answer.mid(0, 10);
    c.lastNote = answer.mid(10, 10);
    c.firstGoods = answer.mid(20, 20);
    c.lastGoods = answer.mid(40, 20);
    c.firstDate = core::textDate(answer.mid(60, 10).trimmed());
    c.lastDate = core::textDate(answer.mid(70, 10).trimmed());
    return c;
}

PullDefaults pullDefaults(const QString& notes)
{
    const QString st = store::Connection::schemaOf(QStringLiteral("st"));
    store::Connection& db = store::connection();
    PullDefaults d;
    // `notes` becomes part of the SQL as a table name, so it must be one of the note tables, not
    // user text.
    QSqlQuery& q = db.prepared(
        QStringLiteral("SELECT count(*), min(tradeno), max(tradeno), min(tradedate), max(tradedate) FROM %1.%2")
            .arg(st, notes));
    // An aggregate without grouping returns one row even for an empty table: the count is then 0
    // and the null bounds become empty texts and invalid dates. A failed query leaves the defaults
    // as they are.
    if (q.exec() && q.next()) {
        d.anyNote = q.value(0).toInt() > 0;
        d.ranges.firstNote = q.value(1).toString();
        d.ranges.lastNote = q.value(2).toString();
        d.ranges.firstDate = QDate::fromString(q.value(3).toString(), Qt::ISODate);
        d.ranges.lastDate = QDate::fromString(q.value(4).toString(), Qt::ISODate);
    }
    q.finish();
    QSqlQuery& g = db.prepared(QStringLiteral("SELECT min(goodno), max(goodno) FROM %1.goods").arg(st));
    if (g.exec() && g.next()) {
        d.ranges.firstGoods = g.value(0).toString();
        d.ranges.lastGoods = g.value(1).toString();
    }
    g.finish();
    return d;
}

std::optional<std::vector<PulledLine>> pullLines(const PullRequest& r, QString* error)
{
    const Source s = sourceOf(r.source);
    const QString st = store::Connection::schemaOf(QStringLiteral("st"));
    // Two subqueries on the lowest `_rid` keep each line single when a goods code or a note number
    // is stored twice. The left join keeps lines whose goods code is missing, with blank name and
    // unit.
    const QString sql =
        QStringLiteral(
            "SELECT i.tradeno, i.line_no, i.goodno, coalesce(g.goodname, ''), coalesce(g.unit, ''), i.tradeqty, "
            "i.saleprice, n.taxmark "
            "FROM %1.%2 i JOIN %1.%3 n ON n.tradeno = i.tradeno "
            "LEFT JOIN %1.goods g ON g._rid = (SELECT min(_rid) FROM %1.goods WHERE goodno = i.goodno) "
            "WHERE n.tradedate BETWEEN ? AND ? AND i.tradeno BETWEEN ? AND ? AND i.goodno BETWEEN ? AND ? "
            "AND n.%4 = ? AND i.recpno = '' AND n.recpno = '' "
            "AND n._rid = (SELECT min(_rid) FROM %1.%3 WHERE tradeno = i.tradeno) "
            "ORDER BY i.tradeno, i._rid")
            .arg(st, QLatin1String(s.lines), QLatin1String(s.notes), QLatin1String(s.party));
    const PullCriteria& c = r.criteria;
    QSqlQuery& q = store::connection().prepared(sql);
    // The order follows the placeholders: dates, note numbers, goods codes, then the party.
    for (const QVariant& v : QVariantList{bound(c.firstDate), bound(c.lastDate), bound(c.firstNote), bound(c.lastNote),
                                          bound(c.firstGoods), bound(c.lastGoods), bound(r.party)})
        q.addBindValue(v);
    // A failure returns no value, while a query without matches returns an empty list, so callers
    // can tell the two apart.
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        q.finish();
        return std::nullopt;
    }
    std::vector<PulledLine> out;
    // The kept kind depends only on the request, so it is worked out once. When it is 0, every
    // receipt row is skipped.
    const int keptKind = receiptKind(r.recptype, r.taxmark);
    while (q.next()) {
        PulledLine l;
        l.tradeno = q.value(0).toString();
        l.line2_no = q.value(1).toInt();
        l.goodno = q.value(2).toString();
        l.goodname = q.value(3).toString();
        l.unit = q.value(4).toString();
        l.tradeqty = q.value(5).toDouble();
        l.saleprice = q.value(6).toDouble();
        const int mark = q.value(7).toInt();
        l.amount = lineAmount(l.tradeqty, l.saleprice, r.decimals);
        if (r.source == PullSource::Receipts) {
            if (keptKind == 0 || mark != keptKind)
                continue;
            l.taxmark = 0;
        } else {
            // The note's mark is replaced by the tax type of the return line. A note that does not
            // fit the copy type gives 0 and its line is left out without a message.
            l.taxmark = returnTaxType(r.recptype, mark);
            if (l.taxmark == 0)
                continue;
            // Tax is worked out from the line amount already computed with the request's decimals,
            // and only for taxable lines.
            l.tax = l.taxmark == Taxable ? returnLineTax(l.amount, r.decimals) : 0;
        }
        out.push_back(l);
    }
    q.finish();
    return out;
}

}  // namespace tav::invoices
