/*
 * Lays a second table view over the left edge of a grid, on the same model and selection model, so
 * that the first columns stay put while the rest scroll sideways. The grid measures its columns
 * and the overlay copies the widths; signals keep row heights and vertical position equal. A model
 * reset measures and copies anew, while a resize or layout request of the grid only places the
 * overlay again. The grid must have its model first, since the constructor takes it once.
 */
#include "core/windows/usermark_grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace tav::core::windows {

namespace {

class FrozenColumns : public QTableView {
public:
    FrozenColumns(QTableView* grid, int count) : QTableView(grid), m_grid(grid), m_count(count)
    {
        setObjectName(QStringLiteral("frozenColumns"));
        setModel(grid->model());
        setSelectionModel(grid->selectionModel());
        setFocusPolicy(Qt::NoFocus);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollMode(grid->verticalScrollMode());
        verticalHeader()->hide();
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Each bar drives the other, so either view can be scrolled. The pair does not loop,
        // because setValue emits nothing when the value stays the same.
        connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, grid->verticalScrollBar(), &QAbstractSlider::setValue);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
            if (column < m_count) {
                setColumnWidth(column, size);
                place();
            }
        });
        connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
                [this](int row, int, int size) { setRowHeight(row, size); });
        connect(grid->model(), &QAbstractItemModel::modelReset, this, &FrozenColumns::follow);
        grid->installEventFilter(this);
        follow();
        show();
    }

    // Every column as wide as its content (measured again only when the rows are others:
    // ticking a right changes no width), the frozen ones copied, the view placed.
    void follow()
    {
        const int rows = model()->rowCount();
        const QString first = rows > 0 ? model()->index(0, 0).data().toString() : QString();
        // The starting count of -1 makes the first call measure even a model without rows.
        if (rows != m_measuredRows || first != m_measuredFirst) {
            m_grid->resizeColumnsToContents();
            m_measuredRows = rows;
            m_measuredFirst = first;
        }
        for (int c = 0; c < model()->columnCount(); ++c) {
            setColumnHidden(c, c >= m_count);
            if (c < m_count)
                setColumnWidth(c, m_grid->columnWidth(c));
        }
        for (int r = 0; r < model()->rowCount(); ++r)
            setRowHeight(r, m_grid->rowHeight(r));
        verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_grid && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
            place();
        // False leaves the event to the grid; the filter only watches.
        return false;
    }

private:
    void place()
    {
        int width = 0;
        for (int c = 0; c < m_count; ++c)
            width += m_grid->columnWidth(c);
        // The overlay starts right of the grid's row header, if one shows, and its height includes
        // the column header, so its own header covers the grid's.
        const int left = m_grid->frameWidth() + (m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0);
        setGeometry(left, m_grid->frameWidth(), width, m_grid->viewport()->height() + m_grid->horizontalHeader()->height());
    }
    QTableView* m_grid;
    int m_count;
    int m_measuredRows = -1;
    QString m_measuredFirst;
};

}  // namespace

// No pointer is kept, as the view is a child of the grid and is deleted with it. A second call
// would lay a second view on top.
void fitRightsGrid(QTableView* grid, int frozenColumns) { new FrozenColumns(grid, frozenColumns); }

}  // namespace tav::core::windows
