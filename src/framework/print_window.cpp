/*
 * Lays out criteria boxes above a print bar and turns the bar's run request into a report. Each
 * run creates a PrintRun, lets prepareRun fill it and the variables, and hands the result to
 * xReport2. The PrintRun then cleans up as it goes out of scope, also when prepareRun refuses.
 */
#include "framework/print_window.h"

#include "core/tempfile.h"
#include "core/work_table.h"
#include "framework/prtseter.h"
#include "framework/report_handoff.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace tav::framework {

// Notes the alias selected at this moment, so it must be created before anything selects another.
PrintRun::PrintRun(store::DataSession& session) : m_session(session), m_selected(session.selectedAlias()) {}

PrintRun::~PrintRun()
{
    // Cursors close before the tables are dropped, because workTable lists each table it makes in
    // both lists.
    for (const QString& alias : m_aliases)
        m_session.close(alias);
    for (const QString& table : m_workTables)
        core::dropWorkTable(table);
    if (!m_selected.isEmpty())
        m_session.select(m_selected);
}

void PrintRun::closeLater(const QString& alias) { m_aliases << alias; }

QString PrintRun::workTable(const QStringList& fields)
{
    const QString file = core::tempfile(QStringLiteral("F"));
    // On failure the user has been told and nothing is registered for clean-up; the empty name
    // returned is the caller's sign to stop.
    if (!core::createdbf(m_session, file, fields)) {
        ui::msgbox(QStringLiteral("W") + store::failureCause(core::lastWorkTableError()));
        return {};
    }
    const QString table = core::workTableName(file);
    m_workTables << table;
    m_aliases << table;
    return table;
}

PrintWindow::PrintWindow(PrintDeclaration declaration, QWidget* parent)
    : stdforms(declaration.name, parent), m_decl(std::move(declaration))
{
    setWindowTitle(m_decl.caption);
    pcondflag = COND_EDIT;   // the criteria boxes take input
    auto* grid = new QGridLayout;
    m_criteria = layOutControls(this, grid, m_decl.criteria);
    m_bar = new prtseter(this, m_decl.barName);
    m_bar->setRunHook([this](int kind, int firstPage, int lastPage, const QString& exportProgram) {
        run(kind, firstPage, lastPage, exportProgram);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(m_bar);
    resize(m_decl.size);
}

void PrintWindow::run(int kind, int firstPage, int lastPage, const QString& exportProgram)
{
    // Lives until xReport2 returns, so the report's cursors and work tables stay there while it
    // runs.
    PrintRun scope(session());
    QVariantMap variables;
    if (!prepareRun(scope, variables))
        return;
    if (store::Cursor* rows = session().selected())
        rows->goTop();
    xReport2(*this, kind, m_decl.report, firstPage, lastPage, exportProgram, variables);
}

}  // namespace tav::framework
