/*
 * Reads stretches directly from the global strings on each call, so a changed parameter counts
 * from the next read, and decides from parameter 40 and the `_xur` table whether a function is
 * barred.
 */
#include "core/params.h"

#include "core/globals.h"
#include "core/param_catalogue.h"

namespace tav::core {

namespace {

QString extract(const QString& globalName, int position, int length)
{
    // QString::mid takes a negative length as "to the end", so such requests must stop here.
    if (position < 1 || length < 1)
        return QString();
    return globals().text(globalName).mid(position - 1, length);
}

}  // namespace

QString getmark(int position, int length) { return extract(QStringLiteral("_xsysmark"), position, length); }

QString get2mark(int position, int length) { return extract(QStringLiteral("_xsysmark2"), position, length); }

QString getNmark(const QString& string, int position, int length)
{
    return extract(QStringLiteral("_xsysmark") + string.trimmed(), position, length);
}

bool isgetright(int pad, int function)
{
    if (!markIs(param::mark40_login, "1"))
        return false;
    const Value* cell = globals().element(QStringLiteral("_xur"), pad, function);
    if (!cell || !cell->isText())
        return true;
    // Only a leading "0" denies; empty text permits.
    return cell->toText().startsWith(QChar('0'));
}

}  // namespace tav::core
