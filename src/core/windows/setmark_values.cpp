/*
 * Both rules are plain string functions: " C:\temp " becomes "C:/temp/", "000" becomes three
 * blanks, and an empty run stays empty instead of counting as all zeros.
 */
#include "core/windows/setmark_values.h"

namespace tav::core::windows {

QString storedTempPath(const QString& typed)
{
    QString p = typed.trimmed();
    p.replace(QChar('\\'), QChar('/'));
    if (p.isEmpty())
        return QStringLiteral("tmp/");
    if (!p.endsWith(QChar('/')))
        p += QChar('/');
    return p;
}

QString blankWhenZeros(const QString& stored)
{
    if (!stored.isEmpty() && stored.count(QChar('0')) == stored.size())
        return QString(stored.size(), QChar(' '));
    return stored;
}

}  // namespace tav::core::windows
