/*
 * Ties a line edit to the framework's fixed-width rules: the constructor sets name, entry rule,
 * key map and typing limit, and showing and reading back use the same width, so a short value
 * comes back padded.
 */
#include "core/windows/setmark_box.h"

#include "framework/base/focus_controller.h"
#include "framework/base/key_map.h"
#include "framework/rules/fixed_width.h"
#include "platform/text/big5.h"

namespace tav::core::windows {

WidthBox::WidthBox(const QString& name, int width, QWidget* parent) : QLineEdit(parent), m_width(width)
{
    setObjectName(name);
    framework::focusController().join(this, framework::EntryRule::Editing);
    framework::installKeyMap(this);
    framework::limitPositions(this, width);
}

void WidthBox::showValue(const QString& value) { framework::showFixedText(this, value, m_width); }

QString WidthBox::paddedValue() const { return text::big5Pad(text(), m_width); }

}  // namespace tav::core::windows
