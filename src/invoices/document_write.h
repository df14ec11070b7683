#pragma once
// The one transaction of a document's save or delete: the stock link step (stock_link.h),
// then the header's current row, then every line view, each written forced. Either all of
// it is committed or none of it: on any failure the transaction rolls back and the
// buffers are left as they were for the caller to revert or keep.

#include "invoices/document_decl.h"
#include "invoices/stock_link.h"

#include <QString>
#include <functional>

namespace tav::store {
class DataSession;
}

namespace tav::invoices {

enum class DocumentWrite {
    Save,        // write the header and lines; the lines link their stock lines
    SaveVoid,    // the same, but every stock line of the document is released (a void invoice)
    Delete,      // delete the header row and every line; release the stock lines
};

struct WriteResult {
    bool ok = false;
    bool refused = false;   // a stock line held by another document refused the save
    QString message;        // the refusal (kind letter first) or the store's error
};

// A test made inside the transaction before anything is written: the refusal (kind letter
// first) that stops the write, or empty text to go on.
using InsideTest = std::function<QString(const QString& number)>;

// `number` is the document's number as written (already in the header row for a save).
// `refuse`, when set, runs first inside the transaction (a new number already on file).
WriteResult writeDocument(store::DataSession& session, const DocumentDecl& doc, const QString& number, DocumentWrite what,
                          const InsideTest& refuse = {});

}  // namespace tav::invoices
