#include "framework/patterns/print_window.h"

#include "core/tempfile.h"
#include "core/work_table.h"
#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

// The frame's running picture shows while a run lasts and widens the bar, and the window
// with it (a window of its own grows to what its layout asks for). The place the window had
// while no run was on is kept; once the picture is hidden again the window is put back
// there, as large as it was, so that no button has moved under the mouse.
class KeepPlace : public QObject {
public:
    KeepPlace(QWidget* window, QWidget* picture) : QObject(window), m_window(window), m_picture(picture)
    {
        window->installEventFilter(this);
        picture->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (watched == m_window && (t == QEvent::Move || t == QEvent::Resize) && !m_picture->isVisibleTo(m_window))
            m_placed = m_window->geometry();
        if (watched == m_picture && t == QEvent::HideToParent && m_placed.isValid() && m_window->geometry() != m_placed) {
            // The bar without the picture (its layout has let go of it by now): the window may
            // be as small again.
            m_picture->parentWidget()->updateGeometry();
            if (QLayout* l = m_window->layout())
                l->activate();
            m_window->setGeometry(m_placed);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    QWidget* m_picture;
    QRect m_placed;
};

}  // namespace

PrintRun::PrintRun(store::DataSession& session) : m_session(session), m_selected(session.selectedAlias()) {}

PrintRun::~PrintRun()
{
    for (const QString& alias : m_aliases)
        m_session.close(alias);
    for (const QString& table : m_workTables)
        core::dropWorkTable(table);
    if (!m_selected.isEmpty())
        m_session.select(m_selected);
}

void PrintRun::closeLater(const QString& alias) { m_aliases << alias; }

store::Cursor* PrintRun::query(const QString& sql, const QVariantList& params, const QString& alias,
                               const std::vector<store::FieldDef>& fields)
{
    store::Cursor* rows = m_session.query(sql, params, alias, fields, store::QueryRows::SpilledWhenLong);
    if (rows)
        closeLater(alias);
    return rows;
}

QString PrintRun::workTable(const QStringList& fields)
{
    const QString file = core::tempfile(QStringLiteral("F"));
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
    new KeepPlace(this, m_bar->runboy);
    resize(m_decl.size);
}

void PrintWindow::run(int kind, int firstPage, int lastPage, const QString& exportProgram)
{
    PrintRun scope(session());
    QVariantMap variables;
    if (!prepareRun(scope, variables))
        return;
    if (store::Cursor* rows = session().selected())
        rows->goTop();
    xReport2(*this, kind, m_decl.report, firstPage, lastPage, exportProgram, variables);
}

}  // namespace tav::framework
