#pragma once
// The rows of the audit log that the input register wrote, read from the log file: the
// button (as the log names it) and the mark of each, in order.

#include "core/audit_log.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace tav::test {

struct AuditRow {
    QString button;
    QString mark;
};

inline QList<AuditRow> inputRegisterAuditRows()
{
    QList<AuditRow> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("auditreader"));
        db.setDatabaseName(core::auditLogPath());
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT cmdname, okmark FROM syskvlog WHERE sysname = '進項發票資料建立系統' ORDER BY _rid"));
        while (q.next())
            rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("auditreader"));
    return rows;
}

}  // namespace tav::test
