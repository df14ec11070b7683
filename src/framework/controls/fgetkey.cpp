/*
 * Builds a framed label and text box, then puts the key rules and the edit menu on the text box,
 * which buildLabelledBox must have created first.
 */
#include "framework/controls/fgetkey.h"

#include "framework/controls/labelled_box.h"

#include "framework/controls/edit_menu.h"
#include "framework/controls/slabel.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace tav::framework {

fgetkey::fgetkey(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    buildLabelledBox(this, Label1, Text1);
    // The flag goes in by address, so a change to pquickseek counts at the next check.
    m_keyBox = std::make_unique<KeyBox>(Text1, KeyBoxKind::Labelled, *this, &pquickseek);
    installEditMenu(Text1);
}

fgetkey::~fgetkey() = default;

QString fgetkey::value() const { return Text1->text(); }
void fgetkey::setValue(const QString& v) { Text1->setText(v); }

}  // namespace tav::framework
