#pragma once
// The query windows of the invoice documents and their result lists: sales invoices
// (outrecpsfmt, lookoutrecp), purchase invoices (inprecpsfmt, lookinprecp), sales returns
// and allowances (obrecpsfmt, lookobrecp) and purchase returns and allowances (ipbrecpsfmt,
// lookipbrecp). A typed number is handed back at once; otherwise the documents of the date
// range (and the partner, when one is given) are listed and the chosen number handed back in
// `cRecpno` or `cBillno`.

#include "framework/patterns/pick_window.h"
#include "framework/patterns/query_window.h"

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

// The four documents, in the order above.
enum class Document { SalesInvoice, PurchaseInvoice, SalesReturn, PurchaseReturn };

framework::QueryDeclaration documentQueryDeclaration(Document document);
framework::PickDeclaration documentListDeclaration(Document document);

// Registers the eight windows by name.
void registerDocumentQueries(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
