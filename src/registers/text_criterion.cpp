/*
 * Builds SQL comparisons between stored codes and typed ones, each returned with its values in
 * placeholder order.
 */
#include "registers/text_criterion.h"

#include "platform/text/big5.h"

namespace tav::registers {

// A null text would bind as NULL, which no comparison matches.
QString bindable(const QString& text) { return text.isNull() ? QString(QLatin1String("")) : text; }

QString padded(const QString& text, int width)
{
    return text::big5Pad(text, width);
}

SqlCondition agreesOverShorter(const QString& column, const QString& criterion, int width)
{
    // The length of the cut criterion sets how much is compared: "A1" also finds "A12", and an
    // empty one filters nothing.
    const QString cut = text::big5Left(criterion, width);
    QString trimmed = cut;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    // Stored texts carry no trailing blanks: the stored text's first positions, trimmed,
    // against the criterion trimmed.
    return {QStringLiteral("rtrim(substr(%1, 1, ?)) = ?").arg(column), {int(cut.size()), bindable(trimmed)}};
}

SqlCondition codeBetween(const QString& column, const QString& from, const QString& to, int width)
{
    // Stored codes are filled up like the bounds; otherwise "A1" would sort before its own padded
    // form and drop out.
    const QString blanks(width, QLatin1Char(' '));
    const QString value = QStringLiteral("substr(%1 || '%2', 1, %3)").arg(column, blanks).arg(width);
    if (from.isNull())
        return {value + QStringLiteral(" <= ?"), {padded(to, width)}};
    return {value + QStringLiteral(" BETWEEN ? AND ?"), {padded(from, width), padded(to, width)}};
}

}  // namespace tav::registers
