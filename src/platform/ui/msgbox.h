#pragma once
// The system's one message routine: the first letter of the text chooses the box.

#include <QString>

class QWidget;

namespace tav::ui {

// Answer codes of the boxes.
enum Answer { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Shows the box of the text's kind letter (S W X Y Z R I, or the wait windows D and C)
// with the rest of the text, trimmed, carriage returns as new lines. Returns the answer
// and, when `nchoice` is given, leaves it there too. An unknown letter or empty text
// shows nothing and returns 0.
int msgbox(const QString& text, int* nchoice = nullptr);

// The window over which wait windows are placed (the main window).
void setMainWindow(QWidget* window);
QWidget* mainWindow();

// The window that a box or a dialog of the program stands over: the modal window in front
// (a print window, a previewer), else the active window, else the main window. A box so
// placed never brings the main window up over the window the user works in.
QWidget* dialogParent();

}  // namespace tav::ui
