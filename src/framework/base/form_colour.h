#pragma once
// The window colour of the settings (`_xformrgb`): a number red + 256 * green + 65536 * blue.

#include <QColor>

namespace tav::framework {

QColor formColour(double rgb);
double formRgb(const QColor& colour);
// The colour the settings hold now.
QColor settingsFormColour();

}  // namespace tav::framework
