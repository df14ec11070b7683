/*
 * Encodes UTF-16 as UTF-8 by hand and repairs unpaired surrogates, one function writing bytes and
 * the other returning a QString. Both take a high surrogate followed by a low one as one character
 * and any other surrogate as U+FFFD.
 */
#include "platform/text/utf8.h"

namespace tav::text {

qsizetype toUtf8(QStringView s, char* out)
{
    const qsizetype n = s.size();
    const char16_t* p = s.utf16();
    char* o = out;
    qsizetype i = 0;
    // Most texts are ASCII all through: four characters at a time while they are.
    for (; i + 4 <= n && (p[i] | p[i + 1] | p[i + 2] | p[i + 3]) < 0x80; i += 4, o += 4) {
        o[0] = char(p[i]);
        o[1] = char(p[i + 1]);
        o[2] = char(p[i + 2]);
        o[3] = char(p[i + 3]);
    }
    for (; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++i steps over the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (p[++i] - 0xDC00);
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            if (c >= 0xD800 && c < 0xE000)   // a surrogate without its pair: no character
                c = 0xFFFD;
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    return o - out;
}

QString wellFormed(const QString& s)
{
    const qsizetype n = s.size();
    const QChar* p = s.constData();
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        if (!p[i].isSurrogate())
            continue;
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
            ++i;   // a pair: one character
            continue;
        }
        // The copy is made at the first lone surrogate only. Writing to out detaches it from s, so
        // p still reads the original.
        if (out.isNull())
            out = s;
        out[i] = QChar(0xFFFD);
    }
    return out.isNull() ? s : out;
}

}  // namespace tav::text
