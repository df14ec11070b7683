/*
 * Holds the fallback font family's name in one place for its callers.
 */
#include "platform/report/page_model.h"

namespace tav::report {

QString defaultFontFamily() { return QStringLiteral("Noto Sans CJK TC"); }

}  // namespace tav::report
