#include "framework/rules/entry_form.h"

#include "core/init.h"
#include "framework/rules/input_mask.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tav::framework {

namespace {

using store::FieldType;

bool numberField(const store::FieldDef& f) { return f.type == FieldType::Numeric || f.type == FieldType::Integer; }

// The digits a number field holds as a numeric mask: the box's own mask when it is one, else
// the field's width with its point and decimals.
InputMask numberMask(const store::FieldDef& f, const QString& mask)
{
    if (const InputMask own(mask, true); own.isNumeric())
        return own;
    if (f.type == FieldType::Integer)
        return InputMask(QString(9, QLatin1Char('9')), true);
    const int integers = std::max(1, f.width - (f.decimals > 0 ? f.decimals + 1 : 0));
    QString digits(integers, QLatin1Char('9'));
    if (f.decimals > 0)
        digits += QLatin1Char('.') + QString(f.decimals, QLatin1Char('9'));
    return InputMask(digits, true);
}

}  // namespace

QString whatItTakes(const store::FieldDef& f, const QString& mask)
{
    switch (f.type) {
    case FieldType::Date: return QStringLiteral("日期,如 ") + core::dateText(QDate::currentDate());
    case FieldType::Integer: return QStringLiteral("整數");
    case FieldType::Numeric: {
        const InputMask m = numberMask(f, mask);
        QString text = QStringLiteral("數字,整數最多 %1 位").arg(m.integerDigits());
        return m.decimals() > 0 ? text + QStringLiteral(",小數 %1 位").arg(m.decimals()) : text;
    }
    case FieldType::Char: return QStringLiteral("文字,最多 %1 個字(中文字算 2 個)").arg(f.width);
    case FieldType::Memo: return QStringLiteral("文字");
    case FieldType::Logical: return QStringLiteral("是或否");
    }
    return {};
}

QString notFitting(const QString& name, const store::FieldDef& f, const QString& mask)
{
    QString shown = name;
    shown.remove(QLatin1Char(' '));
    shown.remove(QChar(0x3000));
    return QStringLiteral("W") + shown + QStringLiteral("須輸入") + whatItTakes(f, mask);
}

void limitToField(QLineEdit* box, const store::FieldDef& f, const QString& mask)
{
    if (!box)
        return;
    if (f.type == FieldType::Date) {
        // Digits and the marks between the parts of a date, as long as a date is written.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ./-]{0,10}")), box));
        box->setMaxLength(10);
        return;
    }
    if (!numberField(f) || InputMask(mask, true).isNumeric())
        return;   // a numeric mask holds the box already
    box->setValidator(new NumberMaskValidator(numberMask(f, mask), box));
}

bool textFits(const store::FieldDef& f, const QString& mask, const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    if (f.type == FieldType::Date)
        return core::textDate(text).isValid();
    if (numberField(f)) {
        double v = 0;
        return numberMask(f, mask).parseNumber(text, &v);
    }
    return true;
}

}  // namespace tav::framework
