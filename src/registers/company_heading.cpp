/*
 * Reads the heading fields of one company in a single query and hands them back by value.
 */
#include "registers/company_heading.h"

#include "platform/store/database.h"

#include <QSqlQuery>
#include <QVariant>

namespace tav::registers {

CompanyHeading companyHeading(const QString& titleno)
{
    CompanyHeading h;
    QSqlQuery q(store::connection().db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT titlename, idno, taxno, president, addresss, tel1 FROM %1.company WHERE titleno = ? "
                             "ORDER BY _rid LIMIT 1")
                  .arg(store::Connection::schemaOf(QStringLiteral("ga"))));
    q.addBindValue(titleno.trimmed());
    // A failed query and an unknown code both leave found false and the texts empty. The positions
    // below follow the column order of the SELECT, so change both together.
    if (q.exec() && q.next()) {
        h.found = true;
        h.titlename = q.value(0).toString();
        h.idno = q.value(1).toString();
        h.taxno = q.value(2).toString();
        h.president = q.value(3).toString();
        h.addresss = q.value(4).toString();
        h.tel1 = q.value(5).toString();
    }
    return h;
}

}  // namespace tav::registers
