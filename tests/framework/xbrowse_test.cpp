// The item grid over a real item view: line operations driven by mouse and keys under the
// offscreen platform, and the rows as the save writes them.

#include "core/param_catalogue.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/xbrowse.h"
#include "framework/rules/save_transaction.h"
#include "framework/window_test.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/transaction.h"
#include "support/boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

class GridWindow : public stdforms {
public:
    GridWindow() : stdforms(QStringLiteral("testgrid"))
    {
        auto* lay = new QVBoxLayout(this);
        grid = new xbrowse(this);
        grid->pbrowselect = QStringLiteral("outritem_v");
        grid->setColumns({{QStringLiteral("line_no"), QStringLiteral("序號")},
                          {QStringLiteral("goodno"), QStringLiteral("貨品代號")},
                          {QStringLiteral("goodname"), QStringLiteral("品名")}});
        other = new QLineEdit(this);
        other->setObjectName(QStringLiteral("other"));
        lay->addWidget(other);
        lay->addWidget(grid);
        resize(600, 400);
    }
    xbrowse* grid;
    QLineEdit* other;
};

struct Line {
    double lineNo;
    QString goodno;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& l, std::ostream* os) { *os << l.lineNo << ":" << l.goodno.toStdString(); }

class XbrowseTest : public test::WindowTest<GridWindow> {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        exec(QStringLiteral("INSERT INTO outrecp (recpno) VALUES ('AB00000001')"));
    }

    // The window over `n` lines numbered 1..n with goods G1..Gn, in edit state `state`.
    void open(int n, int state = COND_EDIT)
    {
        if (n > 0)
            exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                "INSERT INTO outritem (recpno, line_no, goodno, pkno) SELECT 'AB00000001', i, 'G' || i, i FROM n"),
                 {n});
        make();
        store::DataSession& s = sessionOf(w.get());
        ASSERT_TRUE(s.openView(QStringLiteral("outrecp_v"))) << s.lastError().toStdString();
        ASSERT_TRUE(s.openView(QStringLiteral("outritem_v"))) << s.lastError().toStdString();
        s.select(QStringLiteral("outrecp_v"));
        w->pcondflag = state;
        openShown();
        w->other->setFocus();
        w->grid->refreshControl();
    }
    store::Cursor& items() { return *sessionOf(w.get()).cursor(QStringLiteral("outritem_v")); }
    QTableView* view() { return w->grid->Grid1; }

    void clickCell(int row, int column)
    {
        const QModelIndex i = view()->model()->index(row, column);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(i).center());
    }
    // The cursor's lines in display order.
    std::vector<Line> lines()
    {
        std::vector<Line> out;
        store::Cursor& c = items();
        const int keep = c.recno();
        for (bool more = c.goTop(); more; more = c.skip(1))
            out.push_back({c.value(QStringLiteral("line_no")).toDouble(), c.value(QStringLiteral("goodno")).toString()});
        c.goTo(keep);
        return out;
    }
    // The stored lines in the order the save wrote them.
    static std::vector<Line> stored()
    {
        std::vector<Line> out;
        QSqlQuery q(store::connection().db());
        q.exec(QStringLiteral("SELECT line_no, goodno FROM outritem ORDER BY _rid"));
        while (q.next())
            out.push_back({q.value(0).toDouble(), q.value(1).toString()});
        return out;
    }
    void save()
    {
        store::Transaction tx({items().def().database});
        ASSERT_TRUE(items().update(true)) << items().lastError().toStdString();
        ASSERT_TRUE(tx.commit());
    }
    QString currentGood() { return items().value(QStringLiteral("goodno")).toString(); }
    // Types `text` into the current cell and ends the entry with Enter.
    void typeIntoCell(const QString& text)
    {
        QTest::keyClicks(view(), text.left(1));   // the first key opens the cell's text box
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The record toolbar's write of the document and its lines.
    WriteOutcome saveRecord()
    {
        RecordSettings settings;
        settings.ptablename = QStringLiteral("outrecp_v");
        settings.potom = true;
        settings.pitemtable = QStringLiteral("outritem_v");
        return writeRecord(sessionOf(w.get()), settings, WriteMode::Save);
    }
};

TEST_F(XbrowseTest, InsertOnRowTwoOfFiveAndTheSaveWritesTheLinesInOrder)
{
    open(5);
    clickCell(1, 1);
    EXPECT_EQ(currentGood(), QStringLiteral("G2"));
    QTest::mouseClick(w->grid->Scmdbtn1, Qt::LeftButton);
    const std::vector<Line> expected{{1, "G1"}, {2, "G2"}, {3, ""}, {4, "G3"}, {5, "G4"}, {6, "G5"}};
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(items().recno(), 3);
    EXPECT_EQ(currentGood(), QString());
    EXPECT_EQ(view()->currentIndex().row(), 2);
    EXPECT_EQ(sessionOf(w.get()).selectedAlias(), QStringLiteral("outritem_v"));   // left by the entry
    save();
    EXPECT_EQ(stored(), expected);
}

TEST_F(XbrowseTest, InsertOnTheLastRowAddsAtTheEnd)
{
    open(3);
    clickCell(2, 0);
    QTest::mouseClick(w->grid->Scmdbtn1, Qt::LeftButton);
    EXPECT_EQ(lines(), (std::vector<Line>{{1, "G1"}, {2, "G2"}, {3, "G3"}, {4, ""}}));
    EXPECT_EQ(items().recno(), 4);
}

TEST_F(XbrowseTest, DeleteRenumbersByParameter26)
{
    struct Case {
        const char* mark26;
        std::vector<Line> after;
    } cases[] = {{"0", {{1, "G1"}, {2, "G2"}, {3, "G4"}, {4, "G5"}}},
                 {"1", {{1, "G1"}, {2, "G2"}, {4, "G4"}, {5, "G5"}}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mark26);
        exec(QStringLiteral("DELETE FROM outritem"));
        ASSERT_TRUE(core::setMark(core::param::mark26_renumber, QString::fromLatin1(k.mark26)));
        open(5);
        clickCell(2, 1);
        QTest::mouseClick(w->grid->Scmdbtn2, Qt::LeftButton);
        EXPECT_EQ(lines(), k.after);
        EXPECT_EQ(currentGood(), QStringLiteral("G2"));   // the row that stood before
        save();
        EXPECT_EQ(stored(), k.after);
        w.reset();
    }
}

TEST_F(XbrowseTest, DeleteTheFirstRow)
{
    ASSERT_TRUE(core::setMark(core::param::mark26_renumber, QStringLiteral("0")));
    open(3);
    clickCell(0, 1);
    QTest::mouseClick(w->grid->Scmdbtn2, Qt::LeftButton);
    EXPECT_EQ(lines(), (std::vector<Line>{{1, "G2"}, {2, "G3"}}));
    EXPECT_EQ(items().recno(), 1);
    EXPECT_EQ(currentGood(), QStringLiteral("G2"));
}

TEST_F(XbrowseTest, CopyOnRowTwoOfThree)
{
    open(3);
    clickCell(1, 2);
    QTest::mouseClick(w->grid->Scmdbtn3, Qt::LeftButton);
    const std::vector<Line> expected{{1, "G1"}, {2, "G2"}, {3, "G3"}, {4, "G2"}};
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(currentGood(), QStringLiteral("G2"));
    EXPECT_EQ(items().recno(), 4);
    EXPECT_EQ(items().value(QStringLiteral("pkno")).toInt(), 2);   // every field, keys included
    save();
    EXPECT_EQ(stored(), expected);
}

TEST_F(XbrowseTest, DownOnTheLastRowAppendsABlankLine)
{
    open(2);
    clickCell(1, 1);
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(lines(), (std::vector<Line>{{1, "G1"}, {2, "G2"}, {0, ""}}));
    EXPECT_EQ(view()->currentIndex().row(), 2);
    EXPECT_EQ(items().recno(), 3);
    // Down inside the grid moves; only the last row adds.
    clickCell(0, 1);
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(lines().size(), 3u);
}

TEST_F(XbrowseTest, ADocumentWithTheMostLinesRefusesInsertAndCopyWithAMessage)
{
    // line_no N(5,1) holds 999: a 1000th line would drop the last one in the renumbering.
    struct Case {
        const char* button;
        scmdbtn* xbrowse::*which;
    } cases[] = {{"insert", &xbrowse::Scmdbtn1}, {"copy", &xbrowse::Scmdbtn3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.button);
        exec(QStringLiteral("DELETE FROM outritem"));
        open(999);
        clickCell(997, 1);
        {
            test::Boxes boxes;
            boxes.expect(QStringLiteral("明細最多 999 行,無法再增加"));
            QTest::mouseClick(w->grid->*k.which, Qt::LeftButton);
        }
        EXPECT_FALSE(items().hasChanges());
        const std::vector<Line> now = lines();
        ASSERT_EQ(now.size(), 999u);
        EXPECT_EQ(now.back(), (Line{999, QStringLiteral("G999")}));
        EXPECT_EQ(currentGood(), QStringLiteral("G998"));
        w.reset();
    }
    // One line fewer: the insert is taken.
    exec(QStringLiteral("DELETE FROM outritem"));
    open(998);
    clickCell(997, 1);
    QTest::mouseClick(w->grid->Scmdbtn1, Qt::LeftButton);
    EXPECT_EQ(lines().back(), (Line{999, QString()}));
}

TEST_F(XbrowseTest, AValueTheRowRefusesIsSaidAndTheRowKept)
{
    open(2);
    clickCell(1, 0);
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("序號須輸入數字,整數最多 3 位,小數 1 位"));   // the column named and what it takes
        typeIntoCell(QStringLiteral("123456"));   // wider than N(5,1)
    }
    EXPECT_EQ(lines(), (std::vector<Line>{{1, "G1"}, {2, "G2"}}));
    EXPECT_FALSE(items().hasChanges());
}

TEST_F(XbrowseTest, ALineWriteTheCursorRefusesIsSaidAndChangesNothing)
{
    // A grid over a cursor that buffers one row at a time (a header view): the rewrite of an
    // insert is refused, and so is a new row while the current one holds an unsaved change.
    exec(QStringLiteral("INSERT INTO outrecp (recpno, ctmname) VALUES ('AB00000002', '陳')"));
    open(0);
    w->grid->pbrowselect = QStringLiteral("outrecp_v");
    w->grid->setColumns({{QStringLiteral("recpno"), QStringLiteral("發票號碼")}, {QStringLiteral("ctmname"), QStringLiteral("客戶")}});
    w->grid->refreshControl();
    store::Cursor& header = *sessionOf(w.get()).cursor(QStringLiteral("outrecp_v"));
    clickCell(0, 1);
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("此資料需表格緩衝才能插入或刪除行"));
        QTest::mouseClick(w->grid->Scmdbtn1, Qt::LeftButton);
    }
    EXPECT_FALSE(header.hasChanges());
    EXPECT_EQ(w->grid->model()->rowCount(), 2);
    clickCell(1, 1);
    typeIntoCell(QStringLiteral("Lin"));
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("目前記錄尚未存檔"));
        QTest::keyClick(view(), Qt::Key_Down);
    }
    EXPECT_EQ(w->grid->model()->rowCount(), 2);
    EXPECT_EQ(header.value(QStringLiteral("ctmname")).toString(), QStringLiteral("Lin"));   // the typed value kept
}

TEST_F(XbrowseTest, NewLinesWithoutANumberAreNumberedWhenTypedIntoAndDroppedWhenBlank)
{
    // Lines 1 and 3 stored (a gap left by a delete); a new line typed into without its line
    // number, then a blank new line.
    struct Case {
        const char* mark26;
        std::vector<Line> saved;
    } cases[] = {{"1", {{1, "G1"}, {3, "G3"}, {4, "NEW"}}}, {"0", {{1, "G1"}, {2, "G3"}, {3, "NEW"}}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mark26);
        exec(QStringLiteral("DELETE FROM outritem"));
        ASSERT_TRUE(core::setMark(core::param::mark26_renumber, QString::fromLatin1(k.mark26)));
        open(3);
        exec(QStringLiteral("DELETE FROM outritem WHERE line_no = 2"));
        ASSERT_TRUE(sessionOf(w.get()).requery(QStringLiteral("outritem_v")));
        w->grid->refreshControl();
        clickCell(1, 1);
        QTest::keyClick(view(), Qt::Key_Down);
        typeIntoCell(QStringLiteral("NEW"));
        QTest::keyClick(view(), Qt::Key_Down);
        EXPECT_EQ(lines(), (std::vector<Line>{{1, "G1"}, {3, "G3"}, {0, "NEW"}, {0, ""}}));
        const WriteOutcome out = saveRecord();
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        std::vector<Line> written = stored();
        std::sort(written.begin(), written.end(), [](const Line& a, const Line& b) { return a.lineNo < b.lineNo; });
        EXPECT_EQ(written, k.saved);
        w.reset();
    }
}

TEST_F(XbrowseTest, TypingIntoACellChangesTheCursorRow)
{
    open(2);
    clickCell(1, 1);
    QTest::keyClicks(view(), QStringLiteral("X"));   // the first key opens the cell's text box
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("9"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(lines(), (std::vector<Line>{{1, "G1"}, {2, "X9"}}));
}

TEST_F(XbrowseTest, IdleGridIsReadOnlyAndItsButtonsDoNothing)
{
    open(3, COND_IDLE);
    clickCell(2, 1);
    EXPECT_EQ(currentGood(), QStringLiteral("G3"));   // entered and scrolled
    QTest::keyClick(view(), Qt::Key_Down);
    QTest::keyClicks(view(), QStringLiteral("ZZ"));
    for (QPushButton* b : {static_cast<QPushButton*>(w->grid->Scmdbtn1), static_cast<QPushButton*>(w->grid->Scmdbtn2),
                           static_cast<QPushButton*>(w->grid->Scmdbtn3)})
        QTest::mouseClick(b, Qt::LeftButton);
    w->grid->insertLine();
    EXPECT_EQ(lines(), (std::vector<Line>{{1, "G1"}, {2, "G2"}, {3, "G3"}}));
    EXPECT_FALSE(items().hasChanges());
    EXPECT_FALSE(w->grid->model()->flags(w->grid->model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(XbrowseTest, NewDocumentWithoutLinesGetsOneBlankLine)
{
    open(0, COND_NEW);
    view()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(items().rowCount(), 1);
    EXPECT_EQ(view()->currentIndex().row(), 0);
}

TEST_F(XbrowseTest, ColumnFlagsAndAShortMark)
{
    open(2);
    w->grid->pbrowmark = QStringLiteral("10");   // column 3 beyond the mark stays editable
    view()->setFocus(Qt::TabFocusReason);
    const GridModel* m = w->grid->model();
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(XbrowseTest, ReenteringReturnsToTheLastCellAndTheSelectionIsKept)
{
    open(4);
    clickCell(2, 2);
    w->other->setFocus();
    sessionOf(w.get()).select(QStringLiteral("outrecp_v"));
    w->grid->copyLine();
    EXPECT_EQ(sessionOf(w.get()).selectedAlias(), QStringLiteral("outrecp_v"));
    w->other->setFocus();
    view()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(view()->currentIndex().column(), 0);   // the copy focused the first column
    clickCell(1, 2);
    w->other->setFocus();
    view()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(view()->currentIndex().row(), 1);
    EXPECT_EQ(view()->currentIndex().column(), 2);
    EXPECT_EQ(w->grid->pactiverow, 2);
    EXPECT_EQ(w->grid->pactivecol, 3);
}

TEST_F(XbrowseTest, ACursorWithoutLineNumbersKeepsItsFields)
{
    exec(QStringLiteral("INSERT INTO phrase (phraseno, phrasename) VALUES ('001', '甲'), ('002', '乙')"));
    open(0);
    w->grid->pbrowselect = QStringLiteral("phrase_v");
    ASSERT_TRUE(sessionOf(w.get()).openView(QStringLiteral("phrase_v"), QString(), store::Buffering::Table));
    w->grid->setColumns({{QStringLiteral("phraseno"), QStringLiteral("代號")}, {QStringLiteral("phrasename"), QStringLiteral("片語")}});
    w->grid->refreshControl();
    clickCell(0, 0);
    QTest::mouseClick(w->grid->Scmdbtn1, Qt::LeftButton);
    store::Cursor& c = *sessionOf(w.get()).cursor(QStringLiteral("phrase_v"));
    QStringList got;
    for (bool more = c.goTop(); more; more = c.skip(1))
        got << c.value(QStringLiteral("phraseno")).toString() + QLatin1Char('/') + c.value(QStringLiteral("phrasename")).toString();
    EXPECT_EQ(got, (QStringList{QStringLiteral("001/甲"), QStringLiteral("/"), QStringLiteral("002/乙")}));
}

}  // namespace

// A key box as a cell's control checks its code as the cell is left: a code that is not in
// its table is refused with the key box's message (once) and never written; a known one is.
// The window then goes with a cell still being edited: the edit commits while its cursor lives.
TEST_F(XbrowseTest, AKeyBoxCellRefusesACodeNotInItsTable)
{
    open(2);
    w->grid->setColumnEditor(1, [](QWidget* parent) -> QWidget* {
        auto* box = new bgetkey(parent);
        box->pshowform = QString();
        box->pshowselect = QStringLiteral("outrecp");
        box->pshoworder = QString();
        box->pshowkey = QStringLiteral("recpno");
        box->pexitcond = false;
        return box;
    });
    clickCell(0, 1);
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("此資料不在檔內"));
        typeIntoCell(QStringLiteral("ZZ"));
    }
    EXPECT_EQ(lines(), (std::vector<Line>{{1, "G1"}, {2, "G2"}}));
    clickCell(1, 1);
    typeIntoCell(QStringLiteral("AB00000001"));
    EXPECT_EQ(lines(), (std::vector<Line>{{1, "G1"}, {2, "AB00000001"}}));
}

TEST_F(XbrowseTest, AColumnsMaskShapesWhatItShowsWhatCanBeTypedAndWhatIsKept)
{
    test::Boxes boxes;   // no box is expected: what the editor lets through fits the mask
    open(1);
    exec(QStringLiteral("UPDATE outritem SET tradeqty = 1.26, saleprice = 33.336"));
    sessionOf(w.get()).requery(QStringLiteral("outritem_v"));
    // Quantities of four integer digits and one decimal; codes a letter and two digits; the
    // price unmasked.
    w->grid->setColumns({{QStringLiteral("line_no"), QStringLiteral("序號")},
                         {QStringLiteral("goodno"), QStringLiteral("貨品代號"), {}, QStringLiteral("A99")},
                         {QStringLiteral("tradeqty"), QStringLiteral("數量"), {}, QStringLiteral("9999.9")},
                         {QStringLiteral("saleprice"), QStringLiteral("單價")}});
    w->grid->refreshControl();
    GridModel* m = w->grid->model();
    EXPECT_EQ(m->text(0, 2), QStringLiteral("1.3"));       // shown with the mask's decimals
    EXPECT_EQ(m->text(0, 3), QStringLiteral("33.3360"));   // no mask: the field's own

    // Typed through the cell's editor: the mask stops what does not fit as it is typed.
    struct Typed {
        int column;
        const char* keys;
        QVariant kept;
    };
    const Typed typed[] = {
        {2, "12.55", 12.5},      // a second decimal is refused
        {2, "123456", 1234.0},   // and a fifth integer digit
        {1, "B12", QStringLiteral("B12")},
        {1, "B1X2", QStringLiteral("B12")},   // a letter where the mask wants a digit
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.keys);
        clickCell(0, t.column);
        QTest::keyClicks(view(), QString::fromLatin1(t.keys).left(1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, QString::fromLatin1(t.keys).mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        const QString field = t.column == 1 ? QStringLiteral("goodno") : QStringLiteral("tradeqty");
        if (t.column == 1)
            EXPECT_EQ(items().value(field).toString().trimmed(), t.kept.toString());
        else
            EXPECT_DOUBLE_EQ(items().value(field).toDouble(), t.kept.toDouble());
    }

    // Handed to the model: a number beyond the mask's digits, or a code against it, is
    // refused with a reason and the row keeps its value; more decimals are kept as given.
    EXPECT_FALSE(m->setData(m->index(0, 2), QStringLiteral("12345")));
    EXPECT_EQ(m->lastError(), QStringLiteral("數量須輸入數字,整數最多 4 位,小數 1 位"));
    EXPECT_DOUBLE_EQ(items().value(QStringLiteral("tradeqty")).toDouble(), 1234);
    EXPECT_FALSE(m->setData(m->index(0, 1), QStringLiteral("123")));
    EXPECT_FALSE(m->lastError().isEmpty());
    EXPECT_TRUE(m->setData(m->index(0, 2), 2.26));
    EXPECT_DOUBLE_EQ(items().value(QStringLiteral("tradeqty")).toDouble(), 2.26);
    EXPECT_EQ(m->text(0, 2), QStringLiteral("2.3"));
}

// A cell clicked where the grid shows only part of its column is edited and the window
// refreshes: the grid stays where it was, so the next click at that spot is in that column.
TEST_F(XbrowseTest, AnEditAndARefreshLeaveTheGridWhereItWasSideways)
{
    open(3);
    w->resize(300, 300);   // the last column shows only in part
    QCoreApplication::processEvents();
    const int firstPixel = view()->columnViewportPosition(2);
    ASSERT_LT(firstPixel + 10, view()->viewport()->width());
    ASSERT_GT(firstPixel + view()->columnWidth(2), view()->viewport()->width());
    const QPoint at(firstPixel + 5, view()->rowViewportPosition(1) + view()->rowHeight(1) / 2);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(view()->currentIndex().column(), 2);
    typeIntoCell(QStringLiteral("X9"));   // Enter moves on to the next line's first cell
    EXPECT_EQ(w->grid->model()->text(1, 2).trimmed(), QStringLiteral("X9"));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(view()->currentIndex().column(), 2);
    w->grid->refreshControl();
    QCoreApplication::processEvents();
    EXPECT_EQ(items().value(QStringLiteral("goodname")).toString().trimmed(), QStringLiteral("X9"));
    EXPECT_EQ(view()->columnViewportPosition(2), firstPixel) << "the grid scrolled sideways";
    EXPECT_EQ(view()->indexAt(at).column(), 2) << "the next click lands in another column";
}
