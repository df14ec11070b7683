#pragma once
// The pull pickers of the linked stock documents, opened by the document-number boxes of the
// transfer criteria windows: purchase receipts (`seekinp`), purchase returns (`seekibp`),
// sales shipments (`seekoutp`) and sales returns (`seekoutpback`). Each lists the documents
// from the box's text on, by number, with the party's name looked up (blank when missing)
// and the invoice number already written onto the document; each answers the chosen number
// at its full width, or "NOSHOW".

#include <QString>

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

void registerPullPickers(core::WindowRegistry& registry);

// `seekoutp`'s amount: the nearest whole number, right-aligned in 10 positions.
QString wholeAmount(double amount);

}  // namespace tav::lookup::windows
