/*
 * Reads a mask as either a text mask or a numeric one and answers what may be typed, read and
 * shown under it. A text mask is turned by editMask into QLineEdit's own mask language. A numeric
 * mask works through numberPrefixOk, which both the validator and parseNumber call, so typing and
 * reading obey one digit rule; formatNumber is the way back from value to text. applyInputMask
 * chooses between the two for a box.
 */
#include "framework/rules/input_mask.h"

#include "platform/store/round.h"

#include <QLineEdit>
#include <cmath>

namespace tav::framework {

namespace {

bool isPlaceholder(QChar m) { return m == QLatin1Char('9') || m == QLatin1Char('A') || m == QLatin1Char('X'); }

// Characters with a meaning of their own in a QLineEdit input mask.
bool qtMeta(QChar c) { return QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\").contains(c); }

}  // namespace

InputMask::InputMask(const QString& mask, bool number) : m_mask(mask)
{
    if (mask.isEmpty())
        return;
    // The 9s are counted on each side of the point and commas are passed over: "99,999.99" gives 5
    // integer digits and 2 decimals.
    int points = 0, nines = 0, before = 0, after = 0;
    bool other = false;
    for (QChar c : mask) {
        if (c == QLatin1Char('9')) {
            ++nines;
            (points ? after : before)++;
        } else if (c == QLatin1Char('.')) {
            ++points;
        } else if (c != QLatin1Char(',')) {
            other = true;
        }
    }
    // A number box's mask must be 9s with at most one point and group marks; a text box's
    // mask of 9s ("9999") keeps its leading zeros as the code they are.
    m_numeric = number && !other && points <= 1 && nines > 0;
    m_integers = before;
    m_decimals = after;
}

bool InputMask::accepts(QChar c, int position) const
{
    if (position < 0 || position >= width())
        return false;
    const QChar m = m_mask.at(position);
    if (m == QLatin1Char('9'))
        return c.isDigit() && c.unicode() < 128;
    if (m == QLatin1Char('A'))
        return c.unicode() < 128 && c.isLetter();
    if (m == QLatin1Char('X'))
        return !c.isNull();
    return c == m;
}

bool InputMask::fits(const QString& text) const
{
    if (isEmpty())
        return true;
    // Only a longer text is refused; the missing end of a shorter one counts as unfilled.
    if (text.size() > m_mask.size())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A blank passes here only at a placeholder. At a literal it goes on to accepts, which
        // takes it only if the mask itself has a blank there.
        if (c == QLatin1Char(' ') && isPlaceholder(m_mask.at(i)))
            continue;
        if (!accepts(c, i))
            return false;
    }
    return true;
}

QString InputMask::editMask() const
{
    // A numeric mask yields no input mask, since applyInputMask holds such a box with a validator
    // instead.
    if (isEmpty() || m_numeric)
        return {};
    QString out;
    for (QChar m : m_mask) {
        if (m == QLatin1Char('9'))
            out += QLatin1Char('0');   // a digit, optional
        else if (m == QLatin1Char('A'))
            out += QLatin1Char('a');   // a letter, optional
        else if (m == QLatin1Char('X'))
            out += QLatin1Char('x');   // any character, optional
        else if (qtMeta(m))
            out += QLatin1Char('\\') + QString(m);
        else
            out += m;
    }
    // QLineEdit takes the character after the semicolon as the fill for empty positions;
    // "99999-99999" comes out as "00000-00000; ".
    return out + QStringLiteral("; ");
}

bool InputMask::fitsNumber(double value) const
{
    // Rounding comes first because it can add a digit: under "99.9", 99.96 becomes 100.0 and no
    // longer fits. A minus sign costs one integer position, so "999" holds 999 but goes down only
    // to -99.
    const double r = store::round(value, m_decimals);
    const double limit = std::pow(10.0, m_integers - (r < 0 ? 1 : 0));
    return std::fabs(r) < limit;
}

QString InputMask::formatNumber(double value) const
{
    if (!fitsNumber(value))
        return QString(width(), QLatin1Char('*'));
    const double r = store::round(value, m_decimals);
    QString digits = QString::number(std::fabs(r), 'f', m_decimals);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point);
    // Group marks where the mask places them, counted from the point leftwards.
    const qsizetype maskPoint = m_mask.indexOf(QLatin1Char('.'));
    const QString maskWhole = maskPoint < 0 ? m_mask : m_mask.left(maskPoint);
    QString grouped;
    qsizetype d = whole.size() - 1;
    // Walks mask and digits from the right and stops when the digits run out. Under "9,999.99",
    // 1234.5 becomes "1,234.50", while 234.5 ends before the comma and shows as "234.50" behind
    // two blanks.
    for (qsizetype i = maskWhole.size() - 1; i >= 0 && d >= 0; --i) {
        if (maskWhole.at(i) == QLatin1Char(',')) {
            grouped.prepend(QLatin1Char(','));
            continue;
        }
        grouped.prepend(whole.at(d--));
    }
    if (grouped.startsWith(QLatin1Char(',')))
        grouped.remove(0, 1);
    // The sign comes from the rounded value, so -0.004 at two decimals shows as 0.00 without a
    // minus.
    QString out = (r < 0 ? QStringLiteral("-") : QString()) + grouped + fraction;
    return out.rightJustified(width(), QLatin1Char(' '));
}

// Scans sign, integer digits, point and decimals, and compares the counts with the mask. Under
// "999.99", "-12" and "12." pass, while "-123" fails because the sign makes it four integer
// positions.
bool InputMask::numberPrefixOk(const QString& text) const
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    int i = 0, whole = 0, fraction = 0;
    if (i < t.size() && t.at(i) == QLatin1Char('-')) {
        ++i;
        ++whole;   // the sign takes an integer position
    }
    // isDigit alone would also take digits of other scripts; the limit of 128 leaves 0 to 9.
    for (; i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; ++i)
        ++whole;
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        // A mask without decimals refuses the point itself, not just digits after it.
        if (m_decimals == 0)
            return false;
        for (++i; i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; ++i)
            ++fraction;
    }
    // The scan halts at the first character it cannot place, so "12a" stops short of the end and
    // is refused.
    return i == t.size() && whole <= m_integers && fraction <= m_decimals;
}

bool InputMask::parseNumber(const QString& text, double* value) const
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".")) {
        *value = 0;
        return true;
    }
    // From here on a false return leaves `value` untouched.
    if (!numberPrefixOk(t))
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return false;
    *value = v;
    return true;
}

NumberMaskValidator::NumberMaskValidator(const InputMask& mask, QObject* parent) : QValidator(parent), m_mask(mask) {}

QValidator::State NumberMaskValidator::validate(QString& input, int&) const
{
    // Never Intermediate: a started "-" is already Acceptable, so a box can be left in that state
    // and parseNumber has to cope with it. Invalid makes QLineEdit refuse the keystroke.
    return m_mask.numberPrefixOk(input) ? Acceptable : Invalid;
}

void applyInputMask(QLineEdit* edit, const QString& mask, bool number)
{
    if (!edit)
        return;
    const InputMask m(mask, number);
    if (m.isNumeric()) {
        // Any input mask goes first, because QLineEdit ignores setMaxLength while it has one.
        edit->setInputMask(QString());
        // The box becomes the parent and frees the validator with itself, as setValidator takes no
        // ownership.
        edit->setValidator(new NumberMaskValidator(m, edit));
        edit->setMaxLength(m.width());
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return;
    }
    // Removes a number validator set earlier, which would otherwise go on refusing letters under a
    // text mask. An empty mask also comes this way, and its empty editMask clears the input mask.
    edit->setValidator(nullptr);
    edit->setInputMask(m.editMask());
}

}  // namespace tav::framework
