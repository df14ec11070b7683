#pragma once
// The CP950 table of the BMP, built once from ICU's converter: for each code point its
// CP950 code (one byte: the byte; two bytes: lead * 256 + trail), 0 where CP950 lacks it.

#include <QStringView>
#include <cstdint>

namespace tav::text::detail {

const uint16_t* cp950Table();

// The code point at `i` of UTF-16 text, `i` moved past it (a lone surrogate stands alone).
inline char32_t nextCodePoint(QStringView s, qsizetype& i)
{
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

}  // namespace tav::text::detail
