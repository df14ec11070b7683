#pragma once
// The runtime's initialisation: the environment in which every window runs, set up at the
// start (mode 1, or the reduced mode 3), given again to each window with a private data
// environment (mode 2) and torn down after the event loop (mode 0).

#include <QDate>
#include <QString>

namespace tav::core {

// Date layout of parameter 31.
enum class DateLayout {
    MonthDayYear,   // "1": mm/dd/yyyy
    YearMonthDay,   // "2": yyyy/mm/dd
    DayMonthYear,   // "3": dd/mm/yyyy
    Republic,       // any other value: year of the Republic of China, yyy.mm.dd
};

// The environment settings of the run. Before mode 1 and after mode 0 they are the
// platform's defaults.
struct Environment {
    bool active = false;          // set up by mode 1 or 2
    bool statusBar = true;        // shown; mode 1 shows it only when parameter 38 is "1"
    bool fullYears = false;       // four-digit (or Republic) years
    DateLayout dateLayout = DateLayout::MonthDayYear;
    QString helpSource;           // the help table, empty when none
};

const Environment& environment();

enum class InitResult {
    Ready,    // the start goes on
    Ended,    // the service console ran instead: the program ends now
    Failed,   // the settings could not be read (the user was told): the program ends
};

// mode 1: the start; mode 2: a window's private data environment; mode 0: the end;
// mode 3: a reduced start that no part of the system calls (mode 1 without the audit log,
// and without the defaults of `_xbkdisk`, `_xbkdir` and `_xlog_head` and the fillings of
// `_xprgver` and `_xlog_head`). Any other mode does nothing.
InitResult Init(int mode);

// A date as the environment shows it (empty text for the empty date).
QString dateText(const QDate& date);
// A date text read in the environment's layout; the empty date when it is no date.
QDate textDate(const QString& text);

}  // namespace tav::core
