#include "invoices/print_mark.h"

#include "core/locking.h"
#include "core/tempfile.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"

namespace tav::invoices {

bool markPrinted(store::DataSession& session, const QString& recpno, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString selected = session.selectedAlias();
    const QString alias = core::tempfile(QStringLiteral("C"));
    store::Cursor* invoices = session.openTable(QStringLiteral("outrecp"), alias);
    if (!invoices)
        return fail(session.lastError());
    session.select(alias);
    bool ok = core::lockfdb(session);
    QString why = ok ? QString() : QStringLiteral("發票檔無法鎖定");
    if (ok) {
        const QString key = recpno.trimmed();
        ok = !key.isEmpty() && invoices->seek({{QStringLiteral("recpno")}}, {key}) && !invoices->eof()
             && invoices->value(QStringLiteral("recpno")).toString().trimmed() == key;
        if (!ok)
            why = QStringLiteral("發票不在檔內:") + key;
        if (ok && !(invoices->replace(QStringLiteral("pmark"), 1) && invoices->update())) {
            ok = false;
            why = invoices->lastError();
        }
        core::unlockdb(session);
    }
    session.close(alias);
    session.select(selected);
    return ok || fail(why);
}

}  // namespace tav::invoices
