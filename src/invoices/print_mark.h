#pragma once
// The printed mark of a sales invoice (`outrecp.pmark` 1), written straight to the invoice
// table under a lock on the whole table, so that other workstations see it at once.

#include <QString>

namespace tav::store {
class DataSession;
}

namespace tav::invoices {

// Sets `pmark` of invoice `recpno` to 1 under the table's file lock (waiting behind the
// lock message while another workstation holds it). False when the invoice is not in the
// table or the table cannot be opened or written (`error` says which). The session's
// selected cursor is selected again afterwards.
bool markPrinted(store::DataSession& session, const QString& recpno, QString* error = nullptr);

}  // namespace tav::invoices
