#pragma once
// The hand-off of a print window to the report runner `xReport2`: output kind, report,
// first and last page (0 and 0: all pages) and, for an export, the export program's name.
// Until the runner is in place this stand-in records each call (and shows nothing), so
// that the print frame and the print windows can be driven and checked.

#include <QList>
#include <QString>

namespace tav::framework {

inline constexpr int RUN_PRINTER = 1;
inline constexpr int RUN_PREVIEW = 2;
inline constexpr int RUN_FILE = 3;
inline constexpr int RUN_EXPORT = 6;

struct ReportCall {
    int kind = 0;
    QString report;
    int firstPage = 0;
    int lastPage = 0;
    QString exportProgram;
    bool operator==(const ReportCall&) const = default;
};

void xReport2(int kind, const QString& report, int firstPage, int lastPage, const QString& exportProgram = QString());

// The calls recorded so far, oldest first, and their clearing (for tests).
const QList<ReportCall>& reportCalls();
void clearReportCalls();

}  // namespace tav::framework
