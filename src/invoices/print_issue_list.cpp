/*
 * Selects issued invoice lines by optional criteria and loads them into a work table for the list.
 * Each criterion that is set adds one condition and its value, the query joins line, invoice and
 * customer, and the rows are collected in memory before they are appended. Column order ties the
 * steps together: the SELECT list, the row built from it and the work table's fields must agree
 * position by position.
 */
#include "invoices/print_issue_list.h"

#include "core/init.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "reporting/work_rows.h"

#include <QSqlQuery>

namespace tav::invoices {

namespace {

// The selected columns, named as the work table's fields.
const QStringList& selectColumns()
{
    // A column added here needs its field at the same place in issueListFields(), before
    // `recpdatetext`, which is not selected but appended to each row.
    static const QStringList columns{
        QStringLiteral("i.recpno"),   QStringLiteral("i.recpdate"), QStringLiteral("i.line_no"),  QStringLiteral("i.line2_no"),
        QStringLiteral("i.goodno"),   QStringLiteral("i.goodname"), QStringLiteral("i.tradeqty"), QStringLiteral("i.unit"),
        QStringLiteral("i.saleprice"), QStringLiteral("i.tax"),     QStringLiteral("i.tradeno"),  QStringLiteral("i.amount"),
        QStringLiteral("i.pkno"),     QStringLiteral("h.recptype"), QStringLiteral("h.taxmark"),  QStringLiteral("h.ctmno"),
        QStringLiteral("h.ctmname"),  QStringLiteral("h.outmark"),  QStringLiteral("c.idno"),     QStringLiteral("h.amount"),
        QStringLiteral("h.tax"),      QStringLiteral("h.tamount")};
    return columns;
}

}  // namespace

// The invoice's amount and tax are named `aamount` and `atax`, because the line's own values
// already hold `amount` and `tax`.
const QStringList& issueListFields()
{
    static const QStringList fields{
        QStringLiteral("recpno C(10)"),     QStringLiteral("recpdate D"),        QStringLiteral("line_no N(5,1)"),
        QStringLiteral("line2_no N(5)"),    QStringLiteral("goodno C(20)"),      QStringLiteral("goodname C(40) zh"),
        QStringLiteral("tradeqty N(13,3)"), QStringLiteral("unit C(4) zh"),      QStringLiteral("saleprice N(14,4)"),
        QStringLiteral("tax N(10)"),        QStringLiteral("tradeno C(10)"),     QStringLiteral("amount N(14,4)"),
        QStringLiteral("pkno I"),           QStringLiteral("recptype N(1)"),     QStringLiteral("taxmark N(1)"),
        QStringLiteral("ctmno C(10)"),      QStringLiteral("ctmname C(50) zh"),  QStringLiteral("outmark N(1)"),
        QStringLiteral("idno C(8)"),        QStringLiteral("aamount N(14,4)"),   QStringLiteral("atax N(10)"),
        QStringLiteral("tamount N(14,4)"), QStringLiteral("recpdatetext C(10)")};
    return fields;
}

bool fillIssueList(store::DataSession& session, const QString& alias, const IssueListCriteria& c, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    store::Cursor* work = session.cursor(alias);
    if (!work)
        return fail(QStringLiteral("資料表未開啟:") + alias);
    QStringList where;
    QVariantList params;
    // Adds condition and value together, so the n-th question mark always belongs to the n-th
    // parameter.
    auto bound = [&](const char* condition, const QVariant& value) {
        where << QString::fromLatin1(condition);
        params << value;
    };
    // The dates are compared as ISO text, whose alphabetical order is also the order of time.
    if (c.firstDate.isValid())
        bound("i.recpdate >= ?", c.firstDate.toString(Qt::ISODate));
    if (c.lastDate.isValid())
        bound("i.recpdate <= ?", c.lastDate.toString(Qt::ISODate));
    if (!c.firstGoodno.trimmed().isEmpty())
        bound("rtrim(i.goodno) >= ?", c.firstGoodno.trimmed());
    // Text order applies to both ranges: a last number "A1" leaves out "A10", and "10" sorts
    // before "9".
    if (!c.lastGoodno.trimmed().isEmpty())
        bound("rtrim(i.goodno) <= ?", c.lastGoodno.trimmed());
    if (!c.firstCtmno.trimmed().isEmpty())
        bound("rtrim(h.ctmno) >= ?", c.firstCtmno.trimmed());
    if (!c.lastCtmno.trimmed().isEmpty())
        bound("rtrim(h.ctmno) <= ?", c.lastCtmno.trimmed());
    if (!c.buyerName.trimmed().isEmpty())
        bound("trim(h.ctmname) = ?", c.buyerName.trimmed());
    // The customer master's number; a customer missing from the master has none to match.
    if (!c.idno.trimmed().isEmpty())
        bound("trim(c.idno) = ?", c.idno.left(8).trimmed());
    // A condition without a parameter, so it bypasses `bound`; a value in `params` here would have
    // no question mark to go to.
    if (c.excludeVoided)
        where << QStringLiteral("h.outmark <> 1");
    // The left join keeps invoices whose customer is not in the master, with an empty `idno`, as
    // long as no number is asked for. With no criteria set, the WHERE is left out and every line
    // that has an invoice header is listed.
    QSqlQuery& q = store::connection().prepared(
        QStringLiteral("SELECT %1 FROM outritem i JOIN outrecp h ON h.recpno = i.recpno LEFT JOIN st.ctm c ON c.ctmno = h.ctmno%2 "
                       "ORDER BY i.recpno, i.line_no, i.rowid")
            .arg(selectColumns().join(QLatin1String(", ")),
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QLatin1String(" AND "))));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        return fail(store::connection().lastError());
    std::vector<QVariantList> rows;
    const int columns = int(selectColumns().size());
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << q.value(i);
        // Column 1 is `i.recpdate`. Its text is replaced by a real date for the D field, read from
        // the first ten characters so that a time part is ignored.
        const QDate date = QDate::fromString(row[1].toString().left(10), Qt::ISODate);
        row[1] = date;
        row << core::dateText(date);   // the invoice date as the program shows it, for the layouts
        rows.push_back(row);
    }
    q.finish();
    if (!reporting::appendWorkRows(*work, rows, error))
        return false;
    // Appending moves the work table's position, so it is set back to the first row for the
    // caller.
    work->goTop();
    return true;
}

}  // namespace tav::invoices
