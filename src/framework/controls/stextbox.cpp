/*
 * A line edit that attaches the shared text behaviour to itself, serving as its own settings.
 */
#include "framework/controls/stextbox.h"

namespace tav::framework {

stextbox::stextbox(QWidget* parent) : QLineEdit(parent) { attachTextControl(this, *this, TextKind::Box); }

}  // namespace tav::framework
