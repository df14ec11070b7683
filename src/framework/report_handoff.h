#pragma once
// The hand-off of a print window to the report runner `xReport2` (core/xreport.h): output
// kind, report, first and last page (0 and 0: all pages) and, for an export, the export
// program's name. The window's data session holds the report cursor (its selected one);
// the window's variables reach the layouts, `nTotpage` -1 (a count by a file run) unless
// the window passes its own count. Each hand-off is also kept in a log that tests of the
// print frame and the print windows read.

#include "core/xreport.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace tav::framework {

class stdforms;

using core::RUN_EXPORT;
using core::RUN_FILE;
using core::RUN_PREVIEW;
using core::RUN_PRINTER;

struct ReportCall {
    int kind = 0;
    QString report;
    int firstPage = 0;
    int lastPage = 0;
    QString exportProgram;
    bool operator==(const ReportCall&) const = default;
};

void xReport2(stdforms& window, int kind, const QString& report, int firstPage, int lastPage,
              const QString& exportProgram = QString(), const QVariantMap& variables = {});

// The hand-offs so far, oldest first, and their clearing (for tests).
const QList<ReportCall>& reportCalls();
void clearReportCalls();

}  // namespace tav::framework
