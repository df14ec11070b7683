#pragma once
// The hand-off of a print window to the report runner `xReport2` (core/xreport.h): output
// kind, report, first and last page (0 and 0: all pages) and, for an export, the export
// program's name. The window's data session holds the report cursor (its selected one);
// the window's variables reach the layouts, `nTotpage` -1 (a count by a file run) unless
// the window passes its own count.

#include "core/xreport.h"

#include <QString>
#include <QVariantMap>
#include <functional>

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

// A seam for tests: while an instance lives, each hand-off is shown to its observer just
// before the run, with the caller as handed over (its session's selected cursor holds the
// report's rows). The program itself keeps nothing of its hand-offs.
class HandoffObserver {
public:
    using Observer = std::function<void(const ReportCall& call, const core::ReportCaller& caller)>;
    explicit HandoffObserver(Observer observer);
    ~HandoffObserver();
    HandoffObserver(const HandoffObserver&) = delete;
    HandoffObserver& operator=(const HandoffObserver&) = delete;

private:
    Observer m_observer;
    HandoffObserver* m_outer;
    friend void xReport2(stdforms&, int, const QString&, int, int, const QString&, const QVariantMap&);
};

}  // namespace tav::framework
