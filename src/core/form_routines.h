#pragma once
// Small routines for forms: the run-time error note.

#include <QString>

namespace tav::core {

// Clears the wait window and shows the details of a run-time error in a wait window
// that stays until a key is pressed.
void errHandler(int errorNumber, const QString& message, const QString& codeLine, const QString& program,
                int lineNumber);

}  // namespace tav::core
