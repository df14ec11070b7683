#include "framework/report_handoff.h"

namespace tav::framework {

namespace {

QList<ReportCall>& calls()
{
    static QList<ReportCall> list;
    return list;
}

}  // namespace

void xReport2(int kind, const QString& report, int firstPage, int lastPage, const QString& exportProgram)
{
    calls().append(ReportCall{kind, report, firstPage, lastPage, exportProgram});
}

const QList<ReportCall>& reportCalls() { return calls(); }

void clearReportCalls() { calls().clear(); }

}  // namespace tav::framework
