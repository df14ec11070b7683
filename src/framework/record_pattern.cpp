/*
 * Assembles a record window from its declaration: data first, then toolbar, navigator, controls
 * and grids, and last the first fill. Toolbar and navigator work on one shared settings object,
 * which fillSettings loads with the header and item view names. The binding ties the controls to
 * the header, while each grid is given the name of its item view.
 */
#include "framework/record_pattern.h"

#include "core/init.h"
#include "framework/cmdmenu.h"
#include "framework/field_binding.h"
#include "framework/fpointer.h"
#include "framework/xbrowse.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/tag_key.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

void fillSettings(RecordSettings& s, const RecordDecl& d)
{
    s.ptablename = d.header;
    s.pviewdbf = d.viewdbf;
    s.potom = !d.items.empty();
    QString* slots[] = {&s.pitemtable,  &s.pitemtable2, &s.pitemtable3, &s.pitemtable4, &s.pitemtable5,
                        &s.pitemtable6, &s.pitemtable7, &s.pitemtable8, &s.pitemtable9, &s.pitemtablea};
    // Writes all ten slots, so unused ones become empty: with two items, pitemtable and
    // pitemtable2 get names and the other eight are cleared.
    for (size_t i = 0; i < std::size(slots); ++i)
        *slots[i] = i < d.items.size() ? d.items[i].view : QString();
}

}  // namespace

RecordWindow::RecordWindow(const RecordDecl& decl) : stdforms(decl.name), m_decl(decl)
{
    setWindowTitle(decl.caption);
    core::Init(2);
    // A view of this name wins; the table lookup is tried only when there is none.
    if (store::findView(decl.header)) {
        session().openView(decl.header);
    } else if (const store::TableDef* table = store::findTable(decl.header)) {
        // A table edited itself, one row buffered at a time, in the order of its tag.
        if (store::Cursor* c = session().openTable(*table, decl.header, store::Buffering::Row))
            if (const store::TagDef* tag = store::findTag(*table, decl.headerTag))
                c->setOrder(store::tagKey(*table, *tag));
    }
    for (const ItemViewDecl& item : decl.items)
        session().openView(item.view);
    // Comes after the item views are opened, so that the header ends up as the selected alias.
    session().select(decl.header);

    m_toolbar = new cmdmenu(this);
    // Takes the toolbar's settings, so the toolbar must be built first.
    m_navigator = new fpointer(this, QStringLiteral("fpointer1"), m_toolbar->sharedSettings());
    fillSettings(settings(), decl);
    m_toolbar->pmainfield = decl.mainkey;
    m_navigator->pmainkey = decl.mainkey;

    m_body = new QVBoxLayout(this);
    m_body->addWidget(m_toolbar);
    m_controlGrid = new QGridLayout;
    m_body->addLayout(m_controlGrid);
    m_controls = layOutControls(this, m_controlGrid, decl.controls);
    m_binding = new FieldBinding(this, decl.header, m_controls);
    m_toolbar->setBinding(m_binding);

    for (const ItemViewDecl& item : decl.items) {
        // Without columns an item gets no grid, though its view is already open and listed in the
        // settings.
        if (item.columns.empty())
            continue;
        // Counts grids built, not items: if the first item has no columns and the second has no
        // grid name, the second becomes xbrowse1.
        const QString name = item.grid.isEmpty() ? QStringLiteral("xbrowse%1").arg(m_grids.size() + 1) : item.grid;
        auto* g = new xbrowse(this, name);
        g->pbrowselect = item.view;
        g->setColumns(item.columns);
        if (!item.browmark.isEmpty())
            g->pbrowmark = item.browmark;
        m_grids.push_back(g);
        m_body->addWidget(g, decl.gridStretch);
    }
    m_body->addWidget(m_navigator);

    // The header is placed on its first row, then the items are requeried, and only then do the
    // grids and the form refresh, so they show the new rows.
    if (store::Cursor* h = header())
        h->goTop();
    settings().requeryItems(session(), true);
    for (xbrowse* g : m_grids)
        g->refreshControl();   // before the window is shown, which is when the grids follow its refreshes
    refreshForm();
}

RecordSettings& RecordWindow::settings() const { return m_toolbar->settings(); }

// Numbers the built grids from 0, skipping items without columns; a number out of range gives
// null.
xbrowse* RecordWindow::grid(int n) const { return n >= 0 && n < int(m_grids.size()) ? m_grids[size_t(n)] : nullptr; }

// Looked up by alias on each call rather than kept, and callers must test for null.
store::Cursor* RecordWindow::header() const { return const_cast<RecordWindow*>(this)->session().cursor(m_decl.header); }

}  // namespace tav::framework
