#pragma once
// The wait window: a note at row 12, column 30 (character cells) of the main window.
// Only one is on screen; a new one replaces the old. The note belongs to the work that shows
// it: when that work has ended, on whatever path, and the program waits for the user again,
// the note is cleared (a box or dialog clears it as it appears, see ui::ask), so none stays
// over a later window or box.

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
