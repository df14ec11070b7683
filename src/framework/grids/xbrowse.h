#pragma once
// The item grid `xbrowse`: the grid `Grid1` over the item cursor `pbrowselect` of the
// window's data session, with the line buttons insert (`Scmdbtn1`), delete (`Scmdbtn2`)
// and copy (`Scmdbtn3`). The grid can always be entered and scrolled; its cells (per the
// column flags `pbrowmark`), the down-arrow on the last row (a new blank row) and the
// buttons work only while the window is in COND_NEW or COND_EDIT. The rules are applied
// each time the grid is entered.
//
// Insert and delete rewrite the whole item cursor: every row is marked deleted and the
// rows, with the blank one inserted or the deleted one left out, are appended again in
// display order, so that the window's save deletes the old rows and inserts the new ones.
// A numeric `line_no` is renumbered 1..n on insert and copy, and on delete when parameter
// 26 is "0". The copy of the rows is held in memory for the moment of the operation.
// An operation or a cell value the cursor refuses (a document already holding the most lines
// its `line_no` allows, a value wider than its field) is said in a message and changes nothing.

#include "framework/base/window_access.h"
#include "framework/grids/grid_model.h"

#include <QFrame>
#include <QTableView>
#include <functional>

namespace tav::framework {

class scmdbtn;

// The message of a line operation or cell value the item cursor refused.
void lineRefused(const QString& why);

// The grid of the item grid: the down-arrow on the last row asks for a new row; Enter
// moves on as Tab does; in a cell being edited Enter, Up and Down commit it first.
class ItemGridView : public QTableView {
    Q_OBJECT
public:
    explicit ItemGridView(QWidget* parent = nullptr);

    // The same column of the row `delta` rows below (above, when negative); below the last
    // row, a new row is asked for.
    void stepRow(int delta);

Q_SIGNALS:
    void downOnLastRow();
    void entering();
    // Tab on the last cell (Backtab on the first): the focus goes on out of the grid.
    void leaving(bool forward);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool atEdge(bool forward) const;
    bool m_closing = false;   // a cell's text box is closing and gives the focus back
};

class xbrowse : public QFrame, public Refreshable {
    Q_OBJECT
    Q_PROPERTY(QString pbrowselect MEMBER pbrowselect)
    Q_PROPERTY(QString pbrowcolname MEMBER pbrowcolname)
    Q_PROPERTY(int pactivecol MEMBER pactivecol)
    Q_PROPERTY(int pactiverow MEMBER pactiverow)
    Q_PROPERTY(QString pbrowgrid MEMBER pbrowgrid)
    Q_PROPERTY(QString pbrowmark MEMBER pbrowmark)
    Q_PROPERTY(int pnowrecno MEMBER pnowrecno)
public:
    explicit xbrowse(QWidget* parent = nullptr, const QString& name = QStringLiteral("xbrowse1"));

    QString pbrowselect = QStringLiteral("opitem_v");
    QString pbrowcolname = QStringLiteral("form1.xbrowse1.grid1.column1");
    int pactivecol = 1;
    int pactiverow = 1;
    QString pbrowgrid = QStringLiteral("form1.xbrowse1.grid1");
    QString pbrowmark = QStringLiteral("1111111");
    int pnowrecno = 0;

    ItemGridView* Grid1;
    scmdbtn* Scmdbtn1;   // insert a line
    scmdbtn* Scmdbtn2;   // delete a line
    scmdbtn* Scmdbtn3;   // copy a line

    // The grid's columns (two by default); the window sets the fields and captions.
    void setColumns(std::vector<GridColumn> columns);
    // The cell control of a column: made for each edit (a bare key box, for example);
    // without one a column's cells are plain text boxes with the control key map.
    using EditorFactory = std::function<QWidget*(QWidget* parent)>;
    void setColumnEditor(int column, EditorFactory make);

    GridModel* model() const { return m_model; }
    store::Cursor* itemCursor() const;

    // Whether the window's edit state lets the cells and buttons work now.
    bool editable() const;

    // The entry preparation (run as the grid takes the focus).
    void prepareEntry();
    // The line operations of the three buttons; each does nothing outside COND_NEW and
    // COND_EDIT and leaves the session's selected cursor as it found it.
    void insertLine();
    void deleteLine();
    void copyLine();
    // The copy of a line as a window makes it in place of the class's copyCurrentRow(): it
    // appends the copy of the cursor's current row and makes it current, or says why not.
    using LineCopy = std::function<bool(store::Cursor& c, QString* why)>;
    void setLineCopy(LineCopy copy) { m_copy = std::move(copy); }
    // The down-arrow on the last row: a blank row appended and made current.
    void appendLine();
    // The focus on to the window's next (previous) stop of Tab after the grid
    // (framework/base/tab_order.h): while a record is entered, never its toolbar or navigator.
    void leaveGrid(bool forward);

    // Binds the grid to the item cursor again and shows its rows.
    void refreshControl() override;

private:
    void onCurrentChanged(const QModelIndex& now);
    void focusFirstColumn();
    // A line operation on the item cursor with the grid's view selected (not run on an empty
    // grid when it `needsRow`); a refusal is told, a change shown.
    void changeLine(bool needsRow, bool wholeWindow, const std::function<bool(store::Cursor&, QString*)>& change);
    void afterLineChange(store::Cursor& c, bool wholeWindow);
    void setCurrentCell(int row, int column);
    EditorFactory editorOf(int column) const;

    GridModel* m_model;
    std::vector<EditorFactory> m_editors;
    LineCopy m_copy;
    bool m_moving = false;   // the grid itself is setting the current cell
};

}  // namespace tav::framework
