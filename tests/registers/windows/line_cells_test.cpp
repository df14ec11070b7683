// The register grids' cells driven as the user moves through them: the default tax as the
// format, amount or tax-type cell is left (with the entry's two boxes), the line number, the
// date, the customs default, the number and business-number checks keeping the cell, the
// customer filled, the right-click fills (and why nothing is written after 99999999), the
// track list by format; the input side's tax, totals and supplier.

#include "../../core/set_mark.h"
#include "core/init.h"
#include "framework/bars/cmdmenu.h"
#include "framework/controls/bgetkey.h"
#include "framework/grids/xbrowse.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "registers/windows/elsrecp.h"
#include "registers/windows/line_cells.h"
#include "registers/windows/trecp.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;
using registers::windows::RegisterWindow;

namespace {

void exec(const QString& sql)
{
    ASSERT_TRUE(store::connection().exec(sql)) << store::connection().lastError().toStdString();
}

// A register window in COND_NEW with `rows` lines, driven through its grid.
class Grid {
public:
    // Clicks New, then fills the grid. prepareEntry gives the first line, so the loop starts at 1
    // and `rows` is the total; even with 0 there is one line.
    Grid(RegisterWindow& w, int rows) : w(w), g(w.grid(0))
    {
        w.toolbar()->click(cmdmenu::New);
        g->prepareEntry();   // entering the grid appends the first line
        for (int r = 1; r < rows; ++r)
            g->appendLine();
        lines = w.lines();
    }
    // Finds the column by its field name, so the tests do not depend on the column order. An
    // unknown name records a failure and yields column 0, and the test runs on.
    int column(const char* field) const
    {
        const auto& cols = g->model()->columns();
        for (std::size_t c = 0; c < cols.size(); ++c)
            if (cols[c].field == QLatin1String(field))
                return int(c);
        ADD_FAILURE() << field;
        return 0;
    }
    QModelIndex at(int row, const char* field) const { return g->model()->index(row, column(field)); }
    // Moves the current cell, which is what sets off the handling of the cell left and the cell
    // entered. Going to the cell that is already current changes nothing, so a test has to move
    // elsewhere to leave a cell.
    void go(int row, const char* field) { g->Grid1->setCurrentIndex(at(row, field)); }
    // Enters the cell and writes through the model, without an editor. What happens on leaving the
    // cell waits for the next go() or type() to another cell.
    void type(int row, const char* field, const QVariant& v)
    {
        go(row, field);
        g->model()->setData(at(row, field), v, Qt::EditRole);
    }
    QVariant value(int row, const char* field) const { return g->model()->value(row, column(field)); }
    // A field the grid does not show, from the line's row.
    QVariant rowValue(int row, const char* field) const
    {
        // The cursor follows the model's row, so the model is moved to the wanted line for the
        // read and then put back on the current one.
        const QModelIndex now = current();
        g->model()->moveTo(row);
        const QVariant v = lines->value(QLatin1String(field));
        g->model()->moveTo(now.row());
        return v;
    }
    QModelIndex current() const { return g->Grid1->currentIndex(); }
    RegisterWindow& w;
    framework::xbrowse* g;
    store::Cursor* lines = nullptr;
};

class LineCellsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::setMark(31, QStringLiteral("0"));
        test::setMark(306, QStringLiteral("0"));
        test::setMark(308, QStringLiteral("0"));
        core::Init(2);
        // The customer and the supplier share one idno, so the same typed number fills K1 on the
        // output side and V1 on the input side.
        exec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname, idno) VALUES ('K1', '甲公司', '12345676')"));
        exec(QStringLiteral("INSERT INTO st.sup (supno, supname, idno) VALUES ('V1', '乙廠商', '12345676')"));
        // Two tracks of type 3 in different periods, and EF of type 2 in the same period as AB. EF
        // must not appear in any list the tests ask for.
        exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead, rem) VALUES ('11504', '3', 'AB', ''), "
                            "('11502', '3', 'CD', ''), ('11504', '2', 'EF', '')"));
    }
    test::TempSite site;
};

}  // namespace

TEST_F(LineCellsTest, OutputDefaultTaxWithTheEntrysBoxes)
{
    registers::windows::Trecp w;
    Grid grid(w, 1);
    struct Case {
        bool chktran, chktax;
        double tax;
    } cases[] = {{false, false, 30}, {true, false, 0}, {true, true, 30}};
    // 5% of 600 is 30. With chktran on, the default is 0 unless chktax is on too.
    for (const Case& k : cases) {
        w.controls()->setValue(QStringLiteral("chktran"), k.chktran);
        w.controls()->setValue(QStringLiteral("chktax"), k.chktax);
        grid.type(0, "recpfmt", QStringLiteral("31"));
        grid.type(0, "taxno", QStringLiteral("1"));
        // Leaving the format and tax-type cells can itself set a tax, so it is put back to 0 here,
        // after both, and the result comes from leaving the amount alone.
        grid.type(0, "tax", 0);
        grid.type(0, "amount", 600);
        grid.go(0, "taxno");   // the amount cell left
        EXPECT_EQ(grid.value(0, "tax").toDouble(), k.tax) << k.chktran << k.chktax;
    }
    w.controls()->setValue(QStringLiteral("chktran"), false);
    grid.type(0, "tax", 30);
    grid.type(0, "taxno", QStringLiteral("1"));
    grid.go(0, "tax");   // a typed tax stays
    EXPECT_EQ(grid.value(0, "tax").toDouble(), 30);
    // A tax of 0 counts as not entered yet, so leaving the tax type fills in 5% of 600 again.
    grid.type(0, "tax", 0);
    grid.type(0, "taxno", QStringLiteral("1"));
    grid.go(0, "tax");   // no tax yet: the default
    EXPECT_EQ(grid.value(0, "tax").toDouble(), 30);
    grid.type(0, "taxno", QStringLiteral("3"));
    // At 5% this amount would give 50; the 30 that stays shows that no default was worked out.
    grid.type(0, "amount", 1000);
    grid.go(0, "tax");   // not taxable: the tax is not touched
    EXPECT_EQ(grid.value(0, "tax").toDouble(), 30);
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(LineCellsTest, EnteringCellsNumbersTheLineDatesItAndSetsTheCustomsMark)
{
    test::setMark(187, QStringLiteral("2"), QStringLiteral("_xsysmark2"));
    registers::windows::Trecp w;
    Grid grid(w, 2);
    // The number comes from the line's place in the grid, counted from 1: row 1 gets 2. Entering
    // either the format cell or the number cell sets it.
    grid.go(1, "recpfmt");
    EXPECT_EQ(grid.value(1, "line_no").toDouble(), 2);
    grid.go(0, "line_no");
    EXPECT_EQ(grid.value(0, "line_no").toDouble(), 1);
    grid.go(1, "recpdate");
    EXPECT_EQ(grid.value(1, "recpdate").toDate(), QDate::currentDate());
    // With mark 187 at 2, a line of tax type 2 gets 2 as its smoke cell is entered; the line of
    // type 1 below keeps 0.
    grid.type(0, "taxno", QStringLiteral("2"));
    grid.go(0, "smoke");
    EXPECT_EQ(grid.value(0, "smoke").toInt(), 2);
    grid.type(1, "taxno", QStringLiteral("1"));
    grid.go(1, "smoke");
    EXPECT_EQ(grid.value(1, "smoke").toInt(), 0);
    w.toolbar()->click(cmdmenu::Abort);
    grid.go(0, "recpdate");   // idle: nothing changes
}

TEST_F(LineCellsTest, BadNumbersKeepTheCellAndTheBuyerFillsTheCustomer)
{
    registers::windows::Trecp w;
    w.show();
    Grid grid(w, 1);
    test::Boxes boxes;
    // The invoice number is checked for its length, and an empty one passes. Both business numbers
    // have eight digits, so 11111111 is refused for something other than length.
    struct Case {
        const char* field;
        const char* typed;
        const char* message;   // nullptr: accepted
    } cases[] = {
        {"recpno3", "1234", "發票號碼需 8 個字元"}, {"recpno3", "12345678", nullptr}, {"recpno3", "", nullptr},
        {"idno", "11111111", "統一編號有錯"},       {"idno", "12345676", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + k.typed);
        grid.type(0, k.field, QString::fromLatin1(k.typed));
        if (k.message)
            boxes.expect(QString::fromUtf8(k.message));
        // Moving to mnote runs the check of the cell just typed. An accepted value leaves the
        // focus there, a refused one brings it back.
        grid.go(0, "mnote");
        QTest::qWait(20);   // the refused cell takes the focus back after the move
        EXPECT_EQ(grid.current(), k.message ? grid.at(0, k.field) : grid.at(0, "mnote"));
    }
    // Filled from K1's record, whose idno is the number accepted last.
    EXPECT_EQ(grid.value(0, "ctmno").toString().trimmed(), QStringLiteral("K1"));
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(LineCellsTest, RightClickFillsFromTheLineAbove)
{
    registers::windows::Trecp w;
    Grid grid(w, 3);
    registers::windows::LineCells* cells = w.cells();
    grid.type(0, "recphead", QStringLiteral("AB"));
    grid.type(0, "recpno3", QStringLiteral("12345679"));
    // Called directly with the row and field, as a right click would: the letters are copied as
    // they are, the number is raised by one.
    cells->rightClicked(1, QStringLiteral("recphead"));
    cells->rightClicked(1, QStringLiteral("recpno3"));
    EXPECT_EQ(grid.value(1, "recphead").toString(), QStringLiteral("AB"));
    EXPECT_EQ(grid.value(1, "recpno3").toString(), QStringLiteral("12345680"));   // the 9 carries
    cells->rightClicked(0, QStringLiteral("recpno3"));                           // the first line: nothing
    EXPECT_EQ(grid.value(0, "recpno3").toString(), QStringLiteral("12345679"));
    // The next number would need a ninth digit, so a message comes up and the cell below stays
    // blank.
    grid.type(1, "recpno3", QStringLiteral("99999999"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("99999999，沒有下一個號碼"));
    cells->rightClicked(2, QStringLiteral("recpno3"));
    EXPECT_EQ(grid.value(2, "recpno3").toString().trimmed(), QString());
    // Through the mouse, on the grid itself.
    w.show();
    QTableView* view = grid.g->Grid1;
    // The leading zeros are kept: 00000041 is followed by 00000042, not 42.
    grid.type(1, "recpno3", QStringLiteral("00000041"));
    // The click is aimed at the cell's rectangle in the viewport, so the cell has to be scrolled
    // into view first.
    view->scrollTo(grid.at(2, "recpno3"));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(grid.at(2, "recpno3")).center());
    EXPECT_EQ(grid.value(2, "recpno3").toString(), QStringLiteral("00000042"));
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(LineCellsTest, TheTrackListFollowsTheFormatAndKeepsTheLastChoice)
{
    registers::windows::Trecp w;
    Grid grid(w, 2);
    // Takes the first column of each offered row, the track letters.
    auto offered = [&] {
        QStringList out;
        for (const QStringList& r : w.cells()->trackRows())
            out << r.value(0);
        return out;
    };
    grid.type(0, "recpfmt", QStringLiteral("33"));
    grid.type(0, "recpdate", core::dateText(QDate(2026, 4, 10)));
    grid.go(0, "recphead");
    // April 2026 falls in period 11504. Format 33 is also offered CD from the earlier period
    // 11502, while format 31 below gets its own period only.
    EXPECT_EQ(offered(), (QStringList{"AB", "CD"}));
    grid.type(0, "recpfmt", QStringLiteral("31"));
    grid.go(0, "recphead");
    EXPECT_EQ(offered(), QStringList{"AB"});
    grid.type(1, "recpdate", core::dateText(QDate(2026, 2, 10)));   // a line without a format: the last choice, its own period
    grid.go(1, "recphead");
    // The format carries over from the line above but the date does not: February falls in 11502,
    // so CD is offered and AB is not.
    EXPECT_EQ(offered(), QStringList{"CD"});
    // The cell's list: the letters are its value.
    registers::windows::CodeList list(nullptr, w.cells()->trackRows());
    list.setCode(QStringLiteral("CD"));
    EXPECT_EQ(list.code(), QStringLiteral("CD"));
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(LineCellsTest, InputTaxTotalsAndSupplier)
{
    registers::windows::Elsrecp w;
    Grid grid(w, 2);
    // The tax starts at 7 as a marker. 5% of 1234 is 61.7, rounded to 62; formats 22 and 27
    // overwrite the 7 with 0; tax type 3 leaves it alone.
    struct Case {
        const char* format;
        const char* taxno;
        double tax;
    } cases[] = {{"21", "1", 62}, {"22", "1", 0}, {"27", "1", 0}, {"21", "3", 7}};
    for (const Case& k : cases) {
        grid.type(0, "taxno", QString::fromLatin1(k.taxno));
        grid.type(0, "tax", 7);
        grid.type(0, "recpfmt", QString::fromLatin1(k.format));
        grid.type(0, "amount", 1234);
        grid.go(0, "tax");
        EXPECT_EQ(grid.value(0, "tax").toDouble(), k.tax) << k.format << k.taxno;
    }
    grid.type(1, "amount", 100);
    grid.go(1, "tax");
    // The header total covers both lines: 1234 + 100.
    EXPECT_EQ(w.header()->value(QStringLiteral("inpamt")).toDouble(), 1334);
    grid.type(1, "tax", 5);
    grid.go(1, "idno");
    // The first line still has the 7 of the last case, and 7 + 5 makes 12.
    EXPECT_EQ(w.header()->value(QStringLiteral("taxamt")).toDouble(), 12);
    grid.type(1, "idno", QStringLiteral("12345676"));
    grid.go(1, "rem");
    // The grid has no supno column, so the value is read from the line's row.
    EXPECT_EQ(grid.rowValue(1, "supno").toString().trimmed(), QStringLiteral("V1"));
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(LineCellsTest, CodeCellsListTheirTablesRowsAndWriteTheCode)
{
    // The table's rows are replaced so that the count and positions checked below are known.
    exec(QStringLiteral("DELETE FROM rpfmt2"));
    exec(QStringLiteral("INSERT INTO rpfmt2 (line_no, recpfmt, rem) VALUES (1, '31', '三聯式'), (2, '33', '三聯式退回')"));
    registers::windows::Trecp w;
    w.show();
    Grid grid(w, 1);
    QTableView* view = grid.g->Grid1;
    grid.go(0, "recpfmt");
    view->edit(grid.at(0, "recpfmt"));
    auto* list = view->findChild<registers::windows::CodeList*>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);   // none, then the table's rows
    EXPECT_EQ(list->itemText(2), QStringLiteral("33  三聯式退回"));
    list->setCode(QStringLiteral("33"));
    // commitData is a protected slot of the view, so it is invoked by name. It writes the editor's
    // value to the model without key presses or a change of focus.
    QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, list));
    EXPECT_EQ(grid.value(0, "recpfmt").toString(), QStringLiteral("33"));
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(LineCellsTest, TheInputCopyBoxTakesTheLineAbovesCodesIntoBlankCells)
{
    registers::windows::Elsrecp w;
    Grid grid(w, 2);
    grid.type(0, "recpfmt", QStringLiteral("21"));
    grid.type(0, "recphead", QStringLiteral("AB"));
    grid.type(0, "idno", QStringLiteral("12345676"));
    grid.go(1, "recphead");   // the box off: nothing is copied
    EXPECT_EQ(grid.value(1, "recphead").toString().trimmed(), QString());
    w.controls()->setValue(QStringLiteral("copycheck"), true);
    // Each cell is filled as it is entered, so the loop has to visit all three; ticking the box
    // alone copies nothing.
    for (const char* field : {"recpfmt", "recphead", "idno"}) {
        grid.go(1, field);
        EXPECT_EQ(grid.value(1, field).toString(), grid.value(0, field).toString()) << field;
    }
    // There is no line above to copy from, so the cell stays blank even with the box on.
    grid.go(0, "taxno");   // the first line takes nothing
    EXPECT_EQ(grid.value(0, "taxno").toString().trimmed(), QString());
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(LineCellsTest, TheCustomerCellRefusesACodeNotOnFile)
{
    registers::windows::Trecp w;
    w.show();
    Grid grid(w, 1);
    QTableView* view = grid.g->Grid1;
    test::Boxes boxes;
    // K9 is not among the customers: the message comes up and the cell stays blank. K1 is on file
    // and is written.
    for (const auto& [typed, kept] : {std::pair{"K9", ""}, std::pair{"K1", "K1"}}) {
        grid.go(0, "ctmno");
        view->edit(grid.at(0, "ctmno"));
        auto* box = view->findChild<framework::bgetkey*>();
        ASSERT_TRUE(box);
        box->setText(QString::fromLatin1(typed));
        // The message appears during the commit, so it has to be expected before that call.
        if (!*kept)
            boxes.expect(QStringLiteral("此資料不在檔內"));
        QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, box));
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, box), Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        // Closing only schedules the editor's deletion. Unless it is carried out now, findChild in
        // the next turn could return the old box instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the closed editor goes
        EXPECT_EQ(grid.value(0, "ctmno").toString().trimmed(), QString::fromLatin1(kept)) << typed;
    }
    w.toolbar()->click(cmdmenu::Abort);
}
