/*
 * Packs and unpacks window colours; the settings' number is read anew at each call.
 */
#include "framework/base/form_colour.h"

#include "core/globals.h"

namespace tav::framework {

QColor formColour(double rgb)
{
    const auto v = static_cast<quint32>(rgb);
    // Red sits in the lowest byte: 16711680 gives pure blue.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

double formRgb(const QColor& colour) { return double(colour.red() + 256 * colour.green() + 65536 * colour.blue()); }

QColor settingsFormColour() { return formColour(core::globals().number(QStringLiteral("_xformrgb"))); }

}  // namespace tav::framework
