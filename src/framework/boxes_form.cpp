/*
 * The constructor builds a whole prompt window from a control table: the boxes in a grid and,
 * below them, a row with a picture and two picture buttons. The window's answer runs through those
 * buttons, whose clicks call confirm() and cancel().
 */
#include "framework/boxes_form.h"

#include "core/site.h"
#include "framework/bar_button.h"
#include "framework/simple_controls.h"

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
    // In this state nextTabStop() also looks first for a stop outside the bars.
    pcondflag = COND_EDIT;   // its boxes take input
    auto* grid = new QGridLayout;
    m_controls = layOutControls(this, grid, controls);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);

    auto* row = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(core::site().path(QStringLiteral("jpg/kvlook.gif"))));
    row->addWidget(Image1);
    row->addStretch();
    // Neither button has a caption or tip, so dressBarButton() takes the tooltip from the picture:
    // 確定 for Command1, 離開 for Command2.
    const BarButton buttons[] = {{"Command1", "", "", "", "kvsure.bmp", 0}, {"Command2", "", "", "", "kvquit.bmp", 0}};
    for (int i = 0; i < 2; ++i) {
        auto* b = new scmdbtn(this);
        dressBarButton(b, buttons[i], false);
        b->setIconSize(QSize(32, 32));
        b->setMinimumSize(48, 40);
        row->addWidget(b);
        (i == 0 ? Command1 : Command2) = b;
    }
    lay->addLayout(row);
    resize(size);
    connect(Command1, &QPushButton::clicked, this, [this] { confirm(); });
    connect(Command2, &QPushButton::clicked, this, [this] { cancel(); });
}

}  // namespace tav::framework
