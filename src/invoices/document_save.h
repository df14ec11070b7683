#pragma once
// The save of a document, the same for every document window: the window's own checks,
// the number of a new document, the lines stamped (unnumbered lines dropped, the number
// and date set, line keys given), then the one transaction of document_write.h. The
// window's hooks say what differs; the window settles its state from the outcome
// (windows/document_actions.h).
//
//     DocumentSave save(kSalesInvoice);
//     SaveHooks hooks;
//     hooks.checks = [&] { return voidRuleHolds() && printedLinesPresent(); };
//     hooks.takeNumber = [&](QString& number) { return takeInvoiceNumber(number); };
//     const SaveOutcome o = save.run(session, /*isNew=*/true, hooks);

#include "invoices/document_decl.h"

#include <QDate>
#include <QString>
#include <functional>

namespace tav::store {
class DataSession;
}

namespace tav::invoices {

struct SaveHooks {
    // The document's checks before any number is taken, in their order; false stops the
    // save with nothing written (the hook has shown its message).
    std::function<bool()> checks;
    // A new document's number, taken into `number`; false stops (shown). Unset: the
    // number in the header row is the document's.
    std::function<bool(QString& number)> takeNumber;
    // Every stock line released instead of linked (a void invoice).
    bool voided = false;
    // A test inside the save's transaction, before anything is written: the refusal to show
    // (the save ends Refused), or empty text. Unset: none.
    std::function<QString(const QString& number)> refuseInside;
};

enum class SaveEnd {
    Stopped,   // a check or the number taking stopped it; nothing written
    Refused,   // a stock line taken by another document; nothing written, buffers kept
    Saved,     // committed
    Failed,    // a write failed and was rolled back; the header row and lines reverted
};

struct SaveOutcome {
    SaveEnd end = SaveEnd::Stopped;
    QString number;    // the document's number as written or attempted
    QString message;   // the refusal shown, or the store's error behind a failure
};

class DocumentSave {
public:
    explicit DocumentSave(DocumentDecl doc) : m_doc(std::move(doc)) {}
    const DocumentDecl& doc() const { return m_doc; }

    // Shows the refusal, or saveFailedMessage() on a failure. A new document's number
    // taken by a save that was then refused is kept and used by the next save of the same
    // document instead of taking another.
    SaveOutcome run(store::DataSession& session, bool isNew, const SaveHooks& hooks);

    // Drops a kept number (a new document begins, or the one refused was undone).
    void forgetNumber() { m_kept.clear(); }
    QString keptNumber() const { return m_kept; }

private:
    DocumentDecl m_doc;
    QString m_kept;
};

// Stamps the lines of the document's current header row: every line view loses its lines
// whose `line_no` is 0, every line takes `number` and `date`, and a line whose `pkno` is 0
// (or repeats the key of a line before it, as a copied line does) takes the view's counter
// on the header plus one (raised with it; never below the highest key the lines hold). False (why) when a
// cursor refuses a change.
bool stampLines(store::DataSession& session, const DocumentDecl& doc, const QString& number, const QDate& date,
                QString* why);

// The failure message of a save or delete whose transaction failed; shown with its cause.
inline const QString kSaveFailed = QStringLiteral("S存檔不成功,請重存!");

// kSaveFailed with the cause of `error` in brackets; for a full disk the bracket also says
// that the document was not saved and, when the save took the number `taken` (empty: none
// taken), that it stays used: "S存檔不成功,請重存!(磁碟或資料夾已滿,發票未存檔,已取的號碼
// AB12345678 不再使用)".
QString saveFailedMessage(const DocumentDecl& doc, const QString& error, const QString& taken);

}  // namespace tav::invoices
