/*
 * Keeps box text within a width counted in Big5 positions, both while typing and when showing a
 * value.
 */
#include "framework/rules/fixed_width.h"

#include "platform/text/big5.h"

#include <QLineEdit>

namespace tav::framework {

void limitPositions(QLineEdit* box, int positions)
{
    if (positions <= 0)
        return;
    // Growth stops at 50 positions, so a box for 200 is no wider than one for 50.
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * (qMin(positions, 50) + 2));
    // textEdited is not emitted by setText, so cutting the text here does not call this again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, positions](const QString& typed) {
        if (text::big5Width(typed) <= positions)
            return;
        // Read before setText, which moves the caret to the end.
        const int at = box->cursorPosition();
        box->setText(text::big5Left(typed, positions));
        box->setCursorPosition(qMin(at, int(box->text().size())));
    });
}

void showFixedText(QLineEdit* box, QStringView value, int positions)
{
    // Trimmed after the cut, so blanks left at the cut's end go too.
    box->setText(rightTrimmed(positions > 0 ? QStringView(text::big5Left(value, positions)) : value));
    box->setCursorPosition(0);
}

}  // namespace tav::framework
