/*
 * Carries the ranges of a shipment pull as one fixed-width text and turns them into a query for
 * shipment lines still free to be invoiced. The writer and the reader of that text share one
 * column layout, so a width changed in one must change in the other. The candidate query first
 * reduces the invoice's copy and tax types to a single tax mark, then reads the matching lines.
 * Nothing is written to the store and no state is kept between calls.
 */
#include "invoices/shipment_pull.h"

#include "core/init.h"
#include "invoices/line_rules.h"
#include "platform/store/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tav::invoices {

namespace {

// The last argument makes the justification cut longer text, so an overlong value loses its tail
// instead of pushing the later fields out of place.
QString padded(const QString& s, int width) { return s.trimmed().leftJustified(width, QLatin1Char(' '), true); }

// `from` counts from 1 like the documented columns: columns 21-40 are read as mid(20, 20).
QString field(const QString& answer, int from, int width) { return answer.mid(from - 1, width).trimmed(); }

// A date bound as the stored dates compare with it: the empty date as empty text (a null
// bound compares with nothing, and a box left empty would offer no line at all).
QString boundDate(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral(""); }

}  // namespace

QString shipmentAnswer(const ShipmentCriteria& c)
{
    return padded(c.firstTradeno, 10) + padded(c.lastTradeno, 10) + padded(c.firstGoodno, 20) + padded(c.lastGoodno, 20)
           + padded(core::dateText(c.firstDate), 10) + padded(core::dateText(c.lastDate), 10) + padded(c.deptno, 2)
           + padded(c.kind, 20);
}

ShipmentCriteria parseShipmentAnswer(const QString& answer)
{
    ShipmentCriteria c;
    c.firstTradeno = field(answer, 1, 10);
    c.lastTradeno = field(answer, 11, 10);
    c.firstGoodno = field(answer, 21, 20);
    c.lastGoodno = field(answer, 41, 20);
    c.firstDate = core::textDate(answer.mid(60, 10));
    c.lastDate = core::textDate(answer.mid(70, 10));
    c.deptno = field(answer, 81, 2);
    c.kind = field(answer, 83, 20);
    return c;
}

int pulledTaxMark(int copyType, int taxType)
{
    // The tax type decides first: an exempt or zero-rate invoice gets 0 or 3 whatever its copy
    // type. The copy type matters only for the rest, where two-copy gives 2 and any other gives 1.
    if (taxType == Exempt)
        return 0;
    if (taxType == ZeroRate)
        return 3;
    return copyType == TwoCopy ? 2 : 1;
}

std::vector<ShipmentLine> shipmentCandidates(const ShipmentCriteria& c, const QString& ctmno, int copyType, int taxType)
{
    std::vector<ShipmentLine> out;
    const int mark = pulledTaxMark(copyType, taxType);
    if (mark == 0)
        return out;
    // The goods row is picked by its lowest `_rid`, so a code stored twice in the master does not
    // double the shipment line. Both the line and its shipment header must have a blank `recpno`.
    QString sql = QStringLiteral(
        "SELECT i.goodno, coalesce(g.goodname, ''), coalesce(g.unit, ''), i.tradeqty, i.saleprice, i.tradeno, i.line_no "
        "FROM st.opitem i JOIN st.outp o ON o.tradeno = i.tradeno "
        "LEFT JOIN st.goods g ON g._rid = (SELECT min(_rid) FROM st.goods WHERE goodno = i.goodno) "
        "WHERE o.tradedate BETWEEN ? AND ? AND i.tradeno BETWEEN ? AND ? AND i.goodno BETWEEN ? AND ? "
        "AND o.ctmno = ? AND i.recpno = '' AND o.recpno = '' AND o.taxmark = ?");
    QVariantList params{boundDate(c.firstDate), boundDate(c.lastDate), c.firstTradeno, c.lastTradeno,
                        c.firstGoodno, c.lastGoodno, ctmno.trimmed(), mark};
    // Each optional filter adds its placeholder and its parameter together, because the binding
    // below is by position.
    if (!c.deptno.isEmpty()) {
        sql += QStringLiteral(" AND o.deptno = ?");
        params << c.deptno;
    }
    if (!c.kind.isEmpty()) {
        sql += QStringLiteral(" AND o.tkindname = ?");
        params << c.kind;
    }
    sql += QStringLiteral(" ORDER BY i.tradeno, i.line_no, i._rid");
    QSqlQuery& q = store::connection().prepared(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    // A query that fails gives an empty list, the same as no match.
    if (q.exec()) {
        while (q.next())
            out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                           q.value(4).toDouble(), q.value(5).toString(), q.value(6).toDouble()});
    }
    q.finish();
    return out;
}

}  // namespace tav::invoices
