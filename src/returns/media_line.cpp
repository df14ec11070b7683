/*
 * Builds a fixed-width record of printable ASCII field by field, with helpers that bring numbers
 * and text to a width.
 */
#include "returns/media_line.h"

namespace tav::returns {

namespace {

bool printableAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

}  // namespace

// The first bad field is kept for failure(), and later calls add nothing, so a caller can chain
// fields and check once at the end.
MediaLine& MediaLine::add(const char* field, const QString& text, int width)
{
    if (!ok())
        return *this;
    if (text.size() != width || !printableAscii(text)) {
        m_badField = QString::fromLatin1(field);
        m_badText = text;
        m_badWidth = width;
        return *this;
    }
    for (QChar c : text)   // printable ASCII: one byte each
        m_bytes += char(c.unicode());
    return *this;
}

QString MediaLine::failure() const
{
    return QStringLiteral("欄位 %1「%2」不是 %3 個半形字元").arg(m_badField, m_badText).arg(m_badWidth);
}

QString zeroFilled(qint64 value, int width)
{
    if (value < 0)
        return QString::number(value);
    // Nineteen digits hold the largest qint64. With width 5, 42 gives "00042", while 123456 comes
    // back whole so that add() refuses it instead of losing a digit.
    QString digits(std::max(width, 19), QLatin1Char('0'));
    int at = digits.size();
    do {
        digits[--at] = QLatin1Char(char('0' + value % 10));
        value /= 10;
    } while (value > 0);
    return digits.size() - at > width ? digits.mid(at) : digits.right(width);
}

QString leftPadded(const QString& text, int width)
{
    if (text.size() == width)
        return text;
    // With width 4, "ab" gains two spaces on the right and "abcdef" is cut to "abcd".
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

}  // namespace tav::returns
