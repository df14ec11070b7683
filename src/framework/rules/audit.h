#pragma once
// The audit rows that the framework writes (the window's entry row, Undo, Exit).

#include <QString>

namespace tav::framework {

// One row of the audit log: the window's caption, the document key and the button name,
// with empty mark, note and table suffix.
void auditRow(const QString& caption, const QString& key, const QString& button);

}  // namespace tav::framework
