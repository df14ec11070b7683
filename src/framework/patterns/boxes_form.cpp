/*
 * Builds the common frame of a box window: the declared controls in a grid, and below it a picture
 * and two buttons that lead to the derived window's confirm and cancel.
 */
#include "framework/patterns/boxes_form.h"

#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav::framework {

BoxesForm::BoxesForm(const QString& name, const QString& caption, const ControlTable& controls, QSize size,
                     QWidget* parent)
    : stdforms(name, parent)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    pxytype = 5;             // centred
    pcondflag = COND_EDIT;   // its boxes take input
    // Made without a parent because a widget has one top-level layout, here lay, which takes the
    // grid in below.
    auto* grid = new QGridLayout;
    m_controls = layOutControls(this, grid, controls);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);

    auto* row = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(picturePath(QStringLiteral("kvlook.gif"))));
    row->addWidget(Image1);
    row->addStretch();
    Command1 = pickButton(this, "Command1", "kvsure.bmp");
    Command2 = pickButton(this, "Command2", "kvquit.bmp");
    row->addWidget(Command1);
    row->addWidget(Command2);
    lay->addLayout(row);
    resize(size);
    // confirm and cancel are pure virtual here. The lambdas call them at the click, when the
    // derived window is complete; a direct call in this constructor would fail.
    connect(Command1, &QPushButton::clicked, this, [this] { confirm(); });
    connect(Command2, &QPushButton::clicked, this, [this] { cancel(); });
}

}  // namespace tav::framework
