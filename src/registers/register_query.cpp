/*
 * Searches the register lines of one side and returns the matches as rows for a query window.
 * registerSearch turns the criteria into a statement, its values and its column types without
 * touching the database; searchRegister runs that statement and copies the result. Both depend on
 * one column order, which the field list, the SELECT list and the reading by index have to share.
 */
#include "registers/register_query.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"

#include <QSqlQuery>
#include <QStringList>

namespace tav::registers {

namespace {

// A criterion as its box holds it: the first `width` characters, trailing blanks dropped
// (stored texts carry none).
QString criterion(const QString& value, int width)
{
    // Cut first, then trimmed, so blanks at the start or inside still count in the comparison.
    QString v = value.left(width);
    while (v.endsWith(QLatin1Char(' ')))
        v.chop(1);
    return v;
}

}  // namespace

RegisterStatement registerSearch(Register side, const RegisterQuery& q)
{
    RegisterStatement out;
    const bool output = side == Register::Output;
    const QString header = output ? QStringLiteral("trecp") : QStringLiteral("elsrecp");
    const QString lines = output ? QStringLiteral("trecitem") : QStringLiteral("elsritem");
    const store::TableDef* headerDef = store::findTable(header);
    const store::TableDef* lineDef = store::findTable(lines);
    for (const auto& [table, field] : {std::pair{lineDef, "billno"}, {lineDef, "line_no"}, {headerDef, "datadate"},
                                       {headerDef, "titleno"}, {lineDef, "recpfmt"}, {lineDef, "recpno"},
                                       {lineDef, "recpdate"}, {lineDef, "amount"}})
        if (const store::FieldDef* f = table ? store::findField(table->fields, QLatin1String(field)) : nullptr)
            out.fields.push_back(*f);
    // Both end dates are required, and a start is checked only when given: from March 5 to March 1
    // fails, no start to March 1 passes.
    const bool dateRangesMatch = q.invoiceTo.isValid() && q.entryTo.isValid() &&
                                 !(q.invoiceFrom.isValid() && q.invoiceFrom > q.invoiceTo) &&
                                 !(q.entryFrom.isValid() && q.entryFrom > q.entryTo);
    // Never empty when joined: it holds either the constant 0 or the date conditions, so WHERE
    // always has something after it.
    QStringList where;
    QVariantList& params = out.params;
    auto equals = [&](const QString& column, const QString& value, int width) {
        const QString v = criterion(value, width);
        if (v.trimmed().isEmpty())
            return;
        where << column + QStringLiteral(" = ?");
        params << v;
    };
    // The test against '' is needed because an empty date sorts before every end date and would
    // pass the upper bound. The end date is bound before the start, as in the text.
    auto between = [&](const QString& column, const QDate& from, const QDate& to) {
        where << column + QStringLiteral(" <> ''") << column + QStringLiteral(" <= ?");
        params << to.toString(Qt::ISODate);
        if (from.isValid()) {
            where << column + QStringLiteral(" >= ?");
            params << from.toString(Qt::ISODate);
        }
    };
    if (!dateRangesMatch)
        where << QStringLiteral("0");   // an empty end date or a range backwards matches nothing
    equals(QStringLiteral("h.titleno"), q.titleno, 10);
    equals(output ? QStringLiteral("i.ctmno") : QStringLiteral("i.supno"), q.partner, 10);
    equals(QStringLiteral("i.idno"), q.idno, 8);
    equals(QStringLiteral("i.recpno"), q.recpno, 10);
    equals(QStringLiteral("i.tradeno"), q.tradeno, 10);
    equals(QStringLiteral("i.erecpno"), q.erecpno, 10);
    equals(QStringLiteral("i.recpfmt"), q.recpfmt, 2);
    // The zero-rate search overrides any tax type given in the query.
    equals(QStringLiteral("i.taxno"), q.zeroRateLines ? QStringLiteral("2") : q.taxno, 1);
    if (dateRangesMatch) {
        between(QStringLiteral("i.recpdate"), q.invoiceFrom, q.invoiceTo);
        between(QStringLiteral("h.datadate"), q.entryFrom, q.entryTo);
    }

    // The entry searches keep each entry's matching line with the lowest line number.
    const QString lineChoice = q.zeroRateLines ? QString()
                                               : QStringLiteral(" AND i.line_no = (SELECT min(j.line_no) FROM %1 j WHERE j.billno = i.billno AND j._rid IN "
                                                                "(SELECT m._rid FROM matched m))")
                                                     .arg(lines);
    // Named once as `matched` and used twice below, so the criteria appear, and are bound, a
    // single time.
    const QString matched = QStringLiteral("SELECT i._rid FROM %1 i JOIN %2 h ON h.billno = i.billno WHERE %3")
                                .arg(lines, header, where.join(QStringLiteral(" AND ")));
    out.sql = QStringLiteral("WITH matched AS (%1) SELECT i.billno, i.line_no, h.datadate, h.titleno, i.recpfmt, i.recpno, "
                             "i.recpdate, i.amount FROM %2 i JOIN %3 h ON h.billno = i.billno WHERE i._rid IN (SELECT _rid FROM matched)%4 "
                             "ORDER BY i.billno, i.line_no")
                  .arg(matched, lines, header, lineChoice);
    return out;
}

// An empty list means no match or a statement that could not be prepared or run; the result does
// not tell them apart.
QList<QueryRow> searchRegister(Register side, const RegisterQuery& q)
{
    QList<QueryRow> out;
    const RegisterStatement statement = registerSearch(side, q);
    QSqlQuery query(store::connection().db());
    // Has to be set before the query runs; the rows are read once, in order.
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql))
        return out;
    for (const QVariant& p : statement.params)
        query.addBindValue(p);
    if (!query.exec())
        return out;
    while (query.next()) {
        QueryRow r;
        r.billno = query.value(0).toString();
        r.line_no = query.value(1).toDouble();
        r.datadate = query.value(2).toDate();
        r.titleno = query.value(3).toString();
        r.recpfmt = query.value(4).toString();
        r.recpno = query.value(5).toString();
        r.recpdate = query.value(6).toDate();
        r.amount = query.value(7).toDouble();
        out.append(r);
    }
    return out;
}

}  // namespace tav::registers
