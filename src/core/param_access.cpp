/*
 * Reads and writes parameters as fixed stretches of named strings kept among the globals. Reading
 * goes through getNmark(); setMark() and defaultMarkString() first check the stretch with
 * fitsString(). Values are padded or cut to the parameter's length, so writing one never shifts
 * its neighbours.
 */
#include "core/param_catalogue.h"

#include "core/globals.h"
#include "core/params.h"

namespace tav::core {

namespace {

constexpr int kStringLength = 500;

// One of the ten strings ("", "2" ... "9", "0"), and a stretch within its 500 positions.
bool fitsString(const Param& p)
{
    const std::string_view s = p.string ? p.string : "1";
    // The first string is named "", so "1" is refused, and with it a null name.
    const bool known = s.empty() || (s.size() == 1 && s[0] >= '0' && s[0] <= '9' && s[0] != '1');
    return known && p.position >= 1 && p.length >= 1 && p.position + p.length - 1 <= kStringLength;
}

}  // namespace

QString markStringName(const Param& p) { return QStringLiteral("_xsysmark") + QString::fromLatin1(p.string); }

QString markDefault(const Param& p) { return QString::fromUtf8(p.def.data(), qsizetype(p.def.size())); }

QString mark(const Param& p) { return getNmark(QString::fromLatin1(p.string), p.position, p.length); }

bool markIs(const Param& p, const char* value) { return mark(p) == QString::fromUtf8(value); }

int markNumber(const Param& p)
{
    // Skips leading blanks and stops at the first non-digit: " 12x" gives 12, "x12" gives 0.
    const QString text = mark(p);
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    int n = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        n = n * 10 + (text[i].unicode() - '0');
    return n;
}

bool setMark(const Param& p, const QString& value)
{
    if (!fitsString(p))
        return false;
    const QString name = markStringName(p);
    QString s = globals().text(name).leftJustified(kStringLength, QLatin1Char(' '), true);
    // Positions count from 1: position 5 with length 3 replaces indexes 4 to 6.
    s.replace(p.position - 1, p.length, value.leftJustified(p.length, QLatin1Char(' '), true));
    globals().setText(name, s);
    return true;
}

QString defaultMarkString(const QString& string)
{
    QString s = QString(400, QLatin1Char('0')) + QString(kStringLength - 400, QLatin1Char(' '));
    // Defaults are laid down in catalogue order, so where stretches overlap the later entry wins.
    for (const ParamInfo& info : paramCatalogue()) {
        const Param& p = *info.param;
        if (QString::fromLatin1(p.string) == string && fitsString(p))
            s.replace(p.position - 1, p.length, markDefault(p).leftJustified(p.length, QLatin1Char(' '), true));
    }
    return s;
}

}  // namespace tav::core
