/*
 * Sets up the memo box, where Tab moves the focus on instead of typing a tab.
 */
#include "framework/controls/textget.h"

namespace tav::framework {

textget::textget(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    attachTextControl(this, *this, TextKind::Memo);
}

}  // namespace tav::framework
