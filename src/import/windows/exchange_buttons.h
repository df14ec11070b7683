#pragma once
// The buttons of the exchange windows: a picture of the style with its meaning as the tooltip
// (the confirm "確定" and close "結束" buttons), set at the right end of their row.

#include <QStyle>

#include <initializer_list>

class QHBoxLayout;
class QWidget;

namespace tav::framework {
class scmdbtn;
}

namespace tav::import::windows {

// A button of `window` showing the style's `picture`, `tip` its tooltip.
framework::scmdbtn* pictureButton(QWidget* window, QStyle::StandardPixmap picture, const QString& tip);
// The confirm button "確定" and the close button "結束".
framework::scmdbtn* confirmButtonOf(QWidget* window);
framework::scmdbtn* closeButtonOf(QWidget* window);

// A row holding `buttons` at its right end.
QHBoxLayout* rightAlignedRow(std::initializer_list<QWidget*> buttons);

}  // namespace tav::import::windows
