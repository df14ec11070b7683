#pragma once
// The warning of a damaged database, once per window. When a read or write meets damage
// (platform/store/damage.h), the window at work (a modal window that runs, else the window
// last opened or activated) shows "W資料庫<名稱>已損壞(…),請先執行資料庫維護" as soon as
// the event at hand is done; a window that has shown it shows it no more, another window
// that meets damage shows it again.

#include <QString>
#include <QStringList>

namespace tav::framework {

class stdforms;

// Starts listening for damage (once for the program); the base window calls it as it is made.
void watchDamage();
// `window` is the window at work from now (its opening, its activation).
void noteWindowAtWork(stdforms* window);
// The warning for the databases marked damaged ("tax", "st", "ga").
QString damageWarning(const QStringList& databases);

}  // namespace tav::framework
