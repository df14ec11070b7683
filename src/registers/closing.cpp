/*
 * Decides whether a declaration period falls under a company's closing month. isClosed fetches the
 * date with closingDateOf and passes it to isClosedPeriod, which writes it as a period text in the
 * given date style and reads both periods back through readPeriod. A date or period that cannot be
 * read closes nothing.
 */
#include "registers/closing.h"

#include "core/dates.h"
#include "platform/store/database.h"

namespace tav::registers {

namespace {

struct Period {
    int year = 0;
    int month = 0;
    bool valid = false;
};

// The last two characters are the month and all before them the year: "11405" gives 114 and 5.
Period readPeriod(const QString& text)
{
    const QString t = text.trimmed();
    Period p;
    if (t.size() < 3)
        return p;
    bool yearOk = false, monthOk = false;
    p.year = t.left(t.size() - 2).toInt(&yearOk);
    p.month = t.right(2).toInt(&monthOk);
    p.valid = yearOk && monthOk;
    return p;
}

}  // namespace

QString closingPeriod(const QDate& closingDate, QChar dateStyle)
{
    if (!closingDate.isValid())
        return {};
    // In style '0' the year 2025 becomes 114.
    const int year = dateStyle == QLatin1Char('0') ? closingDate.year() - 1911 : closingDate.year();
    return QString::number(year) + QString::number(closingDate.month()).rightJustified(2, QLatin1Char('0'));
}

bool isClosedPeriod(const QDate& closingDate, const QString& monthno, QChar dateStyle)
{
    if (!closingDate.isValid())
        return false;
    const Period closing = readPeriod(closingPeriod(closingDate, dateStyle));
    const Period entry = readPeriod(monthno);
    if (!entry.valid)
        return false;
    // Compared as numbers, year 99 comes before 100; as text it would come after.
    if (entry.year != closing.year)
        return entry.year < closing.year;
    return entry.month <= closing.month;
}

QDate closingDateOf(Register side, const QString& titleno)
{
    const QString sql = side == Register::Output ? QStringLiteral("SELECT clsdate1 FROM ga.company WHERE titleno = ? LIMIT 1")
                                                 : QStringLiteral("SELECT clsdate FROM ga.company WHERE titleno = ? LIMIT 1");
    const QVariant v = store::connection().scalar(sql, {titleno.trimmed()});
    // An empty or unreadable value gives an invalid date, which isClosedPeriod takes as no
    // closing.
    return QDate::fromString(v.toString(), Qt::ISODate);
}

bool isClosed(Register side, const QString& titleno, const QString& monthno)
{
    return isClosedPeriod(closingDateOf(side, titleno), monthno, core::dateStyle());
}

}  // namespace tav::registers
