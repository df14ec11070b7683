/*
 * Builds the printable rows of one return or allowance document. The side picks the line and
 * header tables, one joined query reads the lines, and each row gains date parts and texts for the
 * layout before it goes to the work table. The blank rows are added last, since their number
 * depends on the lines already there.
 */
#include "invoices/print_certificate.h"

#include "core/init.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "reporting/spaceprn.h"
#include "reporting/work_rows.h"

#include <QDate>
#include <QSqlQuery>

namespace tav::invoices {

namespace {

// The columns read from the line table, in the work table's order.
const QStringList& lineColumns()
{
    // The position counts: fillCertificate reads the date as column 4, and `recptype` follows
    // directly after the last of these.
    static const QStringList columns{QStringLiteral("goodno"),  QStringLiteral("line_no"), QStringLiteral("tradeqty"),
                                     QStringLiteral("saleprice"), QStringLiteral("recpdate"), QStringLiteral("amount"),
                                     QStringLiteral("taxmark"), QStringLiteral("tax"),     QStringLiteral("recpno"),
                                     QStringLiteral("goodname")};
    return columns;
}

}  // namespace

// Rows are appended by position, so this order must match the way fillCertificate builds a row:
// the columns of lineColumns(), then recptype, the three date numbers, cType and the date text.
const QStringList& certificateFields()
{
    static const QStringList fields{
        QStringLiteral("goodno C(20)"),  QStringLiteral("line_no N(5,1)"), QStringLiteral("tradeqty N(13,3)"),
        QStringLiteral("saleprice N(14,4)"), QStringLiteral("recpdate D"), QStringLiteral("amount N(14,4)"),
        QStringLiteral("taxmark N(1)"),  QStringLiteral("tax N(10)"),      QStringLiteral("recpno C(10)"),
        QStringLiteral("goodname C(40) zh"), QStringLiteral("recptype N(1)"), QStringLiteral("nY N(3)"),
        QStringLiteral("nM N(2)"),       QStringLiteral("nD N(2)"),        QStringLiteral("cType C(2) zh"),
        QStringLiteral("recpdatetext C(10)")};
    return fields;
}

bool fillCertificate(store::DataSession& session, const QString& alias, CertificateSide side, const QString& billno,
                     QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    store::Cursor* work = session.cursor(alias);
    if (!work)
        return fail(QStringLiteral("資料表未開啟:") + alias);
    const bool sales = side == CertificateSide::Sales;
    const QString lines = sales ? QStringLiteral("obritem") : QStringLiteral("ipbritem");
    const QString headers = sales ? QStringLiteral("obrecp") : QStringLiteral("ipbrecp");
    QStringList select;
    for (const QString& c : lineColumns())
        select << QStringLiteral("i.") + c;
    // The inner join drops lines without a saved header. Sorting by `recpno` keeps the lines of
    // one invoice together, and rowid settles equal line numbers.
    QSqlQuery& q = store::connection().prepared(
        QStringLiteral("SELECT %1, h.recptype FROM %2 i JOIN %3 h ON h.billno = i.billno WHERE i.billno = ? "
                       "ORDER BY i.recpno, i.line_no, i.rowid")
            .arg(select.join(QLatin1String(", ")), lines, headers));
    q.addBindValue(billno);
    if (!q.exec())
        return fail(store::connection().lastError());
    std::vector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < lineColumns().size(); ++i)
            row << q.value(i);
        const int recptype = q.value(int(lineColumns().size())).toInt();
        // Only the first ten characters are parsed, so a time after the date does no harm.
        const QDate date = QDate::fromString(q.value(4).toString().left(10), Qt::ISODate);
        row << recptype;
        // The year counts from 1911, so 28 Feb 2007 gives 96, 2, 28. A missing or unreadable date
        // gives three zeros, and an empty value in `recpdate`.
        row << (date.isValid() ? date.year() - 1911 : 0) << (date.isValid() ? date.month() : 0)
            << (date.isValid() ? date.day() : 0);
        // Any type other than 2, a null one included, is shown as three-copy.
        row << (recptype == 2 ? QStringLiteral("二") : QStringLiteral("三"));
        row << core::dateText(date);   // as the program shows dates, for the layout
        row[4] = date.isValid() ? QVariant(date) : QVariant();
        rows.push_back(row);
    }
    q.finish();
    if (!reporting::appendWorkRows(*work, rows, error))
        return false;
    // Fills up to whole forms of certificateRows rows: five lines become eight rows, three of them
    // blank.
    return reporting::spaceprn(certificateRows, session, alias, QStringLiteral("goodname"), error);
}

}  // namespace tav::invoices
