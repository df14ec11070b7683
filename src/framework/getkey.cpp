/*
 * Joins a label and a line edit into one frame whose value is the edit's text, stored exactly as
 * typed and without trimming.
 */
#include "framework/getkey.h"

#include "framework/slabel.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace tav::framework {

getkey::getkey(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    Label1 = new slabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Label1);
    lay->addWidget(Text1, 1);
    // Focus given to the frame lands in the edit, so callers can focus the whole control.
    setFocusProxy(Text1);
    attachTextControl(Text1, *this, TextKind::Box);
}

QString getkey::value() const { return Text1->text(); }
void getkey::setValue(const QString& v) { Text1->setText(v); }

}  // namespace tav::framework
