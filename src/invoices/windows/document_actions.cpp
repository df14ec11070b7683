/*
 * Carries a document window through the end of a save and through a delete. Both paths re-read the
 * data, place the header first and the lines after it, then select the header and refresh the
 * form. The window's flags, toolbar and navigator are put back together by toIdle after a save. A
 * delete leaves the flags alone and sets only the toolbar.
 */
#include "invoices/windows/document_actions.h"

#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/patterns/record_pattern.h"
#include "framework/rules/entry_rule.h"
#include "invoices/document_write.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"

namespace tav::invoices {

namespace {

void toIdle(framework::RecordWindow& w)
{
    w.pcondflag = framework::COND_IDLE;
    w.pnewflag = false;
    w.pupdmode = false;
    if (framework::cmdmenu* t = w.toolbar()) {
        t->idleSet();
        t->onoffpor({QStringLiteral("ALL")});
    }
    if (framework::fpointer* n = w.navigator())
        n->setControlsEnabled(true);
}

void requeryLines(framework::RecordWindow& w, const DocumentDecl& doc)
{
    // A view that could not be re-read keeps its cursor where it was; only a fresh one goes to its
    // first row.
    for (const LineDecl& l : doc.lines)
        if (w.session().requery(l.view))
            if (store::Cursor* c = w.session().cursor(l.view))
                c->goTop();
}

void revertAll(store::DataSession& session, const DocumentDecl& doc)
{
    if (store::Cursor* h = session.cursor(doc.header))
        h->revert(true);
    for (const LineDecl& l : doc.lines)
        if (store::Cursor* c = session.cursor(l.view))
            c->revert();
}

// The header re-read and put on its last row (after a failed write the buffers no longer
// hold what is stored).
void toLastDocument(framework::RecordWindow& w, const DocumentDecl& doc)
{
    w.session().requery(doc.header);
    if (store::Cursor* h = w.session().cursor(doc.header))
        h->goBottom();
    requeryLines(w, doc);
}

}  // namespace

bool goToNumber(store::Cursor& header, const QString& field, const QString& number)
{
    const QString wanted = number.trimmed();
    // The field is compared again after the seek, so a stop on a number that merely begins alike,
    // such as A10 for A1, does not count as found. A blank number skips the search and goes to the
    // first row.
    if (!wanted.isEmpty() && header.seek(store::fieldKey(header.fields(), {field}), {wanted})
        && header.value(field).toString().trimmed() == wanted)
        return true;
    header.goTop();
    return false;
}

bool settleSave(framework::RecordWindow& w, const DocumentDecl& doc, const SaveOutcome& o, bool wasNew)
{
    bool next = false;
    switch (o.end) {
    case SaveEnd::Stopped:
    case SaveEnd::Refused:
        // Returns before the select and the refresh below, so the form is not redrawn over an
        // entry still being edited.
        return false;
    case SaveEnd::Failed:
        toLastDocument(w, doc);
        toIdle(w);
        break;
    case SaveEnd::Saved:
        requeryLines(w, doc);
        if (wasNew && ui::msgbox(kContinueQuestion) == ui::IDYES) {
            // The click on New waits until the form has been refreshed below; started here, the
            // new document would be followed by this one's select and refresh. The idle state is
            // skipped on this path.
            next = true;
        } else {
            toIdle(w);
        }
        break;
    }
    w.session().select(doc.header);
    w.refreshForm();
    if (next && w.toolbar())
        w.toolbar()->click(framework::cmdmenu::New);
    return next;
}

DeleteOutcome deleteDocument(framework::RecordWindow& w, const DocumentDecl& doc, const std::function<bool()>& checks)
{
    DeleteOutcome out;
    store::DataSession& session = w.session();
    store::Cursor* h = session.cursor(doc.header);
    if (!h || h->eof() || h->bof())
        return out;
    if (checks && !checks())
        return out;
    if (ui::msgbox(QStringLiteral("Y確定刪除本筆資料")) == ui::IDYES) {
        const QString number = h->value(doc.numberField).toString().trimmed();
        // The number of the document that follows, noted before the write.
        const qint64 deleted = h->rid();
        // With documents A1, A2 and A3, deleting A2 notes A3, and deleting A3 leaves `following`
        // empty. The number is kept instead of the position because the header is re-read after
        // the delete.
        QString following;
        if (h->skip(1) && !h->eof())
            following = h->value(doc.numberField).toString().trimmed();
        h->skip(-1);
        // Stepping forward and back may not end on the same row, so the row identity is compared
        // and the document looked up by number if it differs. The line views must be re-read with
        // the header on the document to be deleted.
        if (h->rid() != deleted)
            goToNumber(*h, doc.numberField, number);
        // The lines deleted are those stored under the number now.
        requeryLines(w, doc);
        const WriteResult r = writeDocument(session, doc, number, DocumentWrite::Delete);
        if (!r.ok) {
            // The buffers are reverted before the message is shown, and the stored data is read
            // again only after it.
            revertAll(session, doc);
            ui::msgbox(store::withCause(kSaveFailed, r.message));
            toLastDocument(w, doc);
            out.status = QStringLiteral("REVERT");
        } else {
            out.status = QStringLiteral("COMMIT");
            session.requery(doc.header);
            if (following.isEmpty()) {
                h->goBottom();
                w.toolbar()->onoffpor({QStringLiteral("T1"), QStringLiteral("B1"), QStringLiteral("N0"), QStringLiteral("E0")});
            } else {
                // On a miss goToNumber leaves the header on the first row, so the move to the last
                // one has to be made here.
                if (!goToNumber(*h, doc.numberField, following))
                    h->goBottom();
                w.toolbar()->onoffpor({QStringLiteral("T1"), QStringLiteral("B1"), QStringLiteral("N1"), QStringLiteral("E1")});
            }
            requeryLines(w, doc);
        }
    }
    session.select(doc.header);
    w.refreshForm();
    if (w.toolbar())
        w.toolbar()->idleSet();
    return out;
}

}  // namespace tav::invoices
