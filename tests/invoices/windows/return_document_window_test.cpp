// The return and allowance windows of both sides through their life cycle: New with the
// numbering modes, the party look-ups, the pull through the pull window, the cell rules of
// the grid, the save and delete with the stock return lines' links in one transaction, a
// failed write leaving everything as it was.

#include "invoices/windows/return_document_window.h"

#include "../full_disk.h"
#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/xbrowse.h"
#include "invoice_window_site.h"
#include "invoices/windows/register_windows.h"
#include "invoices/windows/stock_pull_windows.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;
using invoices::ReturnSide;
using invoices::windows::ReturnDocumentWindow;

namespace {

using test::exec;
using test::S;
using test::scalar;

// The names of one side.
struct Side {
    // header and lines are queried by their bare names, while notes and stock are put behind the
    // st. prefix, so the two pairs live in different schemas and a return touches both.
    ReturnSide side;
    const char* header;
    const char* lines;
    const char* notes;
    const char* stock;
    const char* party;
    const char* invoices;
    const char* caption;
    const char* modeParam;
};
// Tests pick a row by position: index 0 is sales and index 1 purchase. The case tables below store
// that index, so changing the order of these rows would change which side their expected figures
// belong to.
const Side kSides[] = {
    {ReturnSide::Sales, "obrecp", "obritem", "outback", "obitem", "ctmno", "outrecp", "銷退發票管理系統", "302"},
    {ReturnSide::Purchase, "ipbrecp", "ipbritem", "inpback", "ibitem", "supno", "inprecp", "進退發票管理系統", "304"},
};

// Only Sales is tested for, so any other value of the enum gets the purchase declaration.
const invoices::windows::ReturnSideDecl& declOf(const Side& s)
{
    return s.side == ReturnSide::Sales ? invoices::windows::salesReturnDecl() : invoices::windows::purchaseReturnDecl();
}

// GoogleTest builds a new fixture for each test, so each starts from the rows SetUp writes and
// from the same counters. Loops inside one test share a single site; there the cases have to
// abort, delete or use the other side's tables to stay out of each other's way.
class ReturnDocumentWindows : public ::testing::Test {
protected:
    // The data has to be open before the windows are started and the rows written. Marks 302 and
    // 304 choose how the sales and the purchase side number their documents. They start at "0",
    // where the program hands out a running number; the numbering tests set other marks.
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::startInvoiceWindows({{302, "0"}, {304, "0"}, {303, "B"}, {305, "P"}});
        exec(S("INSERT INTO ga.company (titleno, titlename) VALUES ('T1', '甲公司')"));
        exec(S("INSERT INTO st.ctm (ctmno, ctmname, addressr, idno) VALUES ('C1', '客戶一', '台北市', '12345678')"));
        exec(S("INSERT INTO st.sup (supno, supname) VALUES ('S1', '廠商一')"));
        exec(S("INSERT INTO st.goods (goodno, goodname, unit) VALUES ('G1', '螺絲', '個'), ('G2', '螺帽', '個')"));
        // The sales counter starts at B00041, so the first sales document previews B00042. No
        // purchase counter is written here, and that side begins at P00001.
        exec(S("INSERT INTO tseqno (outpbseqno) VALUES ('B00041')"));
        exec(S("INSERT INTO outrecp (recpno, recpdate) VALUES ('AB12345678', '2007-01-05')"));
        exec(S("INSERT INTO inprecp (recpno, recpdate) VALUES ('CD12345678', '2007-01-06')"));
    }
    // A note of the side's party with two lines (G1 3 × 33.336, G2 2 × 50), copy mark 1.
    void note(const Side& s, const char* tradeno, const char* date)
    {
        // The party and the tables follow the side, but the goods, quantities and prices do not,
        // so both sides are expected to show the same totals after a pull. 3 × 33.336 = 100.008
        // becomes an amount of 100 with tax 5, and 2 × 50 gives another 100 with tax 5. The insert
        // leaves recpno out, which is what makes both lines free for a pull.
        const char* party = s.side == ReturnSide::Sales ? "C1" : "S1";
        exec(S("INSERT INTO st.%1 (tradeno, %2, tradedate, taxmark) VALUES (?, ?, ?, 1)").arg(S(s.notes), S(s.party)),
             {S(tradeno), S(party), S(date)});
        exec(S("INSERT INTO st.%1 (tradeno, line_no, goodno, tradeqty, saleprice) VALUES (?, 1, 'G1', 3, 33.336), "
               "(?, 2, 'G2', 2, 50)").arg(S(s.stock)),
             {S(tradeno), S(tradeno)});
    }
    test::TempSite site;
};

// Runs `pull` with the pull window answered by OK as it opens.
void pullWithDefaults(ReturnDocumentWindow& w)
{
    // The click on the pull button does not return until the pull window has closed, so the answer
    // must be queued before it. The timer fires inside that window's own event loop, finds it as
    // the active modal widget and presses its button. The flag, read once the click is back,
    // proves that the pull window really came up; a failed assertion inside the lambda leaves just
    // the lambda.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<invoices::windows::StockPullWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        seen = true;
        p->Command1->click();
    });
    w.pullButton()->click();
    EXPECT_TRUE(seen);
}

// The code goes into both the control and the header field, as it would after typing, and then the
// leave rule is called directly. Both must hold the code first, because the look-up and the checks
// after it work from what the form has at that moment.
void typeParty(ReturnDocumentWindow& w, const char* code)
{
    w.controls()->setValue(S("fgetkey3"), S(code));
    w.header()->replace(w.side().partyField, S(code));
    w.partyLeft();
}

// This is the cursor the window itself works on, not a copy, so changes made through it are part
// of the document being edited. Its position moves with the grid, which is why callers go to the
// top before they read a line.
store::Cursor& linesOf(ReturnDocumentWindow& w) { return *w.session().cursor(w.side().document.lines.front().view); }

// Writes `value` into the grid cell (row, column) as typing does, which runs the cell's rule.
void typeCell(ReturnDocumentWindow& w, int row, int column, const QVariant& value)
{
    // On an empty grid this step also makes the first line, so a test can type into row 0 straight
    // after New. The columns used here count from 0: 1 invoice number, 3 goods number, 5 quantity,
    // 7 price, 8 amount, 9 tax type.
    w.grid()->prepareEntry();   // as the grid is entered
    framework::GridModel* m = w.grid()->model();
    ASSERT_TRUE(m->setData(m->index(row, column), value, Qt::EditRole)) << m->lastError().toStdString();
    // Without this turn of the event loop a test would read the amount and tax as they were before
    // the rule ran.
    QCoreApplication::processEvents();   // the rule runs once the cell is written
}

// Enters the grid cell (row, column) and leaves it for the next column, as the cursor keys
// do (the read-only figure cells are ruled as they are left).
void passCell(ReturnDocumentWindow& w, int row, int column)
{
    // The rule hangs on the change of current cell, so the cell must first be made current and
    // then left. The next column has to exist: for the amount, column 8, the move ends on the tax
    // type in column 9.
    w.grid()->prepareEntry();
    framework::GridModel* m = w.grid()->model();
    w.grid()->Grid1->setCurrentIndex(m->index(row, column));
    w.grid()->Grid1->setCurrentIndex(m->index(row, column + 1));
}

}  // namespace

// Runs the whole life of a return once per side. The sides have their own tables and counters, so
// what the first pass leaves behind does not disturb the second.
TEST_F(ReturnDocumentWindows, NewPullSaveAndDeleteLinkAndFreeTheStockLines)
{
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.header);
        note(s, "N1", "2007-01-10");
        ReturnDocumentWindow w(declOf(s));
        EXPECT_EQ(w.windowTitle(), S(s.caption));
        test::Boxes boxes;
        w.toolbar()->click(cmdmenu::New);
        // Sales goes on from the seeded B00041; purchase starts its own series.
        const QString preview = s.side == ReturnSide::Sales ? S("B00042") : S("P00001");
        EXPECT_EQ(w.header()->value(S("billno")).toString(), preview);
        // With running numbers the number box is closed to the clerk. NumberingAtNewAndSave shows
        // it open when the mode is the typed one.
        EXPECT_FALSE(w.controls()->control<framework::fgetkey>(S("fgetkey1"))->Text1->isEnabled());
        EXPECT_EQ(w.header()->value(S("recptype")).toInt(), 1);
        EXPECT_EQ(w.header()->value(S("datadate")).toDate(), QDate::currentDate());
        w.header()->replace(S("titleno"), S("T1"));
        typeParty(w, s.side == ReturnSide::Sales ? "C1" : "S1");
        EXPECT_EQ(w.header()->value(w.side().nameField).toString(), s.side == ReturnSide::Sales ? S("客戶一") : S("廠商一"));
        if (s.side == ReturnSide::Sales) {
            EXPECT_EQ(w.header()->value(S("idno")).toString(), S("12345678"));
        }
        pullWithDefaults(w);
        store::Cursor& l = linesOf(w);
        ASSERT_EQ(l.rowCount(), 2);
        // The header figures are the sums over both pulled lines: tax 5 + 5 = 10 and a total of
        // 200 + 10 = 210.
        EXPECT_EQ(w.header()->value(S("amount")).toDouble(), 200);   // 100 + 100
        EXPECT_EQ(w.header()->value(S("tax")).toDouble(), 10);
        EXPECT_EQ(w.header()->value(S("tamount")).toDouble(), 210);
        // The first line names the invoice it reduces: its date comes with it.
        const QString invoice = s.side == ReturnSide::Sales ? S("AB12345678") : S("CD12345678");
        typeCell(w, 0, 1, invoice);
        l.goTop();
        EXPECT_EQ(l.value(S("recpdate")).toDate(), s.side == ReturnSide::Sales ? QDate(2007, 1, 5) : QDate(2007, 1, 6));
        // The answer must be lined up before the click, since the question is asked while Save is
        // still running. No ends the work and leaves the window idle; Yes would start another
        // document, as YesAfterANewDocumentStartsTheNextWithItsNumber shows.
        boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
        w.toolbar()->click(cmdmenu::Save);
        EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
        // Nobody else took a number between New and Save, so the stored number equals the preview.
        // The two can differ, for instance when the date is changed in the per-day mode.
        const QString number = preview;
        EXPECT_EQ(scalar(S("SELECT count(*) FROM %1 WHERE billno = ?").arg(S(s.header)), {number}), S("1"));
        EXPECT_EQ(scalar(S("SELECT group_concat(line_no || ':' || recpno, ',') FROM %1 WHERE billno = ?").arg(S(s.lines)), {number}),
                  S("1:") + invoice + S(",2:"));
        // The stock line gets the invoice number of the line that took it; a line without
        // one leaves its stock line free.
        EXPECT_EQ(scalar(S("SELECT group_concat(recpno, ',') FROM st.%1 ORDER BY line_no").arg(S(s.stock))), invoice + S(","));
        boxes.expect(S("確定刪除本筆資料"), ui::IDYES);
        w.toolbar()->click(cmdmenu::Delete);
        EXPECT_EQ(scalar(S("SELECT count(*) FROM %1").arg(S(s.header))), S("0"));
        EXPECT_EQ(scalar(S("SELECT count(*) FROM %1").arg(S(s.lines))), S("0"));
        // Deleting the return must also clear the links it had set, or the stock lines would stay
        // taken by a document that is gone and no later pull could offer them.
        EXPECT_EQ(scalar(S("SELECT count(*) FROM st.%1 WHERE recpno <> ''").arg(S(s.stock))), S("0"));
    }
}

// Covers the change of links in an edit. Both lines of N1 are linked by the first save; the second
// pull swaps them for the lines of N2, and the save has to undo the old links as well as set the
// new one.
TEST_F(ReturnDocumentWindows, ARepullInAnEditFreesTheOldLinksAndLinksTheNew)
{
    const Side& s = kSides[0];
    note(s, "N1", "2007-01-10");
    ReturnDocumentWindow w(declOf(s));
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    typeParty(w, "C1");
    pullWithDefaults(w);
    typeCell(w, 0, 1, S("AB12345678"));
    // The second line gets an invoice number too, since a line without one would not link its
    // stock line and N1 would still be partly free for the next pull.
    typeCell(w, 1, 1, S("AB12345678"));
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w.toolbar()->click(cmdmenu::Save);
    ASSERT_EQ(scalar(S("SELECT count(*) FROM st.obitem WHERE recpno = 'AB12345678'")), S("2"));
    // A second note; in an edit the pull offers only its free lines and replaces the lines.
    note(s, "N2", "2007-01-11");
    w.toolbar()->click(cmdmenu::Edit);
    pullWithDefaults(w);
    store::Cursor& l = linesOf(w);
    // Two lines and not four: the pull left out the lines of N1, which are still linked in the
    // database, and put the new lines in place of the old ones instead of adding them.
    ASSERT_EQ(l.rowCount(), 2);
    l.goTop();
    EXPECT_EQ(l.value(S("tradeno")).toString(), S("N2"));
    typeCell(w, 0, 1, S("AB12345678"));
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(scalar(S("SELECT group_concat(tradeno || line_no || '=' || recpno, ',') FROM st.obitem ORDER BY tradeno, line_no")),
              S("N11=,N12=,N21=AB12345678,N22="));
}

// The purchase side is used with a failure placed in the last table a save has to change, to prove
// that the return's own tables and the stock tables succeed or fail together.
TEST_F(ReturnDocumentWindows, AFailedWriteLeavesHeaderLinesAndStockAsTheyWere)
{
    const Side& s = kSides[1];
    note(s, "N1", "2007-01-10");
    // The trigger refuses updates but not inserts, so note() could still write the stock lines and
    // the failure comes at the moment the save links one of them.
    exec(S("CREATE TRIGGER st.refuse_link BEFORE UPDATE ON ibitem BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ReturnDocumentWindow w(declOf(s));
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    typeParty(w, "S1");
    pullWithDefaults(w);
    // The invoice number is needed for the test to bite: without it no stock line would be linked
    // and the trigger might not fire.
    typeCell(w, 0, 1, S("CD12345678"));
    boxes.expect(S("存檔不成功,請重存!"));
    w.toolbar()->click(cmdmenu::Save);
    // A write that fails ends the entry and leaves the window idle. A save refused by a check,
    // such as a blank number or a stock line already taken, keeps it in COND_NEW so that the clerk
    // can correct it.
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    EXPECT_EQ(scalar(S("SELECT count(*) FROM ipbrecp")), S("0"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM ipbritem")), S("0"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM st.ibitem WHERE recpno <> ''")), S("0"));
    // The number taken stays used.
    EXPECT_EQ(scalar(S("SELECT inpbseqno FROM seqno")), S("P00001"));
}

// A full disk on either side: the clerk is told the cause, that the certificate was not saved
// and that the number it took stays used; nothing of it is stored and the counter stays past it.
TEST_F(ReturnDocumentWindows, AFullDiskSaysTheCertificateWasNotSavedAndItsNumberStaysUsed)
{
    // Each side keeps its counter in a different table and column, so the query for it is part of
    // the case.
    const struct {
        const Side& side;
        const char* party;
        const char* taken;
        const char* counter;
    } cases[] = {
        {kSides[0], "C1", "B00042", "SELECT outpbseqno FROM tseqno"},
        {kSides[1], "S1", "P00001", "SELECT inpbseqno FROM seqno"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side.header);
        ReturnDocumentWindow w(declOf(c.side));
        test::Boxes boxes;
        w.toolbar()->click(cmdmenu::New);
        typeParty(w, c.party);
        // The long lines make the document too big for the limited database, so the write runs out
        // of room partway. They are put in before the limit is set, and the grid model is reloaded
        // because they went straight into the cursor behind its back.
        test::appendLongLines(linesOf(w), 150);
        w.grid()->model()->reload();
        test::limitTaxDatabase();
        // The leading S belongs to the text as shown() records it, not to the text expect() takes,
        // so it is cut off for the one and kept for the other.
        const QString told = S("S存檔不成功,請重存!(磁碟或資料夾已滿,折讓單未存檔,已取的號碼 %1 不再使用)").arg(S(c.taken));
        boxes.expect(told.mid(1));
        w.toolbar()->click(cmdmenu::Save);
        // The limit is lifted before the checks and before the next side, which needs room to save
        // its own number.
        test::liftTaxLimit();
        EXPECT_EQ(boxes.shown().value(0), told);
        EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
        EXPECT_EQ(scalar(S("SELECT count(*) FROM %1").arg(S(c.side.header))), S("0"));
        EXPECT_EQ(scalar(S("SELECT count(*) FROM %1").arg(S(c.side.lines))), S("0"));
        // The counter still holds the number while header and lines are empty, so taking a number
        // is not undone together with the document.
        EXPECT_EQ(scalar(S(c.counter)), S(c.taken));
    }
}

// Each case changes one cell of the first pulled line and leaves the second alone. On the sales
// side a new quantity does not touch the amount: 4 × 33.34 would be 133, yet 100 stays. On the
// purchase side it is worked out again: 133, and 5% of it, 6.65, rounds to 7. A sales amount of
// 1010 gives 50.5, which rounds to 51. Two-copy documents and the types 2 and 3 carry no tax.
TEST_F(ReturnDocumentWindows, CellRulesOfEachSide)
{
    struct Case {
        const char* what;
        int side;          // index into kSides
        int recptype;
        int column;        // 0-based grid column typed
        QVariant value;
        double amount, tax;   // of the line afterwards (starting 3 × 33.34 = 100, tax 5, type 1)
    } cases[] = {
        {"sales quantity keeps the amount", 0, 1, 5, 4, 100, 5},
        {"sales quantity on two-copy: tax 0", 0, 2, 5, 4, 100, 0},
        {"sales zero rate: tax 0", 0, 1, 9, 2, 100, 0},
        {"sales amount left: 5% of it", 0, 1, 8, 1010, 1010, 51},
        {"purchase quantity recomputes", 1, 1, 5, 4, 133, 7},
        {"purchase exempt: tax 0", 1, 1, 9, 3, 100, 0},
        {"purchase two-copy taxable: tax 0", 1, 2, 9, 1, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Side& s = kSides[c.side];
        note(s, "N1", "2007-01-10");
        ReturnDocumentWindow w(declOf(s));
        test::Boxes boxes;
        w.toolbar()->click(cmdmenu::New);
        typeParty(w, c.side == 0 ? "C1" : "S1");
        pullWithDefaults(w);
        // Set after the pull and straight in the header, so the lines already there keep the tax
        // of type 1 until a cell rule runs on them. That is why the second line still counts 5 in
        // the two-copy cases.
        w.header()->replace(S("recptype"), c.recptype);
        if (c.column == 8) {   // the amount cell takes no typing: its value set, then the cell passed
            linesOf(w).goTop();
            linesOf(w).replace(S("amount"), c.value);
            passCell(w, 0, c.column);
        } else {
            typeCell(w, 0, c.column, c.value);
        }
        store::Cursor& l = linesOf(w);
        l.goTop();
        EXPECT_EQ(l.value(S("amount")).toDouble(), c.amount);
        EXPECT_EQ(l.value(S("tax")).toDouble(), c.tax);
        // The 5 is the tax of the second line. For the sales amount case the header shows 51 + 5 =
        // 56, for a case without tax 0 + 5 = 5.
        EXPECT_EQ(w.header()->value(S("tax")).toDouble(), c.tax + 5) << "the header sums every line";
        w.toolbar()->click(cmdmenu::Abort);
        // The next case writes note N1 again on the same site, so the old note and its lines have
        // to go first; otherwise its pull would meet leftovers of this one.
        exec(S("DELETE FROM st.%1").arg(S(s.notes)));
        exec(S("DELETE FROM st.%1").arg(S(s.stock)));
    }
}

// Every line the grid makes starts taxable (tax type 1): the first line as the grid is
// entered, a line inserted, a line added below the last; typed figures give it its 5% tax
// at once. A pulled line keeps the type the pull gave it.
TEST_F(ReturnDocumentWindows, ANewLineStartsWithTaxType1)
{
    const struct {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing and
        // work on the grid they are handed.
        void (*make)(framework::xbrowse& g);
    } makers[] = {
        {"entering the empty grid", [](framework::xbrowse& g) { g.prepareEntry(); }},
        {"the insert button", [](framework::xbrowse& g) { g.Scmdbtn1->click(); }},
        {"below the last line", [](framework::xbrowse& g) { g.prepareEntry(); g.appendLine(); }},
    };
    for (const Side& s : kSides)
        for (const auto& m : makers) {
            SCOPED_TRACE(std::string(s.header) + ": " + m.what);
            ReturnDocumentWindow w(declOf(s));
            w.show();
            test::Boxes boxes;
            w.toolbar()->click(cmdmenu::New);
            m.make(*w.grid());
            store::Cursor& l = linesOf(w);
            // The new line's row depends on how it was made: entering the grid gives row 0, while
            // appending after that gives the row below. It is therefore asked from the model and
            // not assumed.
            const int row = w.grid()->model()->currentRow();
            ASSERT_GE(row, 0);
            EXPECT_EQ(w.grid()->model()->value(row, 9).toInt(), 1);
            typeCell(w, row, 5, 2);
            // The price is typed last because on the sales side a quantity alone leaves the amount
            // as it was; with the price in, 2 × 50 = 100 and the tax is 5.
            typeCell(w, row, 7, 50);
            // Typing may have moved the cursor, so it is put back on the new line before the
            // fields are read from it.
            w.grid()->model()->moveTo(row);
            EXPECT_EQ(l.value(S("taxmark")).toInt(), 1);
            EXPECT_EQ(l.value(S("amount")).toDouble(), 100);
            EXPECT_EQ(l.value(S("tax")).toDouble(), 5);
            w.toolbar()->click(cmdmenu::Abort);
        }
    // A pulled zero-rate line (note mark 3) keeps type 2 when a line is inserted after it.
    const Side& s = kSides[0];
    note(s, "N1", "2007-01-10");
    // The note's mark and the line's tax type do not use the same numbers: mark 3 on the note
    // arrives as type 2 on the line.
    exec(S("UPDATE st.outback SET taxmark = 3"));
    ReturnDocumentWindow w(declOf(s));
    w.show();
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    typeParty(w, "C1");
    pullWithDefaults(w);
    w.grid()->prepareEntry();
    w.grid()->Scmdbtn1->click();
    framework::GridModel* g = w.grid()->model();
    ASSERT_EQ(g->rowCount(), 3);
    // The grid now holds pulled, inserted, pulled. The type of the new line is 1 and is not taken
    // over from the zero-rate neighbours on either side of it.
    EXPECT_EQ(g->value(0, 9).toInt(), 2);
    EXPECT_EQ(g->value(1, 9).toInt(), 1) << "the inserted line";
    EXPECT_EQ(g->value(2, 9).toInt(), 2);
    w.toolbar()->click(cmdmenu::Abort);
}

// The sides differ in what the look-up may overwrite. Sales fills the date when it is empty and
// otherwise leaves it; purchase puts in whatever the look-up finds, so an invoice not on file
// empties a date that was typed. Neither side refuses the unknown number.
TEST_F(ReturnDocumentWindows, InvoiceNumberCellTakesTheInvoicesDateAsEachSideHasIt)
{
    struct Case {
        const char* what;
        int side;
        QDate typedDate;      // the line's date before the number cell is left
        const char* number;
        QDate after;
    } cases[] = {
        {"sales fills an empty date", 0, QDate(), "AB12345678", QDate(2007, 1, 5)},
        {"sales keeps a typed date", 0, QDate(2007, 3, 3), "AB12345678", QDate(2007, 3, 3)},
        {"sales: an invoice not on file is accepted", 0, QDate(), "ZZ00000000", QDate()},
        {"purchase overwrites a typed date", 1, QDate(2007, 3, 3), "CD12345678", QDate(2007, 1, 6)},
        {"purchase clears the date of an invoice not on file", 1, QDate(2007, 3, 3), "ZZ00000000", QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Side& s = kSides[c.side];
        ReturnDocumentWindow w(declOf(s));
        test::Boxes boxes;
        w.toolbar()->click(cmdmenu::New);
        store::Cursor& l = linesOf(w);
        // The line is made by hand so that it already has its date when the number cell is
        // written; the refresh then lets the grid see it before typeCell enters row 0.
        ASSERT_TRUE(l.append());
        l.replace(S("line_no"), 1);
        l.replace(S("recpdate"), c.typedDate);
        w.refreshForm();
        typeCell(w, 0, 1, S(c.number));
        l.goTop();
        EXPECT_EQ(l.value(S("recpdate")).toDate(), c.after);
        w.toolbar()->click(cmdmenu::Abort);
    }
}

TEST_F(ReturnDocumentWindows, PartyLookUpsDifferBySide)
{
    {
        ReturnDocumentWindow w(declOf(kSides[0]));
        test::Boxes boxes;   // a customer not on file: no message, nothing filled
        w.toolbar()->click(cmdmenu::New);
        typeParty(w, "C9");
        EXPECT_EQ(w.header()->value(S("ctmname")).toString(), QString());
        EXPECT_EQ(w.header()->value(S("ctmno")).toString(), S("C9"));
        w.toolbar()->click(cmdmenu::Abort);
    }
    ReturnDocumentWindow w(declOf(kSides[1]));
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    typeParty(w, "S1");
    EXPECT_EQ(w.header()->value(S("supname")).toString(), S("廠商一"));
    EXPECT_EQ(w.header()->value(S("addressr")).toString(), QString()) << "the address is typed on the purchase side";
    // S1 was looked up first so that there is a name to keep. An unknown code brings the message
    // but leaves both the new code and the old name, whereas an empty code clears the name and no
    // message is lined up for it.
    boxes.expect(S("資料不在檔內"));
    typeParty(w, "S9");
    EXPECT_EQ(w.header()->value(S("supname")).toString(), S("廠商一")) << "the name stays";
    EXPECT_EQ(w.header()->value(S("supno")).toString(), S("S9"));
    typeParty(w, "");
    EXPECT_EQ(w.header()->value(S("supname")).toString(), QString());
    w.toolbar()->click(cmdmenu::Abort);
}

// Goes through two numbering modes on one open window. The mark is changed between the two
// documents, so the mode has to be read again at New and not once when the window is built.
TEST_F(ReturnDocumentWindows, NumberingAtNewAndSave)
{
    // Per day: the preview follows the date box; the save takes the number for the date it
    // holds then. Typed: a blank number is refused at save.
    test::setMark(302, S("2"));
    ReturnDocumentWindow w(declOf(kSides[0]));
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    // In the per-day mode New gives no number yet, although the date is already filled; the
    // preview comes when the date box is left. It is the date followed by a two-digit count, so
    // 2007/01/31 gives 2007013101.
    EXPECT_EQ(w.header()->value(S("billno")).toString(), QString());
    w.controls()->setValue(S("datadate"), S("2007/01/31"));
    w.header()->replace(S("datadate"), QDate(2007, 1, 31));
    EXPECT_TRUE(w.dateLeft());
    EXPECT_EQ(w.header()->value(S("billno")).toString(), S("2007013101"));
    // The date is changed without running the leave rule, so the preview on screen still belongs
    // to 31 January. The save must give 2007020101, which shows that it does not simply store the
    // preview.
    w.header()->replace(S("datadate"), QDate(2007, 2, 1));
    w.controls()->setValue(S("datadate"), S("2007/02/01"));
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(scalar(S("SELECT billno FROM obrecp")), S("2007020101"));

    test::setMark(302, S("1"));
    w.toolbar()->click(cmdmenu::New);
    EXPECT_TRUE(w.controls()->control<framework::fgetkey>(S("fgetkey1"))->Text1->isEnabled());
    boxes.expect(S("序號沒有輸入"));
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_NEW);
    // The one row is the document of the first half; the refused save added none.
    EXPECT_EQ(scalar(S("SELECT count(*) FROM obrecp")), S("1"));
}

TEST_F(ReturnDocumentWindows, AReturnLineTakenMeanwhileRefusesTheSave)
{
    const Side& s = kSides[0];
    note(s, "N1", "2007-01-10");
    ReturnDocumentWindow w(declOf(s));
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    typeParty(w, "C1");
    pullWithDefaults(w);
    typeCell(w, 0, 1, S("AB12345678"));
    // Stands for another document linking the stock line after this window pulled it. The pull saw
    // the line free, so the save has to look again, and its message names the number found there.
    exec(S("UPDATE st.obitem SET recpno = 'AB00000001' WHERE tradeno = 'N1' AND line_no = 1"));
    boxes.expect(S("已由[ AB00000001 ]使用"));
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_NEW);
    EXPECT_EQ(scalar(S("SELECT count(*) FROM obrecp")), S("0"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM obritem")), S("0"));
    // The refusal comes after the number was taken, so B00042 is used up although nothing was
    // stored under it.
    EXPECT_EQ(scalar(S("SELECT outpbseqno FROM tseqno")), S("B00042")) << "the number taken stays used";
}

namespace {

// A search or browse window standing in for the query windows: it hands `number` back in
// `variable` and closes at once.
void registerHandBack(const char* name, const char* variable, const QString& number)
{
    // The lambda outlives this function and runs when the window is opened. It holds a copy of the
    // number but just the pointer to the variable's name, so callers must pass a string literal or
    // something that lives as long.
    core::windowRegistry().add(S(name), core::WindowMode::Modal, [variable, number](const core::WindowArgs&) -> QWidget* {
        auto* d = new QDialog;
        core::globals().setText(S(variable), number);
        // The accept is queued, not called, since the dialog is not running yet at this point.
        // With the dialog as context the timer is dropped if the dialog goes first.
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
}

}  // namespace

// The window opens on B00001, so the cases that end without a choice are told apart from the
// others by staying there. Each window has its own sign for no choice: NOSHOW from the search,
// blanks from the browse.
TEST_F(ReturnDocumentWindows, SearchAndBrowseGoToTheChosenDocument)
{
    exec(S("INSERT INTO obrecp (billno, datadate) VALUES ('B00001', '2007-01-01'), ('B00002', '2007-01-02'), "
           "('B00003', '2007-01-03')"));
    exec(S("INSERT INTO obritem (billno, line_no, goodno) VALUES ('B00002', 1, 'G2')"));
    struct Case {
        const char* window;
        const char* chosen;
        const char* lands;
    } cases[] = {
        {"obrecpsfmt", "B00002", "B00002"},
        {"obrecpsfmt", "NOSHOW", "B00001"},   // cancelled: the window stays
        {"lookobrbrs", "B00003", "B00003"},
        {"lookobrbrs", "          ", "B00001"},   // left without a choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.chosen);
        // The same name is added again in the next case, and that entry has to replace the earlier
        // one; otherwise the NOSHOW case would still land on B00002.
        registerHandBack(c.window, "cBillno", S(c.chosen));
        ReturnDocumentWindow w(declOf(kSides[0]));
        test::Boxes boxes;
        if (QLatin1String(c.window) == QLatin1String("obrecpsfmt"))
            w.toolbar()->click(cmdmenu::Search);
        else
            w.navigator()->browbtn->click();
        EXPECT_EQ(w.header()->value(S("billno")).toString(), S(c.lands));
        if (QLatin1String(c.lands) == QLatin1String("B00002")) {
            linesOf(w).goTop();
            EXPECT_EQ(linesOf(w).value(S("goodno")).toString(), S("G2")) << "the lines follow";
        }
    }
}

// Yes to the question chains straight into the next New. No party and no lines are given, so it
// also shows that a document without them can be saved.
TEST_F(ReturnDocumentWindows, YesAfterANewDocumentStartsTheNextWithItsNumber)
{
    ReturnDocumentWindow w(declOf(kSides[0]));
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    w.header()->replace(S("titleno"), S("T1"));
    w.refreshForm();
    boxes.expect(S("存檔完成,是否繼續"), ui::IDYES);
    w.toolbar()->click(cmdmenu::Save);
    // Just the first document is stored. B00043 is a preview on the form and is given up by the
    // abort at the end.
    EXPECT_EQ(scalar(S("SELECT group_concat(billno) FROM obrecp")), S("B00042"));
    EXPECT_EQ(w.pcondflag, framework::COND_NEW);
    EXPECT_EQ(w.header()->value(S("billno")).toString(), S("B00043"));
    EXPECT_EQ(w.header()->value(S("recptype")).toInt(), 1);
    EXPECT_EQ(core::globals().text(S("cAmopic")), S("99999999999999"));
    EXPECT_EQ(core::globals().text(S("cPripic")), S("99999999999.99"));
    w.toolbar()->click(cmdmenu::Abort);
}

// Only the control is emptied, as a clerk would clear the box. The result of dateLeft says whether
// the focus may move on: OK means stay and correct, Cancel means leave with no date, and then no
// number is previewed either.
TEST_F(ReturnDocumentWindows, AnEmptyDateInTheDateModesAsksOkOrCancel)
{
    test::setMark(304, S("3"));
    ReturnDocumentWindow w(declOf(kSides[1]));
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    w.controls()->setValue(S("datadate"), QString());
    boxes.expect(S("日期未輸入"), ui::IDOK);
    EXPECT_FALSE(w.dateLeft()) << "OK keeps the focus in the date box";
    boxes.expect(S("日期未輸入"), ui::IDCANCEL);
    EXPECT_TRUE(w.dateLeft());
    EXPECT_EQ(w.header()->value(S("billno")).toString(), QString());
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(ReturnDocumentWindows, GoodsCellFillsTheName)
{
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.header);
        ReturnDocumentWindow w(declOf(s));
        test::Boxes boxes;
        w.toolbar()->click(cmdmenu::New);
        // The new document has no lines yet; typeCell enters the grid first, which makes the line
        // this goods number goes into.
        typeCell(w, 0, 3, S("G2"));
        linesOf(w).goTop();
        EXPECT_EQ(linesOf(w).value(S("goodname")).toString(), S("螺帽"));
        w.toolbar()->click(cmdmenu::Abort);
    }
}

// Typing into a quantity cell and moving on with Tab, as the clerk does: the rule runs and
// the grid goes on to the next cell of the same line.
TEST_F(ReturnDocumentWindows, TypingAQuantityAndTabbingOnRulesTheLineAndMovesOn)
{
    // The purchase side is chosen because there a quantity changes the amount, so the rule leaves
    // a visible mark: 4 × 33.34 gives 133 with tax 7.
    const Side& s = kSides[1];
    note(s, "N1", "2007-01-10");
    ReturnDocumentWindow w(declOf(s));
    w.resize(800, 500);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    typeParty(w, "S1");
    pullWithDefaults(w);
    // The pull window took the activation while it was open, so the window is activated and waited
    // for a second time before keys are sent to it.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    framework::ItemGridView* view = w.grid()->Grid1;
    view->setFocus();
    w.grid()->prepareEntry();
    const QModelIndex quantity = w.grid()->model()->index(0, 5);
    view->setCurrentIndex(quantity);
    view->edit(quantity);
    // The editor exists only while the cell is being edited, and the view creates it as a child of
    // its viewport, so it can be looked up only after edit().
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no cell editor";
    // The cell holds 3; with its text selected the typed 4 replaces it instead of being added to
    // it.
    editor->selectAll();
    QTest::keyClicks(editor, S("4"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    store::Cursor& l = linesOf(w);
    l.goTop();
    EXPECT_EQ(l.value(S("tradeqty")).toDouble(), 4);
    EXPECT_EQ(l.value(S("amount")).toDouble(), 133);
    EXPECT_EQ(l.value(S("tax")).toDouble(), 7);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(view->currentIndex().column(), 6);
    w.toolbar()->click(cmdmenu::Abort);
}
