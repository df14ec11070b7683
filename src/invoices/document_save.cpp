/*
 * Saves a document in steps: the window's checks, the number, the stamping of header and lines in
 * their buffers, then writeDocument(). Stamping comes before the write because the write sends the
 * buffers as they stand. A failure reverts the header and line buffers and shows a message with
 * its cause, while a refusal leaves them stamped for another try. The number taken for a new
 * document is held in `m_kept` between runs, so a refused save does not use up a second one.
 */
#include "invoices/document_save.h"

#include "invoices/document_write.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"

#include <QSet>
#include <algorithm>

namespace tav::invoices {

namespace {

// Works in two passes: the first raises the counter to the highest key held, the second drops,
// stamps and keys the lines. With a header counter of 3 and lines keyed 1, 2, 2, 0 the last two
// become 4 and 5, and the header ends at 5.
bool stampView(store::Cursor& c, store::Cursor& header, const DocumentDecl& doc, const LineDecl& line,
               const QString& number, const QDate& date, QString* why)
{
    const bool keyed = !line.counter.trimmed().isEmpty();
    int counter = keyed ? header.value(line.counter).toInt() : 0;
    auto fail = [&](const QString& e) {
        if (why)
            *why = e;
        return false;
    };
    // New keys start above every key the lines hold, so that none is given twice.
    for (bool more = keyed && c.goTop(); more && !c.eof(); more = c.skip(1))
        counter = std::max(counter, c.value(QStringLiteral("pkno")).toInt());
    QSet<int> keys;
    // goTop() also answers false for an empty view, so only an error text counts as a failure.
    if (!c.goTop() && !c.lastError().isEmpty())
        return fail(c.lastError());
    while (!c.eof()) {
        if (c.value(QStringLiteral("line_no")).toDouble() == 0.0) {
            // A row appended and removed leaves the buffer: the next row is current then.
            const int held = c.heldCount();
            if (!c.remove())
                return fail(c.lastError());
            if (c.heldCount() < held)
                continue;
        } else {
            if (!c.replace(doc.numberField, number) || !c.replace(doc.dateField, date))
                return fail(c.lastError());
            // A line without a key, or a copy still holding the key of the line it copied, takes
            // the next one.
            const int key = c.value(QStringLiteral("pkno")).toInt();
            if (keyed && (key == 0 || keys.contains(key))) {
                if (!c.replace(QStringLiteral("pkno"), ++counter))
                    return fail(c.lastError());
            }
            // Read back from the row, so that a key given just now also counts as used for the
            // lines after it.
            keys.insert(c.value(QStringLiteral("pkno")).toInt());
        }
        if (!c.skip(1))
            break;
    }
    // The header is changed only when the counter moved, which also happens when a line already
    // held a higher key than the header knew.
    if (keyed && counter != header.value(line.counter).toInt() && !header.replace(line.counter, counter))
        return fail(header.lastError());
    c.goTop();
    return true;
}

void revertDocument(store::DataSession& session, const DocumentDecl& doc)
{
    if (store::Cursor* h = session.cursor(doc.header))
        h->revert(true);
    for (const LineDecl& l : doc.lines)
        if (store::Cursor* c = session.cursor(l.view))
            c->revert();
}

}  // namespace

// Causes other than a full disk return the plain message. For a full disk the closing bracket is
// chopped off, the extra text added inside, and the bracket put back.
QString saveFailedMessage(const DocumentDecl& doc, const QString& error, const QString& taken)
{
    const QString message = store::withCause(kSaveFailed, error);
    if (store::failureKindOf(error) != store::FailureKind::DiskFull)
        return message;
    QString more = QLatin1Char(',') + doc.name + QStringLiteral("未存檔");
    if (!taken.isEmpty())
        more += QStringLiteral(",已取的號碼 ") + taken + QStringLiteral(" 不再使用");
    return message.chopped(1) + more + QLatin1Char(')');
}

// Stops at the first view that fails. Views before it stay stamped, so the caller has to revert,
// as run() does.
bool stampLines(store::DataSession& session, const DocumentDecl& doc, const QString& number, const QDate& date,
                QString* why)
{
    store::Cursor* header = session.cursor(doc.header);
    if (!header) {
        if (why)
            *why = session.lastError();
        return false;
    }
    for (const LineDecl& l : doc.lines) {
        store::Cursor* c = session.cursor(l.view);
        if (!c) {
            if (why)
                *why = session.lastError();
            return false;
        }
        if (!stampView(*c, *header, doc, l, number, date, why))
            return false;
    }
    return true;
}

SaveOutcome DocumentSave::run(store::DataSession& session, bool isNew, const SaveHooks& hooks)
{
    SaveOutcome out;
    store::Cursor* header = session.cursor(m_doc.header);
    // Without a current header row there is nothing to save; the outcome keeps its default end,
    // Stopped.
    if (!header || header->eof() || header->bof()) {
        out.message = session.lastError();
        return out;
    }
    if (hooks.checks && !hooks.checks())
        return out;
    QString number = header->value(m_doc.numberField).toString().trimmed();
    // A number taken for this document stays used whatever becomes of the save.
    const bool taken = isNew && hooks.takeNumber;
    if (taken) {
        // A number kept from an earlier refused save is used before the hook is asked, and it
        // replaces whatever the header row holds.
        if (!m_kept.isEmpty()) {
            number = m_kept;
        } else if (!hooks.takeNumber(number)) {
            return out;
        }
        // Kept before anything is written, so that it outlasts a refusal further down.
        m_kept = number;
    }
    out.number = number;
    const QDate date = header->value(m_doc.dateField).toDate();
    QString why;
    if (!header->replace(m_doc.numberField, number) || !stampLines(session, m_doc, number, date, &why)) {
        out.end = SaveEnd::Failed;
        // `why` is filled by stampLines(); when it is empty the header's own replace is taken as
        // the cause.
        out.message = why.isEmpty() ? header->lastError() : why;
        revertDocument(session, m_doc);
        ui::msgbox(saveFailedMessage(m_doc, out.message, taken ? number : QString()));
        return out;
    }
    const WriteResult w = writeDocument(session, m_doc, number, hooks.voided ? DocumentWrite::SaveVoid : DocumentWrite::Save,
                                        hooks.refuseInside);
    // No revert here: the user keeps the entries and can save again, with the number still in
    // `m_kept`.
    if (w.refused) {
        out.end = SaveEnd::Refused;
        out.message = w.message;
        ui::msgbox(w.message);
        return out;
    }
    if (!w.ok) {
        out.end = SaveEnd::Failed;
        out.message = w.message;
        revertDocument(session, m_doc);
        ui::msgbox(saveFailedMessage(m_doc, out.message, taken ? number : QString()));
        // After a failed write the number is let go, and the next save of a new document asks the
        // hook for another.
        m_kept.clear();
        return out;
    }
    m_kept.clear();
    out.end = SaveEnd::Saved;
    return out;
}

}  // namespace tav::invoices
