/*
 * Creates the label and text box as children of the frame, which thus owns them, and hands them
 * back through the reference parameters.
 */
#include "framework/controls/labelled_box.h"

#include "framework/controls/slabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>

namespace tav::framework {

void buildLabelledBox(QFrame* box, slabel*& label, QLineEdit*& text)
{
    label = new slabel(box);
    label->setObjectName(QStringLiteral("Label1"));
    text = new QLineEdit(box);
    text->setObjectName(QStringLiteral("Text1"));
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(label);
    // Stretch 1 against the label's 0 gives the text box the spare width.
    lay->addWidget(text, 1);
    box->setFocusProxy(text);
}

}  // namespace tav::framework
