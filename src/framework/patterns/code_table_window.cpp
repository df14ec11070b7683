/*
 * Builds a window that edits one view as a whole. The constructor opens the view in the session
 * with table buffering, then gives the same view name to the toolbar and the grid, so both work on
 * the same buffered rows. After that the editing is left to those controls, and the refreshed
 * signal of the window keeps the grid in step.
 */
#include "framework/patterns/code_table_window.h"

#include "core/window_registry.h"
#include "framework/bars/cmdmenu2.h"
#include "framework/bars/fhelp.h"
#include "framework/grids/xbrowse.h"
#include "framework/patterns/declared_factory.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tav::framework {

// The base reads declaration.name before the move into m_decl; the body must use m_decl, as the
// parameter is emptied by then.
CodeTableWindow::CodeTableWindow(CodeTableDeclaration declaration, QWidget* parent)
    : stdforms(declaration.name, parent), m_decl(std::move(declaration))
{
    setWindowTitle(m_decl.caption);
    // The view of the whole table, buffered as a whole until the toolbar's save.
    if (!session().openView(m_decl.view, QString(), store::Buffering::Table))
        ui::msgbox(store::withCause(QStringLiteral("W") + m_decl.caption + QStringLiteral("資料無法讀取"), session().lastError()));

    // Reached after a failed open too: the message does not end the constructor, so the members
    // are set either way.
    cmdmenu1 = new cmdmenu2(this);
    cmdmenu1->ptablename = m_decl.view;
    cmdmenu1->pdelkey = m_decl.delkey;
    cmdmenu1->psharedkeys = m_decl.sharedKeys;
    for (QPushButton* b : {cmdmenu1->seabtn, cmdmenu1->prnbtn})
        hideForGood(b);

    xbrowse1 = new xbrowse(this);
    xbrowse1->pbrowselect = m_decl.view;
    xbrowse1->pbrowmark = m_decl.columnFlags;
    xbrowse1->setColumns(m_decl.columns);
    // A width of 0 or less, or a missing one, leaves that column at its default.
    for (std::size_t i = 0; i < m_decl.widths.size(); ++i)
        if (m_decl.widths[i] > 0)
            xbrowse1->Grid1->setColumnWidth(int(i), m_decl.widths[i]);
    Fhelp1 = new fhelp(this);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(cmdmenu1);
    lay->addWidget(xbrowse1, 1);
    lay->addWidget(Fhelp1);
    resize(m_decl.size);
    connect(this, &stdforms::refreshed, xbrowse1, &xbrowse::refreshControl);
    xbrowse1->refreshControl();
}

std::function<QWidget*(const core::WindowArgs&)> CodeTableWindow::factory(CodeTableDeclaration declaration)
{
    return declaredFactory<CodeTableWindow>(std::move(declaration));
}

}  // namespace tav::framework
