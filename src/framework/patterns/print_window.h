#pragma once
// The print window pattern: a window of criteria boxes (a control table, laid out unbound)
// above the print frame `prtseter1`. Each run of the frame gathers the report's rows from
// the criteria into cursors or work tables of the window's session (the window's own rule,
// prepareRun()), selects the report cursor, and hands the report to xReport2 with the
// frame's kind and pages; whatever the run opened is closed and dropped however it ends, and
// the cursor selected before is selected again.

#include "framework/base/stdforms.h"
#include "framework/forms/control_table.h"

#include <QSize>
#include <QStringList>
#include <QVariantMap>

namespace tav::framework {

class prtseter;

struct PrintDeclaration {
    QString name;                               // the window's name: its export program is "ex_" + name
    QString caption;
    QString report;                             // the layout
    QString barName = QStringLiteral("prtseter1");
    ControlTable criteria;
    QSize size{520, 240};
};

// What one run opened, closed and dropped when the run ends; the alias selected before the
// run is selected again.
class PrintRun {
public:
    explicit PrintRun(store::DataSession& session);
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    store::DataSession& session() { return m_session; }
    // Closes `alias` when the run ends.
    void closeLater(const QString& alias);
    // The report's rows: a query of the session under `alias`, closed when the run ends; a
    // long result is read from a file as the pages need it, so that a long list prints in
    // the memory of a short one. Null (the session's lastError()) when it cannot be read.
    store::Cursor* query(const QString& sql, const QVariantList& params, const QString& alias,
                         const std::vector<store::FieldDef>& fields = {});
    // Makes a work table (core/work_table.h) of `fields` for this run: its alias, or empty
    // after the message.
    QString workTable(const QStringList& fields);

private:
    store::DataSession& m_session;
    QString m_selected;
    QStringList m_aliases;
    QStringList m_workTables;
};

class PrintWindow : public stdforms {
    Q_OBJECT
public:
    explicit PrintWindow(PrintDeclaration declaration, QWidget* parent = nullptr);

    const PrintDeclaration& declared() const { return m_decl; }
    prtseter* printBar() const { return m_bar; }
    ControlSet* criteria() const { return m_criteria; }

    // The frame's run: the window's rows, then the hand-off. Nothing is printed when the
    // window's rule refuses. A window that prints one run per row of its list replaces it.
    virtual void run(int kind, int firstPage, int lastPage, const QString& exportProgram);

protected:
    // The window's own rule: puts the report's rows into the run's cursors from the criteria,
    // selects the report cursor and sets the report's variables. False (after its message)
    // prints nothing.
    virtual bool prepareRun(PrintRun& run, QVariantMap& variables) = 0;
    // The layout of the runs from now on (a window whose criteria choose among layouts).
    void setReport(const QString& report) { m_decl.report = report; }

private:
    PrintDeclaration m_decl;
    ControlSet* m_criteria;
    prtseter* m_bar;
};

}  // namespace tav::framework
