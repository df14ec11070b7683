/*
 * Saves or deletes a header row and its item rows as one database transaction. writeRecord()
 * reserves the databases involved, writes the header and then the item views, and commits only
 * when no position of the result code was set to "0". Before its write-back an item cursor is
 * settled by settleUnnumberedLines() for a save, or emptied by removeAll() for a delete.
 */
#include "framework/rules/save_transaction.h"

#include "core/param_catalogue.h"
#include "framework/rules/item_lines.h"
#include "platform/store/data_session.h"
#include "platform/store/transaction.h"

namespace tav::framework {

namespace {

bool removeAll(store::Cursor& c)
{
    bool ok = true;
    // False can mean no rows or an error; the error text tells them apart, and an empty cursor
    // counts as removed.
    if (!c.goTop())
        return c.lastError().isEmpty();
    while (!c.eof()) {
        // remove() stands first in the expression so that it still runs after an earlier row has
        // failed.
        ok = c.remove() && ok;
        if (!c.skip(1))
            break;
    }
    return ok;
}

// The databases that the header and item cursors write: the transaction reserves these.
QStringList writtenDatabases(store::DataSession& session, store::Cursor* header, const QStringList& items)
{
    QStringList out;
    if (header)
        out << header->def().database;
    for (const QString& view : items)
        if (const store::Cursor* c = view.trimmed().isEmpty() ? nullptr : session.cursor(view.trimmed()))
            out << c->def().database;
    return out;
}

}  // namespace

WriteOutcome writeRecord(store::DataSession& session, const RecordSettings& settings, WriteMode mode)
{
    WriteOutcome out;
    out.code = QString(11, QLatin1Char('1'));
    store::Cursor* header = session.cursor(settings.ptablename);
    const QStringList slots = settings.itemSlots();
    // Marks each failing position but keeps only the first error text.
    auto fail = [&out](int position, const QString& why) {
        out.code[position] = QLatin1Char('0');
        if (out.error.isEmpty())
            out.error = why;
    };

    // A save writes the item views whenever `potom` is set; a delete needs `pviewdbf` as well.
    const bool items = settings.potom && (mode == WriteMode::Save || settings.pviewdbf);
    store::Transaction tx(writtenDatabases(session, header, items ? slots : QStringList()));
    if (!tx.ok()) {
        fail(0, tx.lastError());
        return out;
    }
    if (mode == WriteMode::Save && settings.checkInsideSave) {
        if (const QString why = settings.checkInsideSave(); !why.isEmpty()) {
            fail(0, why);
            return out;
        }
    }
    if (!header) {
        fail(0, session.lastError());
    } else {
        // True at once for a save; for a delete the row is removed first, and a failure there
        // skips the write-back.
        const bool removed = mode != WriteMode::Delete || header->remove();
        const bool force = mode == WriteMode::Delete || settings.potom;
        if (!removed || !header->update(force))
            fail(0, header->lastError());
    }
    for (int i = 0; items && i < slots.size(); ++i) {
        const QString view = slots[i].trimmed();
        if (view.isEmpty())
            continue;
        store::Cursor* c = session.cursor(view);
        if (!c) {
            fail(i + 1, session.lastError());
            continue;
        }
        QString why;
        // Settled before update(), so that new numbers and dropped rows go out in the same write.
        // A refusal skips only this view's write, but its "0" rolls back the whole record.
        if (mode == WriteMode::Save && !settleUnnumberedLines(*c, core::markIs(core::param::mark26_renumber, "0"), &why)) {
            fail(i + 1, why);
            continue;
        }
        const bool removed = mode != WriteMode::Delete || removeAll(*c);
        if (!removed || !c->update(true))
            fail(i + 1, c->lastError());
    }
    out.ok = !out.code.contains(QLatin1Char('0'));
    if (!out.ok) {
        tx.rollback();
        return out;
    }
    // A failed commit belongs to no single cursor and is reported in the header's position.
    if (!tx.commit()) {
        fail(0, tx.lastError());
        out.ok = false;
    }
    return out;
}

}  // namespace tav::framework
