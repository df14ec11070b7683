#include "core/dates.h"

#include "core/param_catalogue.h"
#include "core/params.h"
#include "platform/ui/prompt.h"

#include <QMessageBox>

namespace tav::core {

namespace {

constexpr int kRocOffset = 1911;

// The platform's plain error box (exclamation, OK, title " 錯誤通知").
void errorNotice(const QString& text)
{
    const QString title = QStringLiteral(" 錯誤通知");
    ui::ask(ui::Prompt{ui::PromptKind::Message, QChar(), title, text, 1}, [&] {
        QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
        return QVariant(1);
    });
}

bool isLeap(int year) { return QDate::isLeapYear(year); }

// Leading number of a text, as the platform's VAL reads it: blanks skipped, then digits.
int leadingNumber(const QString& text) { return text.trimmed().toInt(); }

QString padLeft(const QString& text, int width) { return text.rightJustified(width, QLatin1Char(' ')); }

}  // namespace

QChar dateStyle()
{
    const QString s = mark(param::mark31_datefmt);
    return s.isEmpty() ? QChar(' ') : s.at(0);
}

Value getdate(const QString& type, const Value& value, const QString& year, const QString& month,
              const QString& day, const QString& result)
{
    const QString t = type.trimmed().toUpper();
    if (t != QLatin1String("C") && t != QLatin1String("D")) {
        errorNotice(QStringLiteral("程式錯誤getdate.prg(日期型態沒有輸入)"));
        return Value();
    }
    const QChar style = dateStyle();
    const bool roc = style == QLatin1Char('0');

    QString ymd;
    if (t == QLatin1String("C")) {
        ymd = value.toText();
    } else {
        const QDate d = value.toDate();
        ymd = d.isValid() ? QStringLiteral("%1%2%3")
                                .arg(d.year() - (roc ? kRocOffset : 0), 4, 10, QLatin1Char('0'))
                                .arg(d.month(), 2, 10, QLatin1Char('0'))
                                .arg(d.day(), 2, 10, QLatin1Char('0'))
                          : QString(8, QLatin1Char(' '));
    }
    QString y = ymd.left(4);
    QString m = ymd.size() >= 4 ? ymd.mid(ymd.size() - 4, 2) : QString();
    QString dd = ymd.right(2);

    if (year != QLatin1String("0"))
        y = year;
    y = padLeft(y, 4);

    if (month != QLatin1String("0")) {
        const int mv = leadingNumber(month);
        if (mv < 1 || mv > 12) {
            errorNotice(QStringLiteral("程式錯誤getdate.prg(日期月份輸入錯誤<1 or >12)"));
            return Value();
        }
        m = padLeft(month.trimmed(), 2);
    }

    if (day != QLatin1String("0")) {
        int dv = leadingNumber(day);
        if (dv < 1 || dv > 31) {
            errorNotice(QStringLiteral("程式錯誤getdate.prg(日期天數輸入錯誤<1 or >31)"));
            return Value();
        }
        const int mv = leadingNumber(m);
        if (mv == 2 && dv >= 29)
            dv = isLeap(leadingNumber(y) + (roc ? kRocOffset : 0)) ? 29 : 28;
        else if ((mv == 4 || mv == 6 || mv == 9 || mv == 11) && dv == 31)
            dv = 30;
        dd = dv == leadingNumber(day) ? padLeft(day.trimmed(), 2) : padLeft(QString::number(dv), 2);
    }

    const QString r = result.trimmed().toUpper();
    if (r == QLatin1String("CYMD"))
        return Value::text(y + m + dd);
    if (r == QLatin1String("YM"))
        return Value::text(y + m);
    if (r == QLatin1String("Y"))
        return Value::text(y);
    if (r == QLatin1String("M"))
        return Value::text(m);
    if (r == QLatin1String("D"))
        return Value::text(dd);

    // The date as the program's date format reads the parts; a style outside '0'-'3'
    // reads them as Gregorian year/month/day. An impossible date is the empty date.
    bool okY = false, okM = false, okD = false;
    const int yv = y.trimmed().toInt(&okY);
    const int mv = m.trimmed().toInt(&okM);
    const int dv = dd.trimmed().toInt(&okD);
    QDate date;
    if (okY && okM && okD)
        date = QDate(yv + (roc ? kRocOffset : 0), mv, dv);
    return Value::date(date.isValid() ? date : QDate());
}

QString getdtoym(const QDate& date, int yearKind, int monthKind)
{
    if (!date.isValid())
        return QString();
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    const int rocYear = year - kRocOffset;
    int period = 0;
    switch (monthKind) {
    case 1: period = month; break;
    case 9: period = (month + 1) / 2 * 2; break;
    case 0: period = (month + 1) / 2 * 2 - 1; break;
    default: period = 0; break;
    }
    // The year at least two digits (zero-filled; a year before the calendar keeps its sign
    // and is not filled), the month always two. Written by hand: the period of every line of
    // a save is asked for, and a formatted text costs many times this.
    const int shownYear = yearKind == 4 ? rocYear % 100 : rocYear;
    char text[16];
    char* end = text + sizeof text;
    char* p = end;
    *--p = char('0' + period % 10);
    *--p = char('0' + period / 10);
    unsigned magnitude = shownYear < 0 ? 0u - unsigned(shownYear) : unsigned(shownYear);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (shownYear >= 0 && shownYear < 10)
        *--p = '0';
    if (shownYear < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

QString capdate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    static const char* const months[12] = {"JAN.", "FEB.", "MAR.", "APR.", "MAY",  "JUN.",
                                           "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};
    return QStringLiteral("%1 %2 ,%3").arg(QLatin1String(months[date.month() - 1])).arg(date.day()).arg(date.year());
}

int GetMmaxday(const QString& style, const QString& year, const QString& month)
{
    const bool gregorian = style == QLatin1String("1") || style == QLatin1String("2") || style == QLatin1String("3");
    bool okY = false, okM = false;
    int y = year.trimmed().toInt(&okY);
    int m = month.trimmed().toInt(&okM);
    if (!okY || !okM)
        return 0;
    // The next month: "12" and above (compared as text) is January of the next year.
    if (month >= QLatin1String("12")) {
        m = 1;
        ++y;
    } else {
        ++m;
    }
    const QDate next(y + (gregorian ? 0 : kRocOffset), m, 1);
    return next.isValid() ? next.addDays(-1).day() : 0;
}

}  // namespace tav::core
