/*
 * Lays fixed-width fields one after another in a byte buffer and stops at the first that does not
 * fit. Failures are recorded in add() alone: the other two adders write a fitting value directly
 * and hand everything else to it. A caller chains the fields, checks ok() before using bytes(),
 * and calls clear() before the next line.
 */
#include "filing/media_line.h"

#include <algorithm>

namespace tav::filing {

namespace {

bool printableAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// A printable ASCII character as its one byte.
char asciiByte(QChar c) { return char(c.unicode()); }

}  // namespace

char* MediaLine::extend(int width)
{
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + width);
    return m_bytes.data() + at;
}

MediaLine& MediaLine::add(const char* field, QStringView text, int width)
{
    if (!ok())
        return *this;
    // Checked before the buffer grows, so a failed line holds only the fields before the bad one.
    if (text.size() != width || !printableAscii(text)) {
        m_badField = QString::fromLatin1(field);
        m_badText = text.toString();
        m_badWidth = width;
        return *this;
    }
    std::transform(text.begin(), text.end(), extend(width), asciiByte);
    return *this;
}

MediaLine& MediaLine::addPadded(const char* field, QStringView text, int width)
{
    const QStringView cut = text.left(width);
    // Characters past the width are cut before the check and cannot fail the field.
    if (!ok() || !printableAscii(cut))
        return add(field, leftPadded(text.toString(), width), width);
    char* out = std::transform(cut.begin(), cut.end(), extend(width), asciiByte);
    std::fill_n(out, width - cut.size(), ' ');
    return *this;
}

MediaLine& MediaLine::addZeroFilled(const char* field, qint64 value, int width)
{
    char digits[20];
    int count = 0;
    // The test of count gives zero its one digit. Digits come units first: 407 is gathered as 7,
    // 0, 4 and lands in width 6 as 000407.
    for (qint64 rest = value; count == 0 || rest > 0; rest /= 10)
        digits[count++] = char('0' + rest % 10);
    if (!ok() || value < 0 || count > width)
        return add(field, zeroFilled(value, width), width);
    char* out = std::fill_n(extend(width), width - count, '0');
    std::reverse_copy(digits, digits + count, out);
    return *this;
}

void MediaLine::clear()
{
    m_bytes.truncate(0);
    m_badField.clear();
    m_badText.clear();
    m_badWidth = 0;
}

QString MediaLine::failure() const
{
    return QStringLiteral("欄位 %1「%2」不是 %3 個半形字元").arg(m_badField, m_badText).arg(m_badWidth);
}

QString zeroFilled(qint64 value, int width)
{
    if (value < 0)
        return QString::number(value);
    QString digits(std::max(width, 19), QLatin1Char('0'));
    int at = digits.size();
    do {
        digits[--at] = QLatin1Char(char('0' + value % 10));
        value /= 10;
    } while (value > 0);
    // In width 3, 5 gives 005, while 12345 keeps all five digits.
    return digits.size() - at > width ? digits.mid(at) : digits.right(width);
}

QString leftPadded(const QString& text, int width)
{
    if (text.size() == width)
        return text;
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

}  // namespace tav::filing
