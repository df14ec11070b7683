#include "framework/rules/audit.h"

#include "core/audit_log.h"

namespace tav::framework {

// In the installation's edition. The local log is written only when its table is there (a
// missing table is neither written nor told); the server's table is the server's.
void auditRow(const QString& caption, const QString& key, const QString& button)
{
    const QString edition = core::programEdition();
    if (core::isSqlEdition(edition) || core::auditLogExists())
        core::insertlog(caption, key, button, QString(), QString(), QString(), edition);
}

}  // namespace tav::framework
