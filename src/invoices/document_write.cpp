/*
 * Writes a document's save or delete as one transaction. The caller's test runs first, then the
 * stock link step, the header row and the line views in the order declared. The tests that can
 * refuse thus come before the header and lines are sent. A failure in any of these steps rolls
 * back and returns its message, and `ok` is set only after the commit.
 */
#include "invoices/document_write.h"

#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/transaction.h"

#include <QStringList>

namespace tav::invoices {

namespace {

// The databases the write touches: those of the header and line cursors, and `st` for
// the stock lines.
QStringList databases(store::DataSession& session, const DocumentDecl& doc)
{
    QStringList out;
    auto add = [&out](const QString& db) {
        if (!db.isEmpty() && db != QLatin1String("temp") && !out.contains(db))
            out << db;
    };
    // A view without a cursor is passed over here; writeDocument() reports it when it comes to use
    // it.
    if (const store::Cursor* h = session.cursor(doc.header))
        add(h->def().database);
    for (const LineDecl& l : doc.lines)
        if (const store::Cursor* c = session.cursor(l.view))
            add(c->def().database);
    if (!doc.stock.table.trimmed().isEmpty())
        add(QStringLiteral("st"));
    return out;
}

// Goes on after a row that cannot be removed and answers false at the end. An empty view counts as
// done.
bool removeAll(store::Cursor& c)
{
    bool ok = true;
    if (!c.goTop())
        return c.lastError().isEmpty();
    while (!c.eof()) {
        // A row appended and removed leaves the buffer: the next row is current then.
        const int held = c.heldCount();
        ok = c.remove() && ok;
        if (c.heldCount() < held)
            continue;
        if (!c.skip(1))
            break;
    }
    return ok;
}

}  // namespace

WriteResult writeDocument(store::DataSession& session, const DocumentDecl& doc, const QString& number, DocumentWrite what,
                          const InsideTest& refuse)
{
    WriteResult out;
    store::Cursor* header = session.cursor(doc.header);
    if (!header) {
        out.message = session.lastError();
        return out;
    }
    store::Transaction tx(databases(session, doc));
    if (!tx.ok()) {
        out.message = tx.lastError();
        return out;
    }
    // Run inside the transaction, so that what it finds and the write that follows belong to one
    // unit.
    if (refuse) {
        if (const QString why = refuse(number); !why.isEmpty()) {
            out.refused = true;
            out.message = why;
            tx.rollback();
            return out;
        }
    }
    // SaveVoid and Delete both release the stock lines; a plain Save is the only one that links
    // them.
    const LinkResult link =
        linkStockLines(session, doc, number, what == DocumentWrite::Save ? LinkMode::Link : LinkMode::Release);
    if (!link.ok) {
        out.refused = link.refused;
        out.message = link.message;
        tx.rollback();
        return out;
    }
    const bool deleting = what == DocumentWrite::Delete;
    // For a delete, remove() only acts on the buffer and update() then carries it to the table, so
    // the order matters.
    if ((deleting && !header->remove()) || !header->update(true)) {
        out.message = header->lastError();
        tx.rollback();
        return out;
    }
    for (const LineDecl& l : doc.lines) {
        store::Cursor* c = session.cursor(l.view);
        if (!c || (deleting && !removeAll(*c)) || !c->update(true)) {
            out.message = c ? c->lastError() : session.lastError();
            tx.rollback();
            return out;
        }
    }
    if (!tx.commit()) {
        out.message = tx.lastError();
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace tav::invoices
