/*
 * Saves a return inside one transaction: the serial check, the row update and the commit run in
 * that order, and each early exit reports its own outcome.
 */
#include "filing/return_save.h"

#include "filing/return_serial.h"
#include "platform/store/cursor.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"

namespace tav::filing {

SaveOutcome saveReturn(ReturnForm form, store::Cursor& row, QString* error)
{
    const QString appno = row.value(QStringLiteral("appno")).toString();
    if (appno.trimmed().isEmpty()) {
        ui::msgbox(QStringLiteral("W序號不可空白"));
        return SaveOutcome::BlankSerial;
    }
    store::Transaction t({QStringLiteral("tax")});
    auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return SaveOutcome::Failed;
    };
    if (!t.ok())
        return failed(t.lastError());
    // The row's own id is passed so that saving an existing return again does not find its own
    // serial and refuse itself.
    if (serialTaken(form, appno, row.rid())) {
        t.rollback();
        ui::msgbox(QStringLiteral("W此編號已存在檔內"));
        return SaveOutcome::SerialTaken;
    }
    if (!row.update())
        return failed(row.lastError());
    if (!t.commit())
        return failed(t.lastError());
    return SaveOutcome::Saved;
}

}  // namespace tav::filing
