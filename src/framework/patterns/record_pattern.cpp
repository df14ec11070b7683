#include "framework/patterns/record_pattern.h"

#include "core/init.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fhelp.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/stdpage.h"
#include "framework/forms/field_binding.h"
#include "framework/grids/xbrowse.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/tag_key.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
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
    for (size_t i = 0; i < std::size(slots); ++i)
        *slots[i] = i < d.items.size() ? d.items[i].view : QString();
}

// The declared record's own key box, or nullptr.
const ControlDecl* ownKeyBox(const RecordDecl& d)
{
    for (const ControlDecl& c : d.controls)
        if (c.lookup.mainkey && (c.kind == ControlKind::fgetkey || c.kind == ControlKind::bgetkey))
            return &c;
    return nullptr;
}

void openHeader(store::DataSession& session, const RecordDecl& d)
{
    if (d.headerOrder.isEmpty()) {
        session.openView(d.header);
        return;
    }
    store::Cursor* c = session.openTable(d.header, QString(), store::Buffering::Row);
    const store::TableDef* table = store::findTable(d.header);
    const store::TagDef* tag = table ? store::findTag(*table, d.headerOrder) : nullptr;
    if (c && tag)
        c->setOrder(store::tagKey(*table, *tag));
}

}  // namespace

RecordWindow::RecordWindow(const RecordDecl& decl) : stdforms(decl.name), m_decl(decl)
{
    setWindowTitle(decl.caption);
    core::Init(2);
    openHeader(session(), decl);
    for (const ItemViewDecl& item : decl.items)
        session().openView(item.view);
    session().select(decl.header);

    m_toolbar = new cmdmenu(this);
    m_navigator = new fpointer(this, QStringLiteral("fpointer1"), m_toolbar->sharedSettings());
    fillSettings(settings(), decl);
    m_toolbar->pmainfield = decl.mainkey;
    m_navigator->pmainkey = decl.mainkey;

    m_body = new QVBoxLayout(this);
    m_body->addWidget(m_toolbar);
    m_controlGrid = new QGridLayout;
    m_layoutGrids.push_back(m_controlGrid);
    // The controls' pane is made before the pages, so that a name the window's controls
    // share with a page's grid buttons ("Scmdbtn2") finds the window's own control first.
    // It asks for all of its controls, so that the window opens wide enough for them where
    // its room allows (a plain scroll area asks for a few dozen characters at most).
    QScrollArea* controlPane = decl.scrollControls ? scrolling(new QWidget) : nullptr;
    if (controlPane)
        controlPane->setParent(this);
    if (!decl.pages.isEmpty()) {
        m_pages = new stdpage(this);
        m_pages->setPages(decl.pages);
        // Each page scrolls its content, so that a page of more boxes than the window's
        // height stays inside the main window.
        for (int n = 1; n <= decl.pages.size(); ++n) {
            QWidget* page = m_pages->page(n);
            auto* area = new QScrollArea(page);
            area->setObjectName(QStringLiteral("pagepane"));
            area->setFocusPolicy(Qt::NoFocus);   // a pane, no stop of Tab
            area->setWidgetResizable(true);
            area->setFrameShape(QFrame::NoFrame);
            area->viewport()->setAutoFillBackground(false);
            auto* content = new QWidget;
            content->setAutoFillBackground(false);
            auto* g = new QGridLayout(content);
            g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            area->setWidget(content);
            auto* pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(0, 0, 0, 0);
            pageLayout->addWidget(area);
            m_layoutGrids.push_back(g);
        }
    }
    m_controls = layOutControls(this, m_layoutGrids, decl.controls);
    if (controlPane) {
        controlPane->setObjectName(QStringLiteral("controlpane"));
        controlPane->setFocusPolicy(Qt::NoFocus);
        controlPane->widget()->setLayout(m_controlGrid);
        m_body->addWidget(controlPane, 1);
    } else {
        m_body->addLayout(m_controlGrid);
    }
    if (m_pages)
        m_body->addWidget(m_pages, 1);
    m_binding = new FieldBinding(this, decl.header, m_controls);
    m_toolbar->setBinding(m_binding);
    if (const ControlDecl* key = ownKeyBox(decl))
        pgetkey = key->name;
    if (decl.keyRequired)
        m_toolbar->beforeSave = [this] { return keyTyped(); };

    for (const ItemViewDecl& item : decl.items) {
        if (item.columns.empty())
            continue;
        const QString name = item.grid.isEmpty() ? QStringLiteral("xbrowse%1").arg(m_grids.size() + 1) : item.grid;
        auto* g = new xbrowse(this, name);
        g->pbrowselect = item.view;
        g->setColumns(item.columns);
        if (!item.browmark.isEmpty())
            g->pbrowmark = item.browmark;
        m_grids.push_back(g);
        if (QGridLayout* page = item.page > 0 ? pageGrid(item.page) : nullptr) {
            page->setAlignment(Qt::Alignment());   // the grid fills its page
            page->addWidget(g, 0, 0, 1, -1);
            page->setRowStretch(0, 1);
        } else {
            m_body->addWidget(g, decl.gridStretch);
        }
    }
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_navigator);
    if (decl.helpBar)
        foot->addWidget(m_helpBar = new fhelp(this));
    foot->addStretch();
    m_body->addLayout(foot);

    // The controls' pane and the pages share the height in proportion to what each asks
    // for: where the window has room for both, the header shows whole and never scrolls.
    if (controlPane && m_pages) {
        m_body->setStretchFactor(controlPane, controlPane->sizeHint().height());
        m_body->setStretchFactor(m_pages, m_pages->sizeHint().height());
    }

    if (store::Cursor* h = header())
        h->goTop();
    settings().requeryItems(session(), true);
    for (xbrowse* g : m_grids)
        g->refreshControl();   // before the window is shown, which is when the grids follow its refreshes
    refreshForm();
}

QGridLayout* RecordWindow::pageGrid(int page) const
{
    return page >= 0 && size_t(page) < m_layoutGrids.size() ? m_layoutGrids[size_t(page)] : nullptr;
}

bool RecordWindow::keyTyped()
{
    const ControlDecl* key = ownKeyBox(m_decl);
    const store::Cursor* h = header();
    if (pcondflag != COND_NEW || !key || !h || h->eof() || h->bof()
        || !h->value(m_decl.mainkey).toString().trimmed().isEmpty())
        return true;
    QString label = key->label;
    label.remove(QLatin1Char(' '));
    label.remove(QChar(0x3000));
    ui::msgbox(QStringLiteral("W") + label + QStringLiteral("沒有輸入"));
    focusController().moveFocusTo(m_controls->entryWidget(key->name));
    return false;
}

RecordSettings& RecordWindow::settings() const { return m_toolbar->settings(); }

xbrowse* RecordWindow::grid(int n) const { return n >= 0 && n < int(m_grids.size()) ? m_grids[size_t(n)] : nullptr; }

store::Cursor* RecordWindow::header() const { return const_cast<RecordWindow*>(this)->session().cursor(m_decl.header); }

}  // namespace tav::framework
