/*
 * Builds a framed label and text box and attaches the shared text behaviour to the box, with the
 * frame itself as the settings, so properties set later still take effect.
 */
#include "framework/controls/getkey.h"

#include "framework/controls/labelled_box.h"

#include "framework/controls/slabel.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace tav::framework {

getkey::getkey(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    buildLabelledBox(this, Label1, Text1);
    attachTextControl(Text1, *this, TextKind::Box);
}

QString getkey::value() const { return Text1->text(); }
void getkey::setValue(const QString& v) { Text1->setText(v); }

}  // namespace tav::framework
