#include "invoices/print_mark.h"

#include "core/locking.h"
#include "core/tempfile.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/statement.h"
#include "platform/store/transaction.h"

namespace tav::invoices {

namespace {

// `pmark` 1 on the invoice `key` of the table `invoices` opens: its row by its number, written
// by one bound statement in a transaction of its own. False with `why`.
bool writeMark(const store::Cursor& invoices, const QString& key, QString& why)
{
    store::Connection& c = store::connection();
    store::Transaction t({invoices.def().database});
    if (!t.ok()) {
        why = t.lastError();
        return false;
    }
    {
        store::Statement update = c.statement(QStringLiteral("UPDATE %1.%2 SET pmark = 1 WHERE recpno = ?")
                                                  .arg(store::Connection::schemaOf(invoices.def().database), invoices.def().table));
        if (!update.bind({key}) || !update.exec()) {
            why = update.lastError();
            return false;
        }
        if (update.changes() != 1) {
            why = QStringLiteral("發票不在檔內:") + key;
            return false;
        }
    }
    if (!t.commit()) {
        why = t.lastError();
        return false;
    }
    return true;
}

// An alias of the session that holds the invoice table's lock (a view of the table holds it
// as well), so that the table is not opened again only to lock it; empty when none does.
QString invoiceTableAlias(store::DataSession& session)
{
    for (const QString& alias : session.aliases())
        if (const store::Cursor* c = session.cursor(alias); c && c->def().table == QLatin1String("outrecp") && session.lock(alias))
            return alias;
    return QString();
}

}  // namespace

bool markPrinted(store::DataSession& session, const QString& recpno, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString selected = session.selectedAlias();
    const QString held = invoiceTableAlias(session);
    const QString alias = held.isEmpty() ? core::tempfile(QStringLiteral("C")) : held;
    store::Cursor* invoices = held.isEmpty() ? session.openTable(QStringLiteral("outrecp"), alias) : session.cursor(held);
    if (!invoices)
        return fail(session.lastError());
    session.select(alias);
    bool ok = core::lockfdb(session);
    QString why = ok ? QString() : QStringLiteral("發票檔無法鎖定");
    if (ok) {
        const QString key = recpno.trimmed();
        ok = !key.isEmpty() && writeMark(*invoices, key, why);
        if (key.isEmpty())
            why = QStringLiteral("發票不在檔內:");
        core::unlockdb(session);
    }
    if (held.isEmpty())
        session.close(alias);
    session.select(selected);
    return ok || fail(why);
}

}  // namespace tav::invoices
