#pragma once
// The sales invoice's own rules around the shared document engine: its declaration, the
// track of its bought range, the number preview of New, the checks of its save in their
// order, the taking of its number under the range's lock with the duplicate test and the
// linked stock product's invoice-number file, and its audit rows.

#include "invoices/document_decl.h"
#include "invoices/document_save.h"
#include "platform/dbf/record_append.h"

#include <QDate>
#include <QString>

namespace tav::store {
class DataSession;
}

namespace tav::invoices {

// Header `outrecp_v`, goods lines `outritem_v` (keys `imaxnop`) linking `opitem`, printed
// lines `outritem2_v` (keys `imaxnor`).
const DocumentDecl& salesInvoiceDocument();

// The window's caption, also the window name of its audit rows.
inline const QString kSalesCaption = QStringLiteral("銷貨發票管理系統");

// An audit row of the sales invoice window: its caption, the number box's value, the
// button, a status and a message.
void salesAudit(const QString& number, const QString& button, const QString& status = QString(),
                const QString& message = QString());

// The track of an invoice in its range: the three-copy fields when the range's `rfixmark`
// is 1 or the copy type is not 2 (two-copy), else the two-copy fields.
struct InvoiceTrack {
    bool found = false;    // a range has the serial
    bool fixed = false;    // rfixmark 1
    int which = 1;         // 1 three-copy, 2 two-copy
    QString head, init, final, current;
    // The other track (the range check of a range without rfixmark reads both).
    QString otherHead, otherInit, otherFinal, otherCurrent;
    QString counterField() const { return which == 1 ? QStringLiteral("nowcount3") : QStringLiteral("nowcount2"); }
    QString headField() const { return which == 1 ? QStringLiteral("rphead3") : QStringLiteral("rphead2"); }
};
InvoiceTrack invoiceTrack(const QString& tradeno, int copyType);

// The number New shows (automatic numbering): head followed by current + 1, + 2, ... in
// eight digits (begin, begin + 1, ... while current is blank), skipping numbers already
// issued; never past the range's end. Empty when the range has none left, its current
// number lies outside begin - 1 .. end - 1, or its head, begin or end is blank.
QString previewInvoiceNumber(const InvoiceTrack& track);

// Whether parameter 350 asks for typed numbers (not "0" and not blank).
bool typedNumbering();

// The refusal of a typed number that an issued invoice already has:
// "W此[ " + number + " ]發票的資料，已存在，請查明".
QString issuedNumberText(const QString& number);

// The checks of the save before its number, in order, on the window's buffers; each
// refusal is shown and audited (status "ABORT") and false returned. `isNew` in COND_NEW.
// Printed lines with line number 0 or a blank name are removed on the way (they stay
// removed when a later check stops the save).
bool salesSaveChecks(store::DataSession& session, bool isNew);

// The number of a new invoice with automatic numbering, taken under the range's lock:
// tested against the shipments and the issued invoices, recorded in the linked stock
// product's `id_recp.dbf` when parameter 213 is "1" (a file that cannot take the row is a
// warning, never a used number), the range's last-issue date set.
// A duplicate asks "Y 發票號碼已使用,是否重抓? (number)": Yes takes the next. False (shown,
// audited) when the range is used up or the user declines. A number taken stays used.
bool takeSalesInvoiceNumber(store::DataSession& session, QString& number);

// The whole save of the invoice of the header's current row: the checks, the number (typed
// numbering keeps the typed one and touches no range), the one transaction in which a void
// invoice releases its stock lines, and the audit row of its end ("COMMIT" or "REVERT").
// A typed number of a new invoice is tested again inside the transaction: one that another
// workstation saved meanwhile refuses the save (Refused, audited "ABORT") with the buffers
// kept.
SaveOutcome saveSalesInvoice(store::DataSession& session, bool isNew, DocumentSave& save);

// Appends the number's row to the invoice-number file at `path` (`recpno`, `tradeno`
// "發票管理", `datadate` `today`, `dbuser` `user`) in place, under the file's own record
// locks (waited for a few seconds): the linked product's header, fields and index flag stay
// its own, and no file of this system is left in its folder. A file with a structural index
// is not written; any other failure (why) leaves the file as it was.
dbf::AppendOutcome appendInvoiceNumberRow(const QString& path, const QString& number, const QDate& today, const QString& user,
                                          QString* why = nullptr);

}  // namespace tav::invoices
