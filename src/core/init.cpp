/*
 * Sets up, refreshes and tears down the one environment `g_env` and the globals, as the mode given
 * to `Init` asks. A start restores the globals, derives the environment from the parameters, and
 * then either hands over to the service console or goes on to the working folders. The date
 * functions read the same environment at each call, so they follow the layout in force at that
 * moment. Mode 0 clears all of it except the help source, which the next start takes up again.
 */
#include "core/init.h"

#include "core/param_catalogue.h"
#include "core/audit_log.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/tempfile.h"
#include "core/window_registry.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tav::core {

namespace {

Environment g_env;

DateLayout layoutOf(const QString& mark31)
{
    if (mark31 == QLatin1String("1"))
        return DateLayout::MonthDayYear;
    if (mark31 == QLatin1String("2"))
        return DateLayout::YearMonthDay;
    if (mark31 == QLatin1String("3"))
        return DateLayout::DayMonthYear;
    return DateLayout::Republic;
}

// The settings of modes 1 and 2: four-digit years, the layout of parameter 31, the status
// bar of parameter 38.
void applyEnvironment()
{
    // A start calls this after restoreGlobals, so that the parameters read here are those of the
    // settings just restored.
    g_env.active = true;
    g_env.statusBar = markIs(param::mark38_statusbar, "1");
    g_env.fullYears = true;
    g_env.dateLayout = layoutOf(mark(param::mark31_datefmt));
}

// The service console runs instead of the program when its marker lies in the site.
InitResult runServiceConsole(const QString& marker)
{
    WindowRegistry& reg = windowRegistry();
    if (!reg.has(QStringLiteral("kvtool"))) {
        ui::msgbox(QStringLiteral("W系統資料夾中有服務主控台標記檔 sysinit.exe,但本系統尚未安裝服務主控台;"
                                  "請移除 sysinit.exe 後再啟動。"));
        return InitResult::Ended;
    }
    reg.open(QStringLiteral("kvtool"));
    // The marker goes only after the console was opened, so that the next start is a normal one.
    // When the console is not installed the marker stays, and starts end here until the user
    // removes it.
    if (!QFile::remove(marker))
        ui::msgbox(QStringLiteral("W無法刪除標記檔 %1,下次啟動仍會進入服務主控台").arg(marker));
    return InitResult::Ended;
}

// mkpath also succeeds for a folder that is already there. A failure is reported and the loop goes
// on, so one bad folder does not stop the start.
void makeWorkingFolders()
{
    QStringList folders{tempPath()};
    for (const char* f : {"upd", "bak", "jpg", "prg"})
        folders << site().path(QString::fromLatin1(f));
    for (const QString& f : folders)
        if (!QDir().mkpath(f))
            ui::msgbox(QStringLiteral("W無法建立工作資料夾 %1").arg(QDir::toNativeSeparators(f)));
}

// Mode 1, and mode 3 as the reduced start: the globals without some defaults and fillings,
// and no audit-log step.
InitResult initStart(GlobalsStart start)
{
    store::connection().close();
    Globals& g = globals();
    if (!restoreGlobals(g, start))
        return InitResult::Failed;
    // The settings file does not keep `_xsethelp`, so the help source that mode 0 saved in `g_env`
    // is put back here, before anything reads it.
    g.setText(QStringLiteral("_xsethelp"), g_env.helpSource);
    applyEnvironment();
    g.set(QStringLiteral("_xtoday"), Value::date(QDate::currentDate()));

    const QString marker = site().path(QStringLiteral("sysinit.exe"));
    // Tested before the audit log and the working folders, so a start that ends in the console
    // touches neither.
    if (QFileInfo::exists(marker))
        return runServiceConsole(marker);
    if (start == GlobalsStart::Full)
        prepareAuditLog();

    g.setText(QStringLiteral("_xdtglist"), QStringLiteral("DBUSER"));
    g.setText(QStringLiteral("_xnowdtgno"), QStringLiteral("DBUSER"));
    g.set(QStringLiteral("_xdtgmark"), Value::number(0));
    g.set(QStringLiteral("_xtoday"), Value::date(QDate::currentDate()));
    g.setText(QStringLiteral("_xtfile"), tempfile(QStringLiteral("F")));
    makeWorkingFolders();
    g.setText(QStringLiteral("_xnowpwd"), QString());
    return InitResult::Ready;
}

// The globals stay as they are except for the date, which moves on when the program has been
// running past midnight.
void initWindow()
{
    applyEnvironment();
    globals().set(QStringLiteral("_xtoday"), Value::date(QDate::currentDate()));
}

void initEnd()
{
    store::connection().close();
    // Read before the clearing, which would remove it; the fresh `Environment` below has an empty
    // help source of its own.
    const QString helpBefore = globals().text(QStringLiteral("_xsethelp"));
    globals().clear();
    g_env = Environment{};
    g_env.helpSource = helpBefore;
}

// The year 2024 gives "113" in the Republic layout (2024 - 1911), "2024" in the other layouts and
// "24" while full years are off.
QString yearText(int year)
{
    if (g_env.dateLayout == DateLayout::Republic && g_env.fullYears)
        return QStringLiteral("%1").arg(year - 1911, 3, 10, QChar('0'));
    if (!g_env.fullYears)
        return QStringLiteral("%1").arg(year % 100, 2, 10, QChar('0'));
    return QStringLiteral("%1").arg(year, 4, 10, QChar('0'));
}

}  // namespace

const Environment& environment() { return g_env; }

InitResult Init(int mode)
{
    switch (mode) {
    case 1: return initStart(GlobalsStart::Full);
    case 3: return initStart(GlobalsStart::Reduced);
    case 2: initWindow(); return InitResult::Ready;
    case 0: initEnd(); return InitResult::Ready;
    default: return InitResult::Ready;
    }
}

QString dateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const QString y = yearText(date.year());
    const QString m = QStringLiteral("%1").arg(date.month(), 2, 10, QChar('0'));
    const QString d = QStringLiteral("%1").arg(date.day(), 2, 10, QChar('0'));
    // While full years are off the month comes first, whatever `dateLayout` holds; textDate makes
    // the same choice.
    switch (g_env.fullYears ? g_env.dateLayout : DateLayout::MonthDayYear) {
    case DateLayout::MonthDayYear: return m + QChar('/') + d + QChar('/') + y;
    case DateLayout::YearMonthDay: return y + QChar('/') + m + QChar('/') + d;
    case DateLayout::DayMonthYear: return d + QChar('/') + m + QChar('/') + y;
    case DateLayout::Republic: return y + QChar('.') + m + QChar('.') + d;
    }
    return QString();
}

// Any of the three separators is accepted in any layout; only the order of the parts depends on
// the environment. In the Republic layout "113.05.20" is read as 20 May 2024, since 113 + 1911 =
// 2024.
QDate textDate(const QString& text)
{
    static const QRegularExpression parts(QStringLiteral("^\\s*(\\d{1,4})[./-](\\d{1,2})[./-](\\d{1,4})\\s*$"));
    const auto m = parts.match(text);
    if (!m.hasMatch())
        return QDate();
    const int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    const DateLayout layout = g_env.fullYears ? g_env.dateLayout : DateLayout::MonthDayYear;
    int year = 0, month = 0, day = 0;
    switch (layout) {
    case DateLayout::MonthDayYear: month = a, day = b, year = c; break;
    case DateLayout::YearMonthDay: year = a, month = b, day = c; break;
    case DateLayout::DayMonthYear: day = a, month = b, year = c; break;
    case DateLayout::Republic: year = a + 1911, month = b, day = c; break;
    }
    // Two-digit years turn at 50: 24 becomes 2024, 50 becomes 1950 and 99 becomes 1999, while 100
    // and above stay as typed.
    if (!g_env.fullYears)
        year += year < 50 ? 2000 : (year < 100 ? 1900 : 0);
    // The pattern checks only the digits; parts that make no real day, such as 30 February, are
    // caught here because QDate is then invalid.
    return QDate(year, month, day);
}

}  // namespace tav::core
