/*
 * Builds the icon buttons and the button row shared by the exchange windows. The two named buttons
 * differ only in picture and tooltip and go through pictureButton; callers connect the clicks
 * themselves.
 */
#include "import/windows/exchange_buttons.h"

#include "framework/controls/simple_controls.h"

#include <QHBoxLayout>

namespace tav::import::windows {

framework::scmdbtn* pictureButton(QWidget* window, QStyle::StandardPixmap picture, const QString& tip)
{
    auto* button = new framework::scmdbtn(window);
    button->setIcon(window->style()->standardIcon(picture));
    button->setToolTip(tip);
    return button;
}

framework::scmdbtn* confirmButtonOf(QWidget* window)
{
    return pictureButton(window, QStyle::SP_DialogOkButton, QStringLiteral("確定"));
}

framework::scmdbtn* closeButtonOf(QWidget* window)
{
    return pictureButton(window, QStyle::SP_DialogCloseButton, QStringLiteral("結束"));
}

QHBoxLayout* rightAlignedRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch goes in first, so it takes the spare width on the left.
    row->addStretch();
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}

}  // namespace tav::import::windows
