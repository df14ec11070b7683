#pragma once
// The document window a print window prints for: print windows opened from a document
// window work on that window's open tables and current records.

#include <QString>

namespace tav::framework {
class stdforms;
}

namespace tav::invoices::windows {

// The shown window, other than `self`, whose data session holds `alias` (the active one
// first), or nullptr when none does.
framework::stdforms* callerHolding(const QString& alias, const framework::stdforms* self);

}  // namespace tav::invoices::windows
