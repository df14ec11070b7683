#pragma once
// What every document window does around the shared save and delete (invoices/
// document_save.h, document_write.h): the state the window is left in, the continue
// question after a new document, and the delete with its move to the next document.
//
//     // the window's Save click
//     const bool wasNew = pcondflag == framework::COND_NEW;
//     const invoices::SaveOutcome o = m_save.run(session(), wasNew, hooks);
//     invoices::settleSave(*this, kDocument, o, wasNew);
//
//     // the window's Delete click
//     invoices::deleteDocument(*this, kDecl, [&] { return voidRuleAllowsDelete(); });

#include "invoices/document_decl.h"
#include "invoices/document_save.h"

#include <QString>
#include <functional>

namespace tav::framework {
class RecordWindow;
}
namespace tav::store {
class Cursor;
}

namespace tav::invoices {

// The question after a new document was saved.
inline const QString kContinueQuestion = QStringLiteral("Y存檔完成,是否繼續");

// Settles the window after DocumentSave::run:
// - Stopped, Refused: nothing changes; the window stays in its edit state;
// - Failed: the header re-read and put on its last row, the lines re-read, COND_IDLE, the
//   idle button set and the whole navigator on;
// - Saved: the lines re-read (first rows); a new document asks kContinueQuestion and Yes
//   runs the toolbar's New (the window's own when it installed one); otherwise COND_IDLE,
//   the idle button set and the whole navigator on.
// Returns true when it went on to the next New.
bool settleSave(framework::RecordWindow& window, const DocumentDecl& doc, const SaveOutcome& outcome, bool wasNew);

// Puts the header on the row whose `field` equals `number`; the first row (false) when
// none has it.
bool goToNumber(store::Cursor& header, const QString& field, const QString& number);

// The outcome word of a delete: "ABORT" (declined or refused), "COMMIT" or "REVERT".
struct DeleteOutcome {
    QString status = QStringLiteral("ABORT");
};

// Deletes the window's current document: `checks` first (false stops, shown by it), then
// "Y確定刪除本筆資料"; one transaction deletes the header row and its lines and releases
// their stock lines. Committed: the window moves to the document that followed (re-read
// by its number; the last one when it is gone), or to the new last document with next and
// last off when none followed. Failed: the buffers reverted, "S存檔不成功,請重存!" with the
// failure's cause, the last document. Both end with the lines re-read, the header selected
// and the idle button set; the edit state stays COND_IDLE.
DeleteOutcome deleteDocument(framework::RecordWindow& window, const DocumentDecl& doc,
                             const std::function<bool()>& checks = {});

}  // namespace tav::invoices
