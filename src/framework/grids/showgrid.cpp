/*
 * Lets the user pick one row of a cursor and hands back its first-column value. The view's current
 * index drives everything: a change moves the cursor to that row and repaints the row colour.
 * Double-click, Enter and the OK button all end in choose(), the other button in cancel(). Both
 * pass the result to a hook if one is set, otherwise they store it in the enclosing window and
 * release it.
 */
#include "framework/grids/showgrid.h"

#include "framework/base/stdforms.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "platform/store/cursor.h"
#include "platform/store/field_value.h"
#include "platform/text/big5.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

// Paints the grid's current row in the pick colour and every other row white.
class ActiveRowDelegate : public QStyledItemDelegate {
public:
    explicit ActiveRowDelegate(QTableView* view) : QStyledItemDelegate(view), m_view(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Compares rows only, so every cell of the current row is coloured, not just the current
        // cell.
        const bool active = m_view->currentIndex().isValid() && m_view->currentIndex().row() == index.row();
        option->backgroundBrush = active ? QColor(128, 255, 255) : QColor(Qt::white);
        // Without this the style could draw its own highlight or focus frame over the row colour.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        option->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    QTableView* m_view;
};

}  // namespace

PickGridView::PickGridView(QWidget* parent) : QTableView(parent) {}

// Enter is consumed here and never reaches the table's own handling. The index sent may be invalid
// when no cell is current, so the receiver has to check it.
void PickGridView::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Q_EMIT enterOnCell(currentIndex());
        return;
    }
    QTableView::keyPressEvent(e);
}

showgrid::showgrid(QWidget* parent, const QString& name) : QFrame(parent), m_model(new GridModel(this))
{
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    Grid1 = new PickGridView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setModel(m_model);
    Grid1->setItemDelegate(new ActiveRowDelegate(Grid1));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing is ever selected; the current index alone marks the pick.
    Grid1->setSelectionMode(QAbstractItemView::NoSelection);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QHeaderView* h : {Grid1->horizontalHeader(), Grid1->verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        // Rows become 25 pixels high, while the columns keep their default width.
        h->setDefaultSectionSize(h == Grid1->verticalHeader() ? 25 : h->defaultSectionSize());
    }
    Grid1->horizontalHeader()->setFixedHeight(25);
    Grid1->verticalHeader()->setFixedWidth(16);   // the record mark; no deletion mark

    Command1 = pickButton(this, "Command1", "kvsure.bmp");
    Command2 = pickButton(this, "Command2", "kvquit.bmp");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(Grid1);
    lay->addLayout(buttons);

    // setModel() gives the view a new selection model, so this connection must come after it and
    // would be lost if another model were set. The whole viewport is repainted because the colour
    // covers full rows, both the one left and the one entered.
    connect(Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (now.isValid())
            m_model->moveTo(now.row());
        Grid1->viewport()->update();   // the active row's colour follows
    });
    connect(Grid1, &QTableView::doubleClicked, this, &showgrid::onDoubleClicked);
    connect(Grid1, &PickGridView::enterOnCell, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.column() == 0)
            choose(index.row());
    });
    connect(Command1, &QPushButton::clicked, this, &showgrid::chooseCurrent);
    connect(Command2, &QPushButton::clicked, this, &showgrid::cancel);
}

void showgrid::setSource(store::Cursor* cursor, std::vector<GridColumn> columns)
{
    m_model->setColumns(std::move(columns));
    m_model->setCursor(cursor);
    // Setting the first cell current also moves the cursor to the first row, through the handler
    // connected in the constructor. With no rows the cursor is not moved.
    if (m_model->rowCount() > 0)
        Grid1->setCurrentIndex(m_model->index(0, 0));
}

void showgrid::onDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid() || index.column() > 1)
        return;   // the third column and later do not react
    if (index.column() != 0)
        Grid1->setCurrentIndex(m_model->index(index.row(), 0));
    choose(index.row());
}

// The pointer refers into the cursor's own field list, so use it at once and do not keep it. Null
// means no cursor, no columns or an unknown field.
const store::FieldDef* showgrid::answerField() const
{
    const store::Cursor* c = m_model->cursor();
    if (!c || m_model->columns().empty())
        return nullptr;
    const int f = c->fieldIndex(m_model->columns().front().field);
    return f < 0 ? nullptr : &c->fields()[std::size_t(f)];
}

QVariant showgrid::answerOf(int row) const
{
    const QVariant v = m_model->value(row, 0);
    const store::FieldDef* f = answerField();
    if (f && f->type == store::FieldType::Char)
        return text::big5Pad(v.toString(), f->width);   // a text key answers at its full width
    return v;
}

// For a text field of width 4 this is four blanks, matching the padded form answerOf() gives. With
// no known field it is an empty string.
QVariant showgrid::emptyValue() const
{
    const store::FieldDef* f = answerField();
    if (f && f->type == store::FieldType::Char)
        return QString(f->width, QLatin1Char(' '));   // the key's blanks, at its full width
    return f ? store::blankValue(*f) : QVariant(QString());
}

// A row outside the model, such as the -1 from chooseCurrent(), still counts as a choice and
// answers with the empty value. The current index is moved before the hook or release(), because
// that is what moves the cursor.
void showgrid::choose(int row)
{
    // The row chosen becomes the current one, so that whoever reads the current row (a pick
    // window handing back further fields) reads the row chosen.
    if (row >= 0 && row < m_model->rowCount() && Grid1->currentIndex().row() != row)
        Grid1->setCurrentIndex(m_model->index(row, 0));
    if (m_chooseHook) {
        m_chooseHook(row >= 0 && row < m_model->rowCount() ? answerOf(row) : emptyValue());
        return;
    }
    stdforms* window = stdforms::of(this);
    if (!window)
        return;
    // Both results are stored before release(), which closes the window.
    window->pshowmark = true;
    window->pkeyvalue = row >= 0 && row < m_model->rowCount() ? answerOf(row) : emptyValue();
    window->release();
}

void showgrid::chooseCurrent()
{
    const QModelIndex now = Grid1->currentIndex();
    choose(now.isValid() ? now.row() : -1);
}

// Differs from choosing nothing: an empty choice sets pshowmark to true with a blank key, a cancel
// sets it to false with "NOSHOW".
void showgrid::cancel()
{
    if (m_cancelHook) {
        m_cancelHook();
        return;
    }
    stdforms* window = stdforms::of(this);
    if (!window)
        return;
    window->pshowmark = false;
    window->pkeyvalue = QStringLiteral("NOSHOW");
    window->release();
}

}  // namespace tav::framework
