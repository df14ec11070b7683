/*
 * A label that hands its caption straight to QLabel.
 */
#include "framework/controls/slabel.h"

namespace tav::framework {

slabel::slabel(QWidget* parent, const QString& caption) : QLabel(caption, parent) {}

}  // namespace tav::framework
