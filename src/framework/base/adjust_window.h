#pragma once
// The adjust window of a window: `pscrprg`, or "Scr_" followed by the window's name.

#include <QString>
#include <QVariantList>

namespace tav::framework {

class stdforms;

QString adjustWindowName(const stdforms& window);

// Opens it (with `params` as its opening arguments). With `fallback`, a name that opens
// nothing opens the general adjust window `scr_stdadj` with the expected name left in
// `cAdjPrgname`. True when a window opened.
bool openAdjustWindow(const stdforms& window, const QVariantList& params, bool fallback);

}  // namespace tav::framework
