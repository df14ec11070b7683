/*
 * Builds the zero-rate list from one query, in a single pass that converts the rows, numbers them
 * within their pages and adds up the totals. Blank rows then complete the last page; they come
 * after the totals and do not touch them. The field list and the record function describe the same
 * table and have to agree position by position.
 */
#include "registers/zero_rate.h"

#include "core/init.h"
#include "core/param_catalogue.h"
#include "platform/store/database.h"
#include "platform/store/round.h"
#include "registers/text_criterion.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tav::registers {

namespace {

constexpr int kPageRows = 10;

QString schema(const char* database) { return store::Connection::schemaOf(QString::fromLatin1(database)); }

}  // namespace

ZeroRateList zeroRateList(const ZeroRateCriteria& c)
{
    ZeroRateList out;
    const SqlCondition month = agreesOverShorter(QStringLiteral("h.monthno"), padded(c.monthno, 10), 10);
    const SqlCondition company = agreesOverShorter(QStringLiteral("h.titleno"), padded(c.titleno.trimmed(), 10), 10);
    // A kind other than 2 selects the three-copy formats, so an unset or unknown kind falls back
    // to them.
    const QString formats = c.kind == 2 ? QStringLiteral("('32')") : QStringLiteral("('31', '35')");
    // The buyer's name: the first customer of the same business ID in ID order; a line
    // without a buyer ID has no buyer to name.
    const QString sql =
        QStringLiteral("SELECT i.recpdate, i.recphead || i.recpno3, i.ctmno, i.idno, i.goodname, i.goodqty, i.amount, i.outtype, "
                       "i.noutna, i.noutno, i.youtna, i.youtno, i.enddate, i.tale, "
                       "CASE WHEN rtrim(i.idno) = '' THEN '' ELSE coalesce((SELECT c.ctmname FROM %1.ctm c WHERE c.idno = i.idno "
                       "ORDER BY c.idno, c._rid LIMIT 1), '') END "
                       "FROM %2.trecitem i JOIN %2.trecp h ON h.billno = i.billno "
                       "WHERE %3 AND %4 AND i.taxno = '2' AND i.recpfmt IN %5 ORDER BY i.recphead, i.recpno3, i._rid")
            .arg(schema("st"), schema("tax"), month.sql, company.sql, formats);
    QSqlQuery q(store::connection().db());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    // The placeholders are bound by position: the month's values must come before the company's,
    // as their conditions do in the SQL text.
    for (const QVariant& p : month.params + company.params)
        q.addBindValue(p);
    // A failed prepare or query returns with ok still false, the database's message and no rows.
    if (!ok || !q.exec()) {
        out.error = q.lastError().text();
        return out;
    }
    const int decimals = core::markNumber(core::param::mark203_amtdec);
    int counter = 0;
    while (q.next()) {
        ZeroRateRow r;
        // The counter runs on over the pages: rows 0 to 9 are numbered 1 to 10, and row 10 starts
        // again at 1.
        r.line_no = counter % kPageRows + 1;
        ++counter;
        r.recpdate = core::dateText(q.value(0).toDate());
        r.rphead = q.value(1).toString();
        r.ctmno = q.value(2).toString();
        r.idno = q.value(3).toString();
        r.goodname = q.value(4).toString();
        r.goodqty = q.value(5).toDouble();
        // Rounded before it is added up, so the totals are the sums of the amounts as listed.
        r.amount = store::round(q.value(6).toDouble(), decimals);
        r.outtype = q.value(7).toInt();
        r.noutna = q.value(8).toString();
        r.noutno = q.value(9).toString();
        r.youtna = q.value(10).toString();
        r.youtno = q.value(11).toString();
        r.enddate = q.value(12).toDate();
        r.tale = q.value(13).toDouble();
        r.ctmname = q.value(14).toString();
        // The test keeps the index inside the seven-element array, whose element 0 stays unused.
        if (r.outtype >= 1 && r.outtype <= 6)
            out.totals.tale[r.outtype] += r.tale;
        // The last branch takes whatever is neither 0 nor 1, so each row's amount lands in exactly
        // one of the three sums.
        if (r.outtype == 1)
            out.totals.viaCustoms += r.amount;
        else if (r.outtype == 0)
            out.totals.notEntered += r.amount;
        else
            out.totals.notViaCustoms += r.amount;
        out.rows << r;
    }
    // The last page filled with numbered blank rows.
    for (int n = counter % kPageRows; n > 0 && n < kPageRows; ++n) {
        // Here n is the number of rows already on the page: with 23 lines it starts at 3 and the
        // blanks are numbered 4 to 10. With 20 lines, or none, it starts at 0 and nothing is
        // added.
        ZeroRateRow blank;
        blank.blank = true;
        blank.line_no = n + 1;
        out.rows << blank;
    }
    out.ok = true;
    return out;
}

const QStringList& zeroRateFields()
{
    // A field added here needs its value at the same place in zeroRateRecord.
    static const QStringList fields{"recpdate C(10)", "rphead C(10)",    "ctmno C(10)",       "idno C(10)",
                                    "goodname C(20) zh", "goodqty N(10,0)", "amount N(14,3)", "line_no N(2,0)",
                                    "outtype N(1)",   "noutna C(30) zh", "noutno C(30)",   "youtna C(30) zh",
                                    "youtno C(20)",   "enddate D",       "ctmname C(60) zh", "tale N(5,1)",
                                    "enddatetext C(10)"};   // the clearance date as the program shows it
    return fields;
}

QVariantList zeroRateRecord(const ZeroRateRow& r)
{
    // Whole numbers go in as doubles, like the other numeric fields. The clearance date appears
    // twice, as a date and, at the end, as text.
    return {r.recpdate, r.rphead, r.ctmno, r.idno, r.goodname, r.goodqty, r.amount, double(r.line_no), double(r.outtype),
            r.noutna, r.noutno, r.youtna, r.youtno, r.enddate, r.ctmname, r.tale, core::dateText(r.enddate)};
}

}  // namespace tav::registers
