#pragma once
// The wait window: a note at row 12, column 30 (character cells) of the main window.
// Only one is on screen; a new one replaces the old.

#include <QString>

namespace tav::ui {

// Shows the note. With `waitForKey` the call returns only after a key press or a click
// and the note stays until replaced or cleared; without it the call returns at once and
// the note goes at the next key press or click.
void showWaitWindow(const QString& text, bool waitForKey);
void clearWaitWindow();
// The text on screen now, empty when none (for tests and the status of long work).
QString waitWindowText();

}  // namespace tav::ui
