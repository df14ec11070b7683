#include "core/windows/setmark_box.h"

#include "framework/focus_controller.h"
#include "framework/key_map.h"
#include "platform/text/big5.h"

namespace tav::core::windows {

WidthBox::WidthBox(const QString& name, int width, QWidget* parent) : QLineEdit(parent), m_width(width)
{
    setObjectName(name);
    framework::focusController().join(this, framework::EntryRule::Editing);
    framework::installKeyMap(this);
    setMinimumWidth(fontMetrics().averageCharWidth() * (qMin(width, 50) + 2));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (text::big5Width(typed) > m_width) {
            const int at = cursorPosition();
            setText(text::big5Left(typed, m_width));
            setCursorPosition(qMin(at, int(text().size())));
        }
    });
}

void WidthBox::showValue(const QString& value) { setText(text::big5Pad(value, m_width)); }

QString WidthBox::paddedValue() const { return text::big5Pad(text(), m_width); }

}  // namespace tav::core::windows
