/*
 * Copies a slider's position into a text box as it changes, provided the enclosing window is in a
 * state that allows editing.
 */
#include "framework/panels/getslider.h"

#include "framework/base/stdforms.h"
#include "framework/controls/getkey.h"
#include "framework/controls/slabel.h"
#include "framework/rules/entry_rule.h"

#include <QSlider>
#include <QVBoxLayout>

namespace tav::framework {

getslider::getslider(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    Olecontrol1 = new QSlider(Qt::Horizontal, this);
    Olecontrol1->setObjectName(QStringLiteral("Olecontrol1"));
    Getkey1 = new getkey(this, QStringLiteral("Getkey1"));
    Getkey1->Label1->setText(QStringLiteral("目前刻度"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(Olecontrol1);
    lay->addWidget(Getkey1);
    // The two signals overlap: valueChanged also covers keys and setValue, sliderMoved covers a
    // drag even with tracking off. A drag can call follow twice with one value, which just writes
    // the same text again.
    connect(Olecontrol1, &QSlider::valueChanged, this, &getslider::follow);
    connect(Olecontrol1, &QSlider::sliderMoved, this, &getslider::follow);
}

void getslider::follow(int value)
{
    // Looked up at each call, so a change of pcondflag counts from the next movement; otherwise
    // the slider moves and the box keeps its text.
    const stdforms* window = stdforms::of(this);
    if (window && entryAllowed(EntryRule::Editing, window->pcondflag))
        Getkey1->setValue(QString::number(value));
}

}  // namespace tav::framework
