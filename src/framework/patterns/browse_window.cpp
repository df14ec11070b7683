/*
 * Shows a cursor's rows in a grid that can be re-sorted by column and searched by typed text. A
 * change in the sort box runs changeSort, which orders the cursor, builds a text index where it
 * can and marks the column; leaving the search box runs quickSearch, which uses that index or else
 * goes through the rows. Both move the cursor first and then bring the grid's current cell into
 * line with it. The delegate and the header read the window's mark state as they paint, so a new
 * mark needs a repaint.
 */
#include "framework/patterns/browse_window.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "framework/base/pick_call.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/declared_factory.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/text/big5.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

const QColor kSortedCells(128, 255, 128);
const QColor kSortedHeader(236, 236, 255);
const QColor kOtherHeader(236, 233, 216);

// The cells of the sorted column in the mark colour, the other sortable columns white once
// the sort has changed; no current-row colouring.
class SortMarkDelegate : public QStyledItemDelegate {
public:
    explicit SortMarkDelegate(BrowseWindow* w, QObject* parent) : QStyledItemDelegate(parent), m_w(w) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Without these two states the base painting adds no selection colour or focus frame over
        // the mark colours.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (index.column() == m_w->markedColumn())
            option->backgroundBrush = kSortedCells;
        else if (m_w->sortChanged() && m_w->sortable(index.column()))
            option->backgroundBrush = QColor(Qt::white);
    }

private:
    BrowseWindow* m_w;
};

// The headers of the sortable columns in the sorted and the plain header colour.
class SortMarkHeader : public QHeaderView {
public:
    explicit SortMarkHeader(BrowseWindow* w) : QHeaderView(Qt::Horizontal), m_w(w) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        const bool marked = section == m_w->markedColumn();
        // Until the sort has changed once, an unmarked header keeps the style's own look, even
        // over a sortable column.
        if (!marked && !(m_w->sortChanged() && m_w->sortable(section))) {
            QHeaderView::paintSection(painter, rect, section);
            return;
        }
        painter->fillRect(rect, marked ? kSortedHeader : kOtherHeader);
        // drawRect outlines one pixel beyond the given size, so a 100 by 25 section is drawn as 99
        // by 24 to keep the line inside it.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->drawText(rect, Qt::AlignCenter, model()->headerData(section, Qt::Horizontal).toString());
    }

private:
    BrowseWindow* m_w;
};

// A row's value in a column as the sort and the search compare it: a date as its text.
QString keyText(const store::Cursor& c, const QString& field)
{
    const QVariant v = c.value(field);
    if (v.typeId() == QMetaType::QDate)
        return core::dateText(v.toDate());
    return v.toString();
}

// Near positioning in the index of the order just built: the first row whose value is not
// below `text`, found by halving; past the last row when there is none.
void nearSeek(store::Cursor& c, const BrowseIndex& index, const QString& text)
{
    // Rows before low are below the text, rows from high on are not. With keys A, C, E and text B:
    // mid 1 is C, so high becomes 1; mid 0 is A, so low becomes 1; the answer is row 1, C. This
    // holds because the index has the same Big5 order as the comparison.
    int low = 0;
    int high = int(index.ends.size());
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (text::big5Compare(index.key(mid), text) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    // The index counts held rows that are not shown as well, so step on to the next shown one; its
    // key is not below the text either.
    for (; low < c.heldCount(); ++low)
        if (c.heldShown(low)) {
            c.goToHeld(low);
            return;
        }
    // No match: stand past the last row. With no row to go to, goBottom fails and there is nothing
    // to skip.
    if (c.goBottom())
        c.skip(1);
}

}  // namespace

BrowseWindow::BrowseWindow(BrowseDeclaration declaration, const QVariantList& extra, QWidget* parent)
    : stdforms(declaration.name, parent), m_decl(std::move(declaration))
{
    setWindowTitle(m_decl.caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    pxytype = 5;   // centred
    pcondflag = COND_EDIT;
    // The session has to be shared before the alias is read below, since the browse cursor is the
    // one the caller left selected in its own session.
    if (stdforms* caller = callerOf(extra))
        shareSession(caller->session());
    pfuture1 = session().selectedAlias();

    Showgrid1 = new showgrid(this, QStringLiteral("Showgrid1"));
    Showgrid1->Grid1->setItemDelegate(new SortMarkDelegate(this, Showgrid1->Grid1));
    Showgrid1->Grid1->setHorizontalHeader(new SortMarkHeader(this));
    Showgrid1->Grid1->horizontalHeader()->setFixedHeight(25);
    // The key is stored before the window is released; with no hand-back variable declared,
    // choosing a row just closes the window.
    Showgrid1->setChooseHook([this](const QVariant& key) {
        if (!m_decl.handBack.isEmpty())
            core::globals().setText(m_decl.handBack, key.toString());
        release();
    });
    Showgrid1->setCancelHook([this] { release(); });

    SLABEL1 = new slabel(this, QStringLiteral("排序欄位"));
    SLABEL1->setObjectName(QStringLiteral("SLABEL1"));
    Combo1 = new combo(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    for (const BrowseSort& s : m_decl.sorts)
        Combo1->addItem(s.caption);
    GETKEY1 = new getkey(this, QStringLiteral("GETKEY1"));
    GETKEY1->Label1->setText(m_decl.searchLabel);
    GETKEY1->Text1->installEventFilter(this);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap(core::site().path(QStringLiteral("jpg/kvlook.gif"))));

    auto* bar = new QHBoxLayout;
    bar->addWidget(SLABEL1);
    bar->addWidget(Combo1, 1);
    bar->addWidget(GETKEY1, 2);
    bar->addWidget(Image2);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(bar);
    lay->addWidget(Showgrid1, 1);
    resize(m_decl.size);

    if (store::Cursor* c = rows()) {
        c->goTop();
        Showgrid1->setSource(c, m_decl.columns);
    }
    // A width of 0 or less leaves the column at the grid's own width.
    for (std::size_t i = 0; i < m_decl.widths.size(); ++i)
        if (m_decl.widths[i] > 0)
            Showgrid1->Grid1->setColumnWidth(int(i), m_decl.widths[i]);
    // Connected after the items are added, because the first addItem changes the combo's text and
    // would start a sort before the grid has its source.
    connect(Combo1, &QComboBox::currentTextChanged, this, &BrowseWindow::changeSort);
    // The first sort: the first choice (the sort box shows it), its column marked, the first
    // row current.
    changeSort();
    // Cleared after the first sort, so that changeSort did not count it as a change; later calls
    // set m_sortChanged.
    m_opening = false;
}

// The grid's cursor comes first; before setSource has run, the remembered alias finds it. The
// result can be null, and the callers check for that.
store::Cursor* BrowseWindow::rows() { return Showgrid1->model()->cursor() ? Showgrid1->model()->cursor() : session().cursor(pfuture1.toString()); }

bool BrowseWindow::sortable(int column) const
{
    for (const BrowseSort& s : m_decl.sorts)
        if (s.column == column)
            return true;
    return false;
}

// The sort box is editable, so its text may match no caption; the result is then null.
const BrowseSort* BrowseWindow::choice() const
{
    for (const BrowseSort& s : m_decl.sorts)
        if (s.caption == Combo1->currentText())
            return &s;
    return nullptr;
}

// Runs at each edit of the sort box's text. Text that names no choice removes the mark but leaves
// the cursor's order, m_lastSorted and the index as they were, so a search still works on the last
// order. The focus then stays where it is, which lets the user go on typing.
void BrowseWindow::changeSort()
{
    m_sortChanged = !m_opening;
    m_marked = -1;
    store::Cursor* c = rows();
    if (!c)
        return;
    session().select(pfuture1.toString());
    if (const BrowseSort* s = choice(); s && s->column >= 0 && s->column < int(m_decl.columns.size())) {
        const QString field = m_decl.columns[std::size_t(s->column)].field;
        const int f = c->fieldIndex(field);
        if (f >= 0) {
            store::KeyPart part;
            part.field = field.toLower();
            // Char fields sort by Big5 order, the same comparison the search uses. Fields of other
            // types get -1 below, which clears the index.
            part.big5 = c->fields()[std::size_t(f)].type == store::FieldType::Char;
            c->setOrder({part});
            // Must follow setOrder, because the index copies the rows in the order they are held.
            indexKeys(*c, part.big5 ? f : -1);
            m_marked = s->column;
            m_lastSorted = s->column;
        }
    }
    c->goTop();
    Showgrid1->model()->reload();
    showCurrent();
    if (m_marked >= 0)
        focusColumn(m_marked);
}

// Joins the sort texts of the held rows and notes where each ends. Values AB, empty and C give the
// text ABC and the ends 2, 2, 3; key(1) is then empty and key(2) runs from 2 to 3, which is C.
void BrowseWindow::indexKeys(const store::Cursor& c, int field)
{
    m_index = BrowseIndex();
    // With rows still to be read the index would cover just a part of them and a search could miss
    // its row.
    if (field < 0 || c.moreToRead())
        return;   // searched by a pass over the rows instead
    m_index.ends.reserve(std::size_t(c.heldCount()));
    for (int i = 0; i < c.heldCount(); ++i) {
        m_index.text += c.heldValue(i, field).toString();
        m_index.ends.push_back(int(m_index.text.size()));
    }
    // Stamps the index with the cursor's layout; quickSearch drops to the row pass once the two
    // differ.
    m_index.layout = c.layout();
}

void BrowseWindow::quickSearch()
{
    store::Cursor* c = rows();
    if (!c)
        return;
    const QString text = GETKEY1->Text1->text().trimmed();
    // Done before the test for empty text, so clearing the search box and leaving it returns to
    // the first row.
    c->goTop();
    if (text.isEmpty()) {
        showCurrent();
        return;
    }
    session().select(pfuture1.toString());
    const BrowseSort* s = choice();
    // The column of the order the last choice built (the key's when none did); near
    // positioning: the first row whose value is not below the text.
    const int column = m_marked >= 0 ? m_marked : m_lastSorted;
    const QString field = m_decl.columns[std::size_t(column)].field;
    if (m_index.layout == c->layout() && !m_index.ends.empty())
        nearSeek(*c, m_index, text);
    else
        c->locate([&](const store::Cursor& row) { return text::big5Compare(keyText(row, field), text) >= 0; });
    showCurrent();
    if (s)
        focusColumn(s->column);
}

// Moves the grid's current cell to the cursor's row and keeps the column, or takes column 0 when
// there was no current cell. With no current row the grid's current cell is cleared.
void BrowseWindow::showCurrent()
{
    const int row = Showgrid1->model()->currentRow();
    QTableView* grid = Showgrid1->Grid1;
    const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    grid->setCurrentIndex(row >= 0 ? Showgrid1->model()->index(row, column) : QModelIndex());
    // The mark colours come from the window's members, not from the model, so the views are told
    // to repaint cells and headers.
    grid->viewport()->update();
    grid->horizontalHeader()->viewport()->update();
}

// The grid takes the focus even when there is no current row to select.
void BrowseWindow::focusColumn(int column)
{
    QTableView* grid = Showgrid1->Grid1;
    const int row = Showgrid1->model()->currentRow();
    if (row >= 0)
        grid->setCurrentIndex(Showgrid1->model()->index(row, column));
    grid->setFocus();
}

bool BrowseWindow::eventFilter(QObject* watched, QEvent* e)
{
    // Losing focus by Tab, by a click or by switching windows counts alike. There is no test for
    // changed text, so leaving the box again repeats the search and moves the row back to the
    // match. The event is then passed on, not consumed.
    if (watched == GETKEY1->Text1 && e->type() == QEvent::FocusOut)
        quickSearch();
    return stdforms::eventFilter(watched, e);
}

std::function<QWidget*(const core::WindowArgs&)> BrowseWindow::factory(BrowseDeclaration declaration)
{
    return declaredFactory<BrowseWindow>(std::move(declaration));
}

}  // namespace tav::framework
