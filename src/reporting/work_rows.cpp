/*
 * Appends the rows inside one transaction, skips the rest after the first failure and commits only
 * when each row went in.
 */
#include "reporting/work_rows.h"

#include "platform/store/cursor.h"
#include "platform/store/transaction.h"

namespace tav::reporting {

bool appendWorkRows(store::Cursor& work, const std::vector<QVariantList>& rows, QString* error)
{
    store::Transaction t({work.def().database});
    bool ok = t.ok();
    for (const QVariantList& row : rows)
        ok = ok && work.appendRow(row);
    if (ok && t.commit())
        return true;
    // The transaction's error serves only when the cursor reports none.
    if (error)
        *error = work.lastError().isEmpty() ? t.lastError() : work.lastError();
    return false;
}

}  // namespace tav::reporting
