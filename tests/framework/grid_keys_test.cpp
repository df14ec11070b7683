// The keys of the item grid, on a real window over a real item view: Up and Down commit the
// cell being edited and go to the same column of the row above or below, Down on the last
// row adds a row and stays in the grid, Enter commits and moves on as Tab does, and Tab or
// Enter on the last cell leaves the grid for the window's next box.

#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/grids/xbrowse.h"
#include "framework/window_test.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::framework;

namespace {

class GridWindow : public stdforms {
public:
    GridWindow() : stdforms(QStringLiteral("testgrid"))
    {
        auto* lay = new QVBoxLayout(this);
        before = new QLineEdit(this);
        before->setObjectName(QStringLiteral("before"));
        lay->addWidget(before);
        grid = new xbrowse(this);
        grid->pbrowselect = QStringLiteral("outritem_v");
        grid->setColumns({{QStringLiteral("line_no"), QStringLiteral("序號")},
                          {QStringLiteral("goodno"), QStringLiteral("貨品代號")},
                          {QStringLiteral("goodname"), QStringLiteral("品名")}});
        lay->addWidget(grid);
        resize(600, 400);
    }
    QLineEdit* before;
    xbrowse* grid;
};

struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
};

void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.row << "," << c.column << ")"; }

class GridKeysTest : public test::WindowTest<GridWindow> {
protected:
    // The window over two lines G1 and G2, editing, the focus in the grid on `at`.
    void open(Cell at)
    {
        exec(QStringLiteral("INSERT INTO outrecp (recpno) VALUES ('AB00000001')"));
        exec(QStringLiteral("INSERT INTO outritem (recpno, line_no, goodno, pkno) VALUES "
                            "('AB00000001', 1, 'G1', 1), ('AB00000001', 2, 'G2', 2)"));
        make();
        store::DataSession& s = sessionOf(w.get());
        ASSERT_TRUE(s.openView(QStringLiteral("outrecp_v")));
        ASSERT_TRUE(s.openView(QStringLiteral("outritem_v")));
        s.select(QStringLiteral("outrecp_v"));
        w->pcondflag = COND_EDIT;
        openShown();
        w->grid->refreshControl();
        w->grid->Grid1->setFocus(Qt::TabFocusReason);
        w->grid->Grid1->setCurrentIndex(w->grid->model()->index(at.row, at.column));
    }
    Cell current() const
    {
        const QModelIndex i = w->grid->Grid1->currentIndex();
        return {i.row(), i.column()};
    }
    QString text(int row, int column) const { return w->grid->model()->text(row, column).trimmed(); }
    bool focusInGrid() const
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w->grid->Grid1 || w->grid->Grid1->isAncestorOf(f));
    }
};

}  // namespace

TEST_F(GridKeysTest, EachKeyCommitsTheCellAndGoesWhereItSays)
{
    struct Case {
        const char* what;
        Cell from;
        const char* typed;   // typed into the cell first ("": the cell is not being edited)
        Qt::Key key;
        Cell to;
        int rows;
        bool inGrid;
    } cases[] = {
        {"Down in an edited cell", {0, 1}, "X", Qt::Key_Down, {1, 1}, 2, true},
        {"Up in an edited cell", {1, 1}, "X", Qt::Key_Up, {0, 1}, 2, true},
        {"Down in an edited cell of the last row", {1, 1}, "X", Qt::Key_Down, {2, 1}, 3, true},
        {"Down on the last row", {1, 2}, "", Qt::Key_Down, {2, 2}, 3, true},
        {"Enter in an edited cell", {0, 1}, "X", Qt::Key_Return, {0, 2}, 2, true},
        {"Enter on a cell", {0, 0}, "", Qt::Key_Return, {0, 1}, 2, true},
        {"Enter at a row's end", {0, 2}, "X", Qt::Key_Return, {1, 0}, 2, true},
        {"Enter on the last cell", {1, 2}, "X", Qt::Key_Enter, {1, 2}, 2, false},
        {"Tab on the last cell", {1, 2}, "X", Qt::Key_Tab, {1, 2}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.from);
        if (*c.typed) {
            QTest::keyClicks(w->grid->Grid1, QString::fromLatin1(c.typed));   // the key opens the cell's box
            ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        }
        QTest::keyClick(QApplication::focusWidget(), c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(current(), c.to);
        EXPECT_EQ(w->grid->model()->rowCount(), c.rows);
        EXPECT_EQ(focusInGrid(), c.inGrid);
        if (!c.inGrid)
            EXPECT_EQ(QApplication::focusWidget(), w->before) << "on to the window's next box";
        if (*c.typed)
            EXPECT_EQ(text(c.from.row, c.from.column), QString::fromLatin1(c.typed)) << "the cell was committed";
        w.reset();
        exec(QStringLiteral("DELETE FROM outritem"));
        exec(QStringLiteral("DELETE FROM outrecp"));
    }
}

// A code typed down its column: each line's cell, then Down, with no other key.
TEST_F(GridKeysTest, ACodeTypedDownItsColumnFillsEveryLine)
{
    open({0, 1});
    for (int i = 0; i < 6; ++i) {
        for (const QChar key : QStringLiteral("C%1").arg(i))   // each key to the focus of its moment
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    EXPECT_EQ(w->grid->model()->rowCount(), 7) << "a new line below the last each time";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(text(i, 1), QStringLiteral("C%1").arg(i));
    EXPECT_EQ(current(), (Cell{6, 1}));
    EXPECT_TRUE(focusInGrid());
}
