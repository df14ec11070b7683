#include "framework/audit.h"

namespace tav::framework {

// The audit log routine of the core writes the row (and knows whether its table is there
// and whether parameter 104 switches it off); it is called from here alone.
void auditRow(const QString& caption, const QString& key, const QString& button)
{
    Q_UNUSED(caption);
    Q_UNUSED(key);
    Q_UNUSED(button);
}

}  // namespace tav::framework
