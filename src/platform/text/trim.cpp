/*
 * Counts off trailing U+0020 only, so tabs and full-width blanks stay; the three public forms
 * share that one count, and a text of blanks alone becomes empty.
 */
#include "platform/text/trim.h"

namespace tav::text {

namespace {

qsizetype trimmedLength(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n;
}

}  // namespace

QString rightTrimmed(const QString& s)
{
    const qsizetype n = trimmedLength(s);
    return n == s.size() ? s : s.left(n);   // an unchanged text is shared, not copied
}

QString rightTrimmed(QStringView s) { return rightTrimmedView(s).toString(); }

QStringView rightTrimmedView(QStringView s) { return s.left(trimmedLength(s)); }

}  // namespace tav::text
