#pragma once
// What the text controls `getkey`, `stextbox` and `textget` share: the entry rule, the key
// map and the edit menu; an empty value (0, blanks, the empty date) selected whole as a
// text box is entered, so that typing replaces it; the phrase picker on double-click when
// `penablephrase` is on (parameter 106 "0"), else the calendar window when
// `penablecalendar` is on. A chosen phrase is appended directly to the trimmed text.

#include <QString>

class QWidget;

namespace tav::framework {

struct TextControlSettings {
    QString pshowform = QStringLiteral("seekphra");
    int pshowrow = 5;
    int pshowcol = 20;
    bool penablephrase = false;
    bool penablecalendar = false;
    QString pcalenform = QStringLiteral("kvcalendar");
    QString plookform = QStringLiteral("lookphrase");
};

enum class TextKind {
    Box,    // getkey, stextbox: the picked phrase trimmed
    Memo,   // textget: the phrase kept as the picker answers it; no calendar
};

// Attaches the shared behaviour to `control` (a QLineEdit or a QPlainTextEdit).
void attachTextControl(QWidget* control, TextControlSettings& settings, TextKind kind);

// Whether a text box's value counts as empty: blanks only, the number 0, the empty date.
bool emptyValue(const QString& text);

}  // namespace tav::framework
