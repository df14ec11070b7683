/*
 * Hands a print window's session and variables to the report runner, after showing the call to the
 * innermost live observer.
 */
#include "framework/base/report_handoff.h"

#include "framework/base/stdforms.h"

namespace tav::framework {

namespace {
HandoffObserver* g_observer = nullptr;
}

HandoffObserver::HandoffObserver(Observer observer) : m_observer(std::move(observer)), m_outer(g_observer)
{
    g_observer = this;
}

// Observers form a stack through `m_outer`, so they must be destroyed in reverse order of
// creation; otherwise `g_observer` could point to a dead one.
HandoffObserver::~HandoffObserver() { g_observer = m_outer; }

void xReport2(stdforms& window, int kind, const QString& report, int firstPage, int lastPage,
              const QString& exportProgram, const QVariantMap& variables)
{
    core::ReportCaller caller{&window.session(), variables};
    if (!caller.totalPages(nullptr))
        caller.variables.insert(QStringLiteral("nTotpage"), -1.0);
    if (g_observer && g_observer->m_observer)
        g_observer->m_observer(ReportCall{kind, report, firstPage, lastPage, exportProgram}, caller);
    core::xReport2(caller, kind, report, firstPage, lastPage, exportProgram);
}

}  // namespace tav::framework
