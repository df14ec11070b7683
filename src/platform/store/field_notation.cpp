/*
 * Turns the text of one field into a FieldDef: one anchored pattern takes the text apart, then
 * checks on type, width and decimals refuse what the pattern alone lets through. The caller's
 * definition is assigned only after the last check, so a failed parse leaves it as it was.
 */
#include "platform/store/field_notation.h"

#include <QRegularExpression>

namespace tav::store {

namespace {

const QRegularExpression& fieldPattern()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s+([CNDILMcndilm])\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?((?:\s+(?:zh|null))*)\s*$)"));
    return re;
}

int fixedWidth(FieldType t)
{
    switch (t) {
    case FieldType::Date: return 8;
    case FieldType::Logical: return 1;
    case FieldType::Integer:
    case FieldType::Memo: return 4;
    default: return 0;
    }
}

}  // namespace

bool parseFieldDef(const QString& text, FieldDef& out, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("欄位定義「%1」%2").arg(text.trimmed(), why);
        return false;
    };
    const auto m = fieldPattern().match(text);
    if (!m.hasMatch())
        return fail(QStringLiteral("格式不對"));
    FieldDef f;
    f.name = m.captured(1).toLower();
    // The cast holds only while each FieldType enumerator has the code of its upper-case letter as
    // its value.
    f.type = static_cast<FieldType>(m.captured(2).toUpper().at(0).toLatin1());
    const bool sized = !m.captured(3).isEmpty();
    const bool hasDecimals = !m.captured(4).isEmpty();
    const bool needsSize = f.type == FieldType::Char || f.type == FieldType::Numeric;
    if (needsSize && !sized)
        return fail(QStringLiteral("沒有寬度"));
    if (hasDecimals && f.type != FieldType::Numeric)
        return fail(QStringLiteral("只有數值欄位有小數"));
    // "D(8)" passes and "D(10)" is refused; the width is compared but not copied into f.width.
    if (!needsSize && sized && m.captured(3).toInt() != fixedWidth(f.type))
        return fail(QStringLiteral("寬度不對"));
    if (needsSize) {
        f.width = m.captured(3).toInt();
        f.decimals = m.captured(4).toInt();
        // The point needs a position of its own: N(3,2) passes, N(3,3) does not. A width too long
        // for an int reads as 0 and is refused here as well.
        if (f.width < 1 || (f.type == FieldType::Numeric && f.decimals >= f.width))
            return fail(QStringLiteral("寬度或小數位數不對"));
    }
    const QStringList marks = m.captured(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    f.chinese = marks.contains(QLatin1String("zh"));
    f.nullable = marks.contains(QLatin1String("null"));
    if (f.chinese && f.type != FieldType::Char)
        return fail(QStringLiteral("只有文字欄位可標示中文"));
    out = f;
    return true;
}

bool hasFixedTypeWidth(const QString& text)
{
    // The pattern is matched again because a parsed FieldDef does not tell whether a width was
    // written for a fixed type.
    FieldDef f;
    const auto m = fieldPattern().match(text);
    return m.hasMatch() && !m.captured(3).isEmpty() && parseFieldDef(text, f) &&
           f.type != FieldType::Char && f.type != FieldType::Numeric;
}

}  // namespace tav::store
