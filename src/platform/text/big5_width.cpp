/*
 * Measures text in CP950 positions and cuts or fills it by that measure, walking whole code points
 * so that a surrogate pair is never split.
 */
#include "platform/text/big5.h"
#include "platform/text/big5_table.h"

namespace tav::text {

bool inCp950(char32_t cp)
{
    // The table has no entry for code point 0, and a 0 there means lacking, so it is answered
    // here.
    if (cp == 0)
        return true;
    return cp < 0x10000 && detail::cp950Table()[cp] != 0;
}

int big5Width(char32_t cp)
{
    if (cp < 0x80)
        return 1;
    if (cp < 0x10000) {
        const uint16_t code = detail::cp950Table()[cp];
        if (code != 0 && code < 0x100)
            return 1;
    }
    return 2;
}

int big5Width(QStringView s)
{
    int width = 0;
    for (qsizetype i = 0; i < s.size();)
        width += big5Width(detail::nextCodePoint(s, i));
    return width;
}

QString big5Left(QStringView s, int width)
{
    int used = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        qsizetype next = i;
        const int w = big5Width(detail::nextCodePoint(s, next));
        if (used + w > width)
            break;
        used += w;
        i = next;
    }
    return s.left(i).toString();
}

// big5Pad("a一b", 2) gets "a" from big5Left(), since 一 would reach 3, and adds one blank.
QString big5Pad(QStringView s, int width)
{
    QString cut = big5Left(s, width);
    const int w = big5Width(cut);
    if (w < width)
        cut.append(QString(width - w, QLatin1Char(' ')));
    return cut;
}

}  // namespace tav::text
