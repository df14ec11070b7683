/*
 * Reads font strings and puts a named font on a button's look, leaving the look untouched when
 * parsing yields nothing.
 */
#include "touch/button_row.h"

namespace tav::touch {

std::optional<FontSpec> parseFont(const QString& fontString, double fallbackSize)
{
    const QString s = fontString.trimmed();
    const int first = s.indexOf(QLatin1Char(','));
    if (first < 0)
        return std::nullopt;
    const QString name = s.left(first);
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const int second = s.indexOf(QLatin1Char(','), first + 1);
    // The size counts only between two commas: "Arial,12," gives 12, while "Arial,12" keeps
    // fallbackSize.
    const QString size = second < 0 ? QString() : s.mid(first + 1, second - first - 1).trimmed();
    // An empty size text (a single comma) keeps the default size.
    return FontSpec{name, size.isEmpty() ? fallbackSize : size.toDouble()};
}

void applyFont(Look& look, const QString& fontString, double fallbackSize)
{
    if (const auto font = parseFont(fontString, fallbackSize)) {
        look.fontName = font->name;
        look.fontSize = font->size;
    }
}

}  // namespace tav::touch
