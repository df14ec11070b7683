/*
 * Counts the rows of the form's table that hold the right-trimmed serial, leaving out the caller's
 * own row by its `_rid`.
 */
#include "filing/return_serial.h"

#include "platform/store/database.h"
#include "platform/text/trim.h"

namespace tav::filing {

bool serialTaken(ReturnForm form, const QString& appno, qint64 ownRid)
{
    const QVariant n = store::connection().scalar(
        QStringLiteral("SELECT COUNT(*) FROM main.%1 WHERE appno = ? AND _rid <> ?").arg(returnTable(form)),
        {text::rightTrimmed(appno), ownRid});
    return n.toLongLong() > 0;
}

}  // namespace tav::filing
