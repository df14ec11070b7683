/*
 * Peeks or takes the next number of a return document. Both sides share one path: the side picks
 * its parameters and counter names, the parameter picks the mode, and the mode decides between a
 * prefixed counter and a dated one. The mode is read at each call, so a preview and the later take
 * can differ if the parameter changes in between.
 */
#include "invoices/return_numbering.h"

#include "core/counters.h"
#include "core/param_catalogue.h"

namespace tav::invoices {

namespace {

// What differs between the sides. The parameters are held as references, so they must live as long
// as the static rows below.
struct SideCounters {
    const core::Param& mode;
    const core::Param& prefix;
    const char* serialTable;
    const char* serialField;
    const char* dateTable;
    const char* emptyDate;
};

const SideCounters& countersOf(ReturnSide side)
{
    static const SideCounters sales{core::param::mark302_salesretmode, core::param::mark303_salesretprefix,
                                    "tseqno", "outpbseqno", "tobseqno", "X建檔日期未輸入"};
    static const SideCounters purchase{core::param::mark304_purretmode, core::param::mark305_purretprefix,
                                       "seqno", "inpbseqno", "ibseqno", "X日期未輸入"};
    return side == ReturnSide::Sales ? sales : purchase;
}

}  // namespace

ReturnMode returnMode(ReturnSide side)
{
    const QString m = core::mark(countersOf(side).mode).trimmed();
    if (m == QLatin1String("1"))
        return ReturnMode::Typed;
    if (m == QLatin1String("2"))
        return ReturnMode::PerDay;
    if (m == QLatin1String("3"))
        return ReturnMode::PerMonth;
    return ReturnMode::Serial;
}

QString emptyDateMessage(ReturnSide side) { return QString::fromUtf8(countersOf(side).emptyDate); }

QString returnDatePart(ReturnMode mode, const QDate& date)
{
    if (!date.isValid() || (mode != ReturnMode::PerDay && mode != ReturnMode::PerMonth))
        return QString();
    const int year = core::markIs(core::param::mark31_datefmt, "0") ? date.year() - 1911 : date.year();
    // Filled to four digits even for a Republic year: 2007 becomes 0096, giving 00960131 per day
    // and, from the last two digits, 9601 per month.
    const QString yyyy = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    if (mode == ReturnMode::PerMonth)
        return yyyy.right(2) + mm;
    return yyyy + mm + QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString returnNumber(ReturnSide side, const QDate& date, bool take)
{
    const SideCounters& c = countersOf(side);
    const QString step = take ? QStringLiteral("1") : QStringLiteral("0");
    switch (const ReturnMode mode = returnMode(side)) {
    case ReturnMode::Typed:
        return QString();
    case ReturnMode::Serial:
        return core::getbotno(QLatin1String(c.serialTable), QLatin1String(c.serialField), core::mark(c.prefix).left(1),
                              step);
    case ReturnMode::PerDay:
    case ReturnMode::PerMonth: {
        const QString part = returnDatePart(mode, date);
        // An invalid date leaves before the counter is touched and without a message;
        // emptyDateMessage has the text for it.
        if (part.isEmpty())
            return QString();
        const bool perDay = mode == ReturnMode::PerDay;
        // Both dated modes use one table. A daily key has eight digits and a serial of two, a
        // monthly one the letter A, four digits and a serial of four.
        return core::getbotn(QLatin1String(c.dateTable), QStringLiteral("seqno"),
                             perDay ? QString() : QStringLiteral("A"), step, QString(), part, perDay ? 2 : 4,
                             perDay ? QStringLiteral("0") : QStringLiteral("1"));
    }
    }
    return QString();
}

}  // namespace tav::invoices
