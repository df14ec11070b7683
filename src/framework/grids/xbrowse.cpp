#include "framework/grids/xbrowse.h"

#include "core/param_catalogue.h"
#include "framework/base/focus_controller.h"
#include "framework/base/key_map.h"
#include "framework/base/stdforms.h"
#include "framework/base/tab_order.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/rules/input_mask.h"
#include "framework/rules/item_lines.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QValidator>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

// The cell controls: the column's own control or a plain text box, each with the key map.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(xbrowse* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    std::function<xbrowse::EditorFactory(int)> editorOf;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QWidget* editor = nullptr;
        if (const auto make = editorOf(index.column()))
            editor = make(parent);
        // A key box in a cell checks its code once, as the cell's value is written (below),
        // not again as the closing editor gives up the focus.
        if (qobject_cast<bgetkey*>(editor))
            focusController().setLeaveCheck(editor, {});
        if (!editor) {
            editor = new QLineEdit(parent);
            installKeyMap(editor, EnterKey::Own);
        }
        // The column's mask, as a box applies its own.
        const auto* grid = qobject_cast<const GridModel*>(index.model());
        if (auto* e = qobject_cast<QLineEdit*>(editor); e && grid && !grid->mask(index.column()).isEmpty())
            applyInputMask(e, grid->mask(index.column()), grid->numberColumn(index.column()));
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(editor))
            e->setText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // A code its key box refuses (the box said why) is never written: the cell keeps its value.
        if (auto* key = qobject_cast<bgetkey*>(editor); key && !key->keyBox().check())
            return;
        if (auto* e = qobject_cast<QLineEdit*>(editor))
            model->setData(index, e->text(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
        // A value the row refuses is said, never dropped without a word.
        auto* grid = qobject_cast<GridModel*>(model);
        if (grid && !grid->lastError().isEmpty())
            lineRefused(grid->lastError());
    }

    // Keys of a cell being edited: Enter commits and moves on as Tab does; Up and Down commit
    // and go to the same column of the row above or below (Down on the last row: a new row).
    // A list's own arrows are its popup's, opened by Alt+Down.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress && !qobject_cast<QPlainTextEdit*>(editor)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                return QStyledItemDelegate::eventFilter(object, &tab);
            }
            if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
                if (acceptable(editor))
                    Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, NoHint);
                m_grid->Grid1->stepRow(key->key() == Qt::Key_Down ? 1 : -1);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Whether the editor's text is one its validator takes, after the validator's fixup (as
    // Tab commits it).
    static bool acceptable(QWidget* editor)
    {
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e || e->hasAcceptableInput())
            return true;
        if (const QValidator* v = e->validator()) {
            QString text = e->text();
            v->fixup(text);
            e->setText(text);
        }
        return e->hasAcceptableInput();
    }

    xbrowse* m_grid;
};

}  // namespace

void lineRefused(const QString& why) { ui::msgbox(QStringLiteral("W") + store::failureCause(why)); }

ItemGridView::ItemGridView(QWidget* parent) : QTableView(parent) {}

bool ItemGridView::atEdge(bool forward) const
{
    if (!model() || model()->rowCount() == 0)
        return true;
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return true;
    return forward ? at.row() == model()->rowCount() - 1 && at.column() == model()->columnCount() - 1
                   : at.row() == 0 && at.column() == 0;
}

void ItemGridView::keyPressEvent(QKeyEvent* e)
{
    // Tab goes cell to cell; from the last cell (Backtab: the first) on to the window's
    // next (previous) control.
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (tab && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool forward = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
        if (atEdge(forward)) {
            Q_EMIT leaving(forward);
            e->accept();
            return;
        }
    }
    // Enter moves on as Tab does.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        QKeyEvent tabKey(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        keyPressEvent(&tabKey);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && model()
        && currentIndex().row() == model()->rowCount() - 1) {
        Q_EMIT downOnLastRow();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void ItemGridView::stepRow(int delta)
{
    const QModelIndex at = currentIndex();
    if (!model() || !at.isValid())
        return;
    if (delta > 0 && at.row() == model()->rowCount() - 1) {
        Q_EMIT downOnLastRow();
        return;
    }
    if (at.row() + delta >= 0 && at.row() + delta < model()->rowCount())
        setCurrentIndex(model()->index(at.row() + delta, at.column()));
}

void ItemGridView::focusInEvent(QFocusEvent* e)
{
    // The return from a cell's own text box, a box or another window is no entry.
    if (!m_closing && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        Q_EMIT entering();
    QTableView::focusInEvent(e);
}

void ItemGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the text box of the last cell (Backtab: the first) leaves the grid.
    const bool next = hint == QAbstractItemDelegate::EditNextItem, previous = hint == QAbstractItemDelegate::EditPreviousItem;
    const bool leave = (next || previous) && atEdge(next);
    m_closing = true;
    QTableView::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    m_closing = false;
    if (leave)
        Q_EMIT leaving(next);
}

xbrowse::xbrowse(QWidget* parent, const QString& name) : QFrame(parent), m_model(new GridModel(this))
{
    setObjectName(name);
    Grid1 = new ItemGridView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setModel(m_model);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                           | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    Grid1->verticalHeader()->setDefaultSectionSize(22);
    Grid1->verticalHeader()->setFixedWidth(12);   // the current-row marker, no numbers
    auto* delegate = new CellDelegate(this);
    delegate->editorOf = [this](int column) { return editorOf(column); };
    Grid1->setItemDelegate(delegate);
    // The grid's current cell stands for its text box: the key map works there too.
    installKeyMap(Grid1, EnterKey::Own);
    setFocusProxy(Grid1);

    const struct {
        scmdbtn** button;
        const char* name;
        const char* tip;
        const char* picture;
    } buttons[] = {{&Scmdbtn1, "Scmdbtn1", "插入一行", "kvinst.bmp"},
                   {&Scmdbtn2, "Scmdbtn2", "刪除一行", "kvcutter.bmp"},
                   {&Scmdbtn3, "Scmdbtn3", "覆製一行", "kvcopy.bmp"}};
    auto* side = new QVBoxLayout;
    for (const auto& b : buttons) {
        auto* btn = new scmdbtn(this);
        dressBarButton(btn, {b.name, "", "", b.tip, b.picture, 0}, false);
        btn->setFocusPolicy(Qt::ClickFocus);   // the mouse's: Tab goes from the grid to the next box
        focusController().join(btn, EntryRule::Editing);
        side->addWidget(btn);
        *b.button = btn;
    }
    side->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Grid1, 1);
    lay->addLayout(side);

    connect(Scmdbtn1, &QPushButton::clicked, this, &xbrowse::insertLine);
    connect(Scmdbtn2, &QPushButton::clicked, this, &xbrowse::deleteLine);
    connect(Scmdbtn3, &QPushButton::clicked, this, &xbrowse::copyLine);
    connect(Grid1, &ItemGridView::entering, this, &xbrowse::prepareEntry);
    connect(Grid1, &ItemGridView::downOnLastRow, this, &xbrowse::appendLine);
    connect(Grid1, &ItemGridView::leaving, this, &xbrowse::leaveGrid);
    connect(Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) { onCurrentChanged(now); });

    setColumns({GridColumn{}, GridColumn{}});
    followRefresh(this, this);
}

void xbrowse::setColumns(std::vector<GridColumn> columns)
{
    m_model->setColumns(std::move(columns));
    m_editors.resize(m_model->columns().size());
}

void xbrowse::setColumnEditor(int column, EditorFactory make)
{
    if (column >= 0 && column < int(m_editors.size()))
        m_editors[size_t(column)] = std::move(make);
}

xbrowse::EditorFactory xbrowse::editorOf(int column) const
{
    return column >= 0 && column < int(m_editors.size()) ? m_editors[size_t(column)] : EditorFactory();
}

store::Cursor* xbrowse::itemCursor() const { return sessionOf(this).cursor(pbrowselect); }

bool xbrowse::editable() const
{
    const stdforms* form = stdforms::of(this);
    return form && (form->pcondflag == COND_NEW || form->pcondflag == COND_EDIT);
}

void xbrowse::refreshControl()
{
    store::Cursor* c = itemCursor();
    const QModelIndex was = Grid1->currentIndex();
    const int wasRow = was.row(), wasColumn = was.column();
    const int across = Grid1->horizontalScrollBar()->value(), down = Grid1->verticalScrollBar()->value();
    m_moving = true;
    // A state that no longer lets the cells be changed takes effect at once, also on a grid
    // that holds the focus (a new entry prepares them again).
    if (!editable())
        m_model->setEditable(false);
    if (m_model->cursor() != c)
        m_model->setCursor(c);
    else
        m_model->reload();
    const int row = m_model->currentRow();
    const int column = std::clamp(pactivecol - 1, 0, std::max(m_model->columnCount() - 1, 0));
    if (row >= 0)
        Grid1->setCurrentIndex(m_model->index(row, column));
    // The same cell still current: the grid stays where it was, so that a cell shown only in
    // part is not scrolled into view under the mouse (the next click would land elsewhere).
    if (row == wasRow && column == wasColumn) {
        Grid1->horizontalScrollBar()->setValue(across);
        Grid1->verticalScrollBar()->setValue(down);
    }
    m_moving = false;
}

void xbrowse::prepareEntry()
{
    store::DataSession& session = sessionOf(this);
    store::Cursor* c = itemCursor();
    if (m_model->cursor() != c)
        m_model->setCursor(c);
    const bool edit = editable();
    if (edit && c) {
        session.select(pbrowselect);
        if (!c->goTop() && !c->append())
            lineRefused(c->lastError());
        for (int n = 0; n < m_model->columnCount(); ++n)
            m_model->setColumnReadOnly(n, pbrowmark.mid(n, 1) == QLatin1String("0"));
    }
    m_model->setEditable(edit);
    m_model->reload();
    setCurrentCell(pactiverow - 1, pactivecol - 1);
}

void xbrowse::setCurrentCell(int row, int column)
{
    const int rows = m_model->rowCount(), cols = m_model->columnCount();
    if (rows == 0 || cols == 0)
        return;
    Grid1->setCurrentIndex(m_model->index(std::clamp(row, 0, rows - 1), std::clamp(column, 0, cols - 1)));
}

void xbrowse::onCurrentChanged(const QModelIndex& now)
{
    if (!now.isValid())
        return;
    pactivecol = now.column() + 1;
    pactiverow = now.row() + 1;
    if (!m_moving)
        m_model->moveTo(now.row());
    if (store::Cursor* c = m_model->cursor())
        pnowrecno = int(c->rid());
}

void xbrowse::focusFirstColumn()
{
    Grid1->setFocus(Qt::OtherFocusReason);
    pactivecol = 1;
}

void xbrowse::insertLine()
{
    changeLine(false, true, [this](store::Cursor& c, QString* why) { return insertBlankAfter(c, currentPosition(c), why); });
}

void xbrowse::deleteLine()
{
    changeLine(true, true, [this](store::Cursor& c, QString* why) {
        return deleteRowAt(c, currentPosition(c), core::markIs(core::param::mark26_renumber, "0"), why);
    });
}

void xbrowse::copyLine()
{
    changeLine(false, false, [this](store::Cursor& c, QString* why) { return m_copy ? m_copy(c, why) : copyCurrentRow(c, why); });
}

void xbrowse::changeLine(bool needsRow, bool wholeWindow, const std::function<bool(store::Cursor&, QString*)>& change)
{
    store::Cursor* c = itemCursor();
    if (!editable() || !c || (needsRow && c->rowCount() == 0))
        return;
    store::DataSession& session = sessionOf(this);
    KeepSelected keep(session);
    session.select(pbrowselect);
    QString why;
    if (!change(*c, &why)) {
        lineRefused(why);
        return;
    }
    afterLineChange(*c, wholeWindow);
}

void xbrowse::afterLineChange(store::Cursor& c, bool wholeWindow)
{
    // Entering the grid goes to its first row: the row the operation made current is
    // found again by its place.
    const store::Cursor::Bookmark mark = c.bookmark();
    focusFirstColumn();
    c.goToBookmark(mark);
    if (wholeWindow)
        refreshWindow(this);
    else
        refreshControl();
}

void xbrowse::leaveGrid(bool forward)
{
    // The next stop of the window's order outside the grid, its own buttons passed over.
    if (QWidget* next = nextTabStop(Grid1, forward, this))
        focusController().moveFocusTo(next);
}

void xbrowse::appendLine()
{
    store::Cursor* c = itemCursor();
    if (!editable() || !c)
        return;
    if (!c->append()) {
        lineRefused(c->lastError());
        return;
    }
    refreshControl();
    setCurrentCell(m_model->currentRow(), Grid1->currentIndex().isValid() ? Grid1->currentIndex().column() : 0);
}

}  // namespace tav::framework
