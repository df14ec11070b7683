#include "platform/text/big5.h"
#include "platform/text/big5_table.h"

namespace tav::text {

namespace {

constexpr uint32_t kBlankKey = uint32_t(' ') << 8;

// Reads one code point from UTF-8; a malformed byte gets a code point past Unicode's end,
// so that it still sorts after every Big5 character and equals nothing else.
char32_t nextUtf8(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || end - p < extra)
        return 0x110000 + b;
    char32_t cp = b & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0x110000 + b;
        cp = cp << 6 | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

struct Utf8Reader {
    const unsigned char* p;
    const unsigned char* end;
    bool atEnd() const { return p >= end; }
    uint32_t next() { return big5SortKey(nextUtf8(p, end)); }
};

struct Utf16Reader {
    QStringView s;
    qsizetype i = 0;
    bool atEnd() const { return i >= s.size(); }
    uint32_t next() { return big5SortKey(detail::nextCodePoint(s, i)); }
};

template <typename Reader>
int compareKeys(Reader a, Reader b)
{
    while (!a.atEnd() || !b.atEnd()) {
        const uint32_t ka = a.atEnd() ? kBlankKey : a.next();
        const uint32_t kb = b.atEnd() ? kBlankKey : b.next();
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    return 0;
}

}  // namespace

uint32_t big5SortKey(char32_t cp)
{
    if (cp < 0x80)
        return uint32_t(cp) << 8;
    if (cp < 0x10000) {
        const uint16_t code = detail::cp950Table()[cp];
        if (code != 0)
            return code < 0x100 ? uint32_t(code) << 8 : code;
    }
    return 0x10000 + uint32_t(cp);
}

int big5Compare(QStringView a, QStringView b)
{
    return compareKeys(Utf16Reader{a}, Utf16Reader{b});
}

int big5CompareUtf8(const char* a, int na, const char* b, int nb)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    // Equal bytes are equal characters: start at the character where the texts part.
    int same = 0;
    const int n = na < nb ? na : nb;
    while (same < n && pa[same] == pb[same])
        ++same;
    if (same == na && same == nb)
        return 0;
    // Back up to a byte that is no continuation byte in either text: a character starts
    // there in both, whatever the bytes before it, so both orders of the arguments read
    // the same characters (malformed text included) and give opposite answers.
    auto continues = [](const unsigned char* p, int n, int at) { return at < n && (p[at] & 0xC0) == 0x80; };
    while (same > 0 && (continues(pa, na, same) || continues(pb, nb, same)))
        --same;
    return compareKeys(Utf8Reader{pa + same, pa + na}, Utf8Reader{pb + same, pb + nb});
}

}  // namespace tav::text
