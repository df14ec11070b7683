#include "framework/audit.h"

#include "core/audit_log.h"

namespace tav::framework {

// Written only when the log table is there (a missing table is neither written nor told).
void auditRow(const QString& caption, const QString& key, const QString& button)
{
    if (core::auditLogExists())
        core::insertlog(caption, key, button, QString(), QString(), QString(), QStringLiteral("DBF"));
}

}  // namespace tav::framework
