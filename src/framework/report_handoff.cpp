/*
 * Logs each report request, then passes it to the core runner with the window's data session and
 * variables. Logging comes first, so the entry is there even if the run fails.
 */
#include "framework/report_handoff.h"

#include "framework/stdforms.h"

namespace tav::framework {

namespace {

QList<ReportCall>& calls()
{
    static QList<ReportCall> list;
    return list;
}

}  // namespace

void xReport2(stdforms& window, int kind, const QString& report, int firstPage, int lastPage,
              const QString& exportProgram, const QVariantMap& variables)
{
    calls().append(ReportCall{kind, report, firstPage, lastPage, exportProgram});
    core::ReportCaller caller{&window.session(), variables};
    // Inserted only when no total is found, so a count passed by the window is kept.
    if (!caller.totalPages(nullptr))
        caller.variables.insert(QStringLiteral("nTotpage"), -1.0);
    core::xReport2(caller, kind, report, firstPage, lastPage, exportProgram);
}

const QList<ReportCall>& reportCalls() { return calls(); }

void clearReportCalls() { calls().clear(); }

}  // namespace tav::framework
