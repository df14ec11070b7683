#pragma once
// The link of a document's lines to the stock data's lines, run inside the document's
// transaction (after the transaction has reserved `st`, so no other workstation writes
// the stock lines between the test and the commit):
// - the lines stored under the document's number before this write release their stock
//   lines, but only those still holding what this document gave them;
// - the lines about to be written take theirs; a stock line held by another document
//   refuses the whole write (with the declaration's `refuseTaken`).
// A line whose stock line is not found (typed, or gone from the stock data) links nothing.

#include "invoices/document_decl.h"

#include <QString>

namespace tav::store {
class DataSession;
}

namespace tav::invoices {

struct LinkResult {
    bool ok = true;
    bool refused = false;   // a stock line was taken by another document (message set)
    QString message;        // the refusal, kind letter first, or the store's error
    int linked = 0;         // stock lines that now hold a value of this document
    int released = 0;       // stock lines blanked
};

enum class LinkMode {
    Link,      // release the stored lines, link the line view's lines
    Release,   // release the stored lines only (a delete, a void invoice)
};

// `number` is the document's number as it is being written. Must run inside a transaction
// that names "st" (and the database of the stored lines).
LinkResult linkStockLines(store::DataSession& session, const DocumentDecl& doc, const QString& number, LinkMode mode);

// The refusal of a stock line that another document holds.
QString takenLineMessage(const QString& tradeno, double lineNo, const QString& holder);

}  // namespace tav::invoices
