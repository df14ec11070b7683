/*
 * Builds the ordering settings by copying the host's defaults and overwriting the fields that
 * system parameters and globals decide. Fonts, button colours and the other fields pass through as
 * the host gave them.
 */
#include "touch/touch_settings.h"

#include "core/globals.h"
#include "core/params.h"

namespace tav::touch {

namespace {

bool isOne(const QString& string, int position) { return core::getNmark(string, position, 1) == QLatin1String("1"); }

// Prefers the global's text and uses its number when the text is blank; text that is no whole
// number gives 0.
int digit(const char* name)
{
    const core::Value v = core::globals().get(QLatin1String(name));
    const QString t = v.toText().trimmed();
    return t.isEmpty() ? static_cast<int>(v.toNumber()) : t.toInt();
}

}  // namespace

TouchSettings systemSettings(const TouchSettings& hostDefaults)
{
    TouchSettings s = hostDefaults;
    s.itemRowLook = core::getNmark(QStringLiteral("6"), 55, 1) == QLatin1String("1");
    s.standardCost = core::getmark(328, 1) == QLatin1String("0");
    s.itemDiscount = isOne(QStringLiteral("8"), 317);
    for (int i = 0; i < 5; ++i)
        s.promo[i] = isOne(QStringLiteral("8"), 362 + i);
    s.cpridec = digit("cpridec");
    s.camodec = digit("camodec");
    s.cqtydec = digit("cqtydec");
    return s;
}

}  // namespace tav::touch
