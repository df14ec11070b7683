// The purchase invoice window through its life cycle: the one tax rule, the supplier
// look-up, the receipt pull, the save's three checks in order, a typed amount not surviving
// the save, the receipt lines linked and freed, and two workstations saving one number.

#include "invoices/windows/inprecp.h"

#include "../full_disk.h"
#include "invoice_window_site.h"
#include "core/settings_file.h"
#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/xbrowse.h"
#include "invoices/windows/register_windows.h"
#include "invoices/windows/stock_pull_windows.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;
using invoices::windows::Inprecp;

namespace {

using test::exec;
using test::S;
using test::scalar;

// Drives the purchase invoice window as a clerk would and checks the result in its cursors, its
// controls and, by direct SQL, the tables. Each fixture test opens a fresh site and seeds it here;
// most then press New, fill the header, pull receipt lines through the modal pull window and save.
// Message boxes and modal windows block the click that raises them, so their answers are arranged
// before that click. Windows and SQL checks share one global connection, which the two-process
// test closes while its children work.
void siteRows()
{
    test::startInvoiceWindows();
    exec(S("INSERT INTO ga.company (titleno, titlename) VALUES ('T1', '甲公司')"));
    exec(S("INSERT INTO st.sup (supno, supname) VALUES ('S1', '廠商一')"));
    exec(S("INSERT INTO st.goods (goodno, goodname, unit) VALUES ('G1', '螺絲', '個')"));
    // Receipts of S1: R1 three-copy (two lines), R2 two-copy, R3 zero rate.
    exec(S("INSERT INTO st.inp (tradeno, supno, tradedate, taxmark) VALUES ('R1', 'S1', '2007-01-10', 1), "
           "('R2', 'S1', '2007-01-11', 2), ('R3', 'S1', '2007-01-12', 3)"));
    // R1 comes to 250: 3 × 33.336 gives 100 in whole amounts, and the second line adds 150. Five
    // per cent of that is 12.5, so the expected tax of 13 also tests the rounding.
    exec(S("INSERT INTO st.ipitem (tradeno, line_no, goodno, tradeqty, saleprice) VALUES ('R1', 1, 'G1', 3, 33.336), "
           "('R1', 2, 'G1', 1, 150), ('R2', 1, 'G1', 1, 70), ('R3', 1, 'G1', 1, 90)"));
}

// Fills a new invoice's header as typing does.
void fillHeader(Inprecp& w, const char* number, int recptype = 1, int taxmark = 1)
{
    // Values go straight into the header row, and refreshForm at the end brings them to the
    // controls. The invoice date is not filled: Save refuses a blank one, so these tests rely on
    // New to supply it.
    store::Cursor* h = w.header();
    h->replace(S("recpno"), S(number));
    h->replace(S("titleno"), S("T1"));
    h->replace(S("supno"), S("S1"));
    h->replace(S("brecpmoth"), S("9601"));
    h->replace(S("erecpmoth"), S("9602"));
    h->replace(S("recptype"), recptype);
    h->replace(S("taxmark"), taxmark);
    w.refreshForm();
}

// Call this after fillHeader, since the pull window does not open without a company and a
// supplier.
void pullWithDefaults(Inprecp& w)
{
    bool seen = false;
    // The click on Scmdbtn1 does not return until the modal window closes, so the code that
    // presses its button is queued first and runs inside that window's event loop.
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<invoices::windows::StockPullWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        seen = true;
        p->Command1->click();
    });
    w.Scmdbtn1->click();
    // Without this check, a pull window that failed to open would look like a pull that found no
    // lines.
    EXPECT_TRUE(seen);
}

// The cursor belongs to the window's session, so the reference must not be kept longer than the
// window.
store::Cursor& linesOf(Inprecp& w) { return *w.session().cursor(S("inpritem_v")); }

class InprecpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        siteRows();
    }
    test::TempSite site;
};

}  // namespace

// Tax is 5 per cent, rounded to a whole amount, for kinds 1 and 3 with tax type 1, and zero
// otherwise. 1010 gives 50.5, so 51; 1009 gives 50.45, so 50. One window serves all cases, so a
// zero case must also clear the tax left by the one before.
TEST_F(InprecpWindow, OneTaxRuleByKindAndTaxType)
{
    struct Case {
        int recptype, taxmark;
        double amount, tax;
    } cases[] = {
        {1, 1, 250, 13}, {3, 1, 1010, 51}, {1, 1, 1009, 50}, {2, 1, 250, 0}, {1, 2, 250, 0}, {1, 3, 250, 0}, {3, 2, 250, 0},
    };
    Inprecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.recptype) + "/" + std::to_string(c.taxmark) + " " + std::to_string(c.amount));
        w.header()->replace(S("recptype"), c.recptype);
        w.header()->replace(S("taxmark"), c.taxmark);
        w.header()->replace(S("amount"), c.amount);
        // Replacing the amount only sets the row; this call is what works out tax and total from
        // it.
        w.amountLeft();
        EXPECT_EQ(w.header()->value(S("tax")).toDouble(), c.tax);
        EXPECT_EQ(w.header()->value(S("tamount")).toDouble(), c.amount + c.tax);
    }
    // The last case left amount 250 and a rule tax of 0, so 257 can only come from keeping the
    // typed 7.
    w.header()->replace(S("tax"), 7);
    w.taxLeft();
    EXPECT_EQ(w.header()->value(S("tamount")).toDouble(), 257) << "the total takes a typed tax";
}

// A saved three-copy invoice of 360 carries tax 18 and total 378; in its edit a click on
// another kind or tax type recomputes both at once, in the row and in the boxes.
TEST_F(InprecpWindow, ClickingAnotherKindOrTaxTypeRecomputesTaxAndTotal)
{
    // The row is inserted before the window is built, so the window opens on it and Edit has an
    // invoice to work on.
    exec(S("INSERT INTO inprecp (recpno, titleno, supno, recpdate, recptype, taxmark, amount, tax, tamount) "
           "VALUES ('AA00000009', 'T1', 'S1', '2007-01-10', 1, 1, 360, 18, 378)"));
    Inprecp w;
    w.show();
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::Edit);
    ASSERT_EQ(w.pcondflag, framework::COND_EDIT);
    // The clicks build on each other. Opkey2 sets the kind and Opkey1 the tax type: kind 2 drops
    // the tax to 0, kind 3 brings back 18, and with kind 3 still set tax types 2 and 3 give 0
    // until type 1 restores 18.
    const struct {
        const char* group;
        int option;
        double tax;
    } clicks[] = {{"Opkey2", 2, 0}, {"Opkey2", 3, 18}, {"Opkey1", 2, 0}, {"Opkey1", 3, 0}, {"Opkey1", 1, 18}, {"Opkey2", 1, 18}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(std::string(c.group) + " option " + std::to_string(c.option));
        auto* group = w.controls()->control<framework::opkey>(S(c.group));
        QRadioButton* option = group->option(c.option);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));   // on its caption
        EXPECT_EQ(w.header()->value(S("tax")).toDouble(), c.tax);
        EXPECT_EQ(w.header()->value(S("tamount")).toDouble(), 360 + c.tax);
        // The boxes are read apart from the row, because the row could be right while the form
        // still shows the old figures.
        EXPECT_EQ(w.controls()->value(S("Getkey6")).toString().trimmed().toDouble(), c.tax);
        EXPECT_EQ(w.controls()->value(S("Getkey7")).toString().trimmed().toDouble(), 360 + c.tax);
    }
    EXPECT_EQ(w.header()->value(S("amount")).toDouble(), 360) << "the amount stays as it was";
}

// supplierLeft returns whether the focus may leave: true for a known code or a blank one, false
// for an unknown one. It reads the code from the control, which is why the test sets Fgetkey3 and
// not the header row.
TEST_F(InprecpWindow, SupplierLookUpKeepsTheFocusOnAnUnknownCode)
{
    Inprecp w;
    w.show();
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    w.controls()->setValue(S("Fgetkey3"), S("S1"));
    EXPECT_TRUE(w.supplierLeft());
    EXPECT_EQ(w.header()->value(S("supname")).toString(), S("廠商一"));
    boxes.expect(S("資料不在檔內"));
    w.controls()->setValue(S("Fgetkey3"), S("S9"));
    EXPECT_FALSE(w.supplierLeft());
    w.controls()->setValue(S("Fgetkey3"), S(""));
    EXPECT_TRUE(w.supplierLeft());
    // A blank code is accepted but must also clear the name, or the invoice would show a supplier
    // it no longer has.
    EXPECT_EQ(w.header()->value(S("supname")).toString(), QString());
}

// A receipt's tax mark is numbered differently from the invoice's. Kind 1 with tax type 1 takes
// receipts marked 1, kind 2 takes those marked 2, and kind 1 with tax type 2 takes the zero-rate
// ones marked 3. Kind 1 with tax type 3 matches no receipt, so amount and tax stay 0.
TEST_F(InprecpWindow, PullKeepsTheReceiptsOfTheKindAndTaxType)
{
    struct Case {
        int recptype, taxmark;
        QString receipts;
        double amount, tax;
    } cases[] = {
        {1, 1, S("R1,R1"), 250, 13}, {2, 1, S("R2"), 70, 0}, {1, 2, S("R3"), 90, 0}, {1, 3, S(""), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receipts.toStdString());
        Inprecp w;
        test::Boxes boxes;
        w.toolbar()->click(cmdmenu::New);
        fillHeader(w, "AA00000001", c.recptype, c.taxmark);
        pullWithDefaults(w);
        QStringList got;
        store::Cursor& l = linesOf(w);
        // goTop returns false on an empty cursor, so a pull without lines leaves the list empty.
        // R1 appears twice because each of its two lines is listed.
        for (bool more = l.goTop(); more && !l.eof(); more = l.skip(1))
            got << l.value(S("tradeno")).toString();
        EXPECT_EQ(got.join(QLatin1Char(',')), c.receipts);
        EXPECT_EQ(w.header()->value(S("amount")).toDouble(), c.amount);
        EXPECT_EQ(w.header()->value(S("tax")).toDouble(), c.tax);
        // Abort gives up the unsaved invoice, so no case leaves anything behind for the next.
        w.toolbar()->click(cmdmenu::Abort);
    }
    // Without the company or the supplier the pull stops at once.
    Inprecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    // No header is filled here, and pullWithDefaults is not used because no pull window opens to
    // be answered.
    boxes.expect(S("[ 公司別 ] 或 [ 廠商代號 ] 沒有輸入"));
    w.Scmdbtn1->click();
}

// The order is the two months, then the company, then date and number. Each refusal leaves the
// window in its new state, so the clerk can fill the gap and save again.
TEST_F(InprecpWindow, SaveChecksInOrderAndWritesNothingUntilTheyPass)
{
    struct Case {
        const char* clear;   // the field left blank
        const char* message;
    } cases[] = {
        {"brecpmoth", "發票月份起迄沒有輸入"},
        {"erecpmoth", "發票月份起迄沒有輸入"},
        {"titleno", "公司代號沒有輸入"},
        {"recpdate", "發票日期或發票號碼沒有輸入"},
        {"recpno", "發票日期或發票號碼沒有輸入"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        Inprecp w;
        test::Boxes boxes;
        w.toolbar()->click(cmdmenu::New);
        fillHeader(w, "AA00000001");
        // Every field after the cleared one is blank too: the first check that fails speaks.
        w.header()->replace(S(c.clear), QVariant());
        // With the company blank as well, the months' message proves that their check runs before
        // the company's.
        if (QLatin1String(c.clear) == QLatin1String("brecpmoth"))
            w.header()->replace(S("titleno"), QString());
        w.refreshForm();
        boxes.expect(S(c.message));
        w.toolbar()->click(cmdmenu::Save);
        EXPECT_EQ(w.pcondflag, framework::COND_NEW);
        EXPECT_EQ(scalar(S("SELECT count(*) FROM inprecp")), S("0"));
        w.toolbar()->click(cmdmenu::Abort);
    }
}

// One window carries the same invoice through all three stages, so each stage depends on the one
// before it having succeeded.
TEST_F(InprecpWindow, SaveLinksTheReceiptLinesEditFreesADroppedOneDeleteFreesAll)
{
    Inprecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    fillHeader(w, "AA00000001");
    pullWithDefaults(w);
    // A typed amount and tax give way to the lines' sum and the rule's tax.
    w.header()->replace(S("amount"), 999);
    w.header()->replace(S("tax"), 1);
    w.refreshForm();
    // Answering no ends the entry with the saved invoice still current, which the Edit below
    // needs.
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(scalar(S("SELECT amount || '/' || tax || '/' || tamount FROM inprecp")), S("250/13/263"));
    EXPECT_EQ(scalar(S("SELECT group_concat(recpno, ',') FROM st.ipitem WHERE tradeno = 'R1' ORDER BY line_no")),
              S("AA00000001,AA00000001"));
    // Edit: the second line dropped; its receipt line is free again.
    w.toolbar()->click(cmdmenu::Edit);
    store::Cursor& l = linesOf(w);
    l.goTop();
    l.skip(1);
    // Line number 0 marks a line as dropped; Save then leaves it out of the invoice and releases
    // its receipt line.
    l.replace(S("line_no"), 0);
    w.toolbar()->click(cmdmenu::Save);
    // The result "2=" also shows that a freed line holds an empty string: a NULL would make the
    // joined text NULL, and group_concat would skip it.
    EXPECT_EQ(scalar(S("SELECT group_concat(line_no || '=' || recpno, ',') FROM st.ipitem WHERE tradeno = 'R1' ORDER BY line_no")),
              S("1=AA00000001,2="));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM inpritem")), S("1"));
    // The amount is summed again from what remains: 250 less the dropped 150.
    EXPECT_EQ(scalar(S("SELECT amount FROM inprecp")), S("100"));
    boxes.expect(S("確定刪除本筆資料"), ui::IDYES);
    w.toolbar()->click(cmdmenu::Delete);
    EXPECT_EQ(scalar(S("SELECT count(*) FROM inprecp")), S("0"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM st.ipitem WHERE recpno <> ''")), S("0"));
}

// Leaving the amount field first gives 500 a tax of 25, but Save sums the lines, finds none and
// sets amount, tax and total to 0.
TEST_F(InprecpWindow, TypedAmountOnAnInvoiceWithoutLinesIsSavedAsZero)
{
    Inprecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    fillHeader(w, "AA00000002");
    w.header()->replace(S("amount"), 500);
    w.amountLeft();
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(scalar(S("SELECT amount || '/' || tax || '/' || tamount FROM inprecp")), S("0/0/0"));
}

// Two workstations saving the same new number at once: one is written, the other refused
// inside its transaction, and no lines of the two are merged.
TEST_F(InprecpWindow, TwoWorkstationsSavingOneNumberOneIsRefused)
{
    // The children are separate processes and share none of this one's memory, so the settings are
    // written out for them; the connection is then closed until both have finished.
    ASSERT_TRUE(core::writeSettings(core::globals()));
    store::connection().close();
    const QString barrier = site.path(S("barrier"));
    QDir().mkpath(barrier);
    // The two invoices pull different receipts, so only the number can clash, and any mixing of
    // their lines would show in the receipt numbers.
    test::ChildProcess a(S("InprecpChild.SaveNumber"), {site.root(), barrier, S("a"), S("R1")});
    test::ChildProcess b(S("InprecpChild.SaveNumber"), {site.root(), barrier, S("b"), S("R3")});
    // Both are started before either is waited for, because each child stops at the barrier until
    // the other arrives.
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    QStringList outcomes;
    for (test::ChildProcess* c : {&a, &b}) {
        ASSERT_TRUE(c->waitForFinished());
        ASSERT_EQ(c->exitCode(), 0) << c->output().toStdString();
        // The child's answer is picked out of its other output by the prefix "outcome ", whose 8
        // characters are then cut off.
        for (const QString& line : c->lines())
            if (line.startsWith(S("outcome ")))
                outcomes << line.mid(8);
    }
    // Either process may win, so the outcomes are sorted before they are compared.
    outcomes.sort();
    EXPECT_EQ(outcomes, (QStringList{S("refused"), S("saved")}));
    ASSERT_TRUE(site.openData());
    EXPECT_EQ(scalar(S("SELECT count(*) FROM inprecp")), S("1"));
    // Lines from both receipts would give two numbers joined by a comma, which equals neither
    // accepted value.
    const QString lines = scalar(S("SELECT group_concat(DISTINCT tradeno) FROM inpritem"));
    EXPECT_TRUE(lines == S("R1") || lines == S("R3")) << lines.toStdString();
    // The refused invoice must not have linked its receipt either, so no other receipt may carry a
    // number.
    EXPECT_EQ(scalar(S("SELECT count(*) FROM st.ipitem WHERE recpno <> '' AND tradeno <> ?"), {lines}), S("0"));
}

// Child: args site folder, barrier folder, own name, the receipt its invoice pulls.
TEST(InprecpChild, SaveNumber)
{
    // In an ordinary run there are no child arguments, and the test passes without doing anything.
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(test::openSite(args->at(0)));
    core::Init(2);
    invoices::windows::registerWindows(core::windowRegistry());
    Inprecp w;
    ui::Answerer boxes;
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w.toolbar()->click(cmdmenu::New);
    fillHeader(w, "AA00000009", 1, args->at(3) == S("R3") ? 2 : 1);   // R3 is a zero-rate receipt
    pullWithDefaults(w);
    // Both windows are filled and have pulled their lines before either saves, so neither could
    // have seen the other's number earlier and the clash falls within Save.
    ASSERT_TRUE(test::FileBarrier(args->at(1), S("save"), 2).arriveAndWait(args->at(2)));
    w.toolbar()->click(cmdmenu::Save);
    const QString shown = boxes.shown().join(S(" | "));
    const bool saved = shown.contains(S("存檔完成,是否繼續"));
    const bool refused = shown.contains(S("此編號已存在檔內"));
    // Exactly one of the two messages must have appeared; both or neither fails the child, and the
    // parent sees that in its exit code.
    EXPECT_NE(saved, refused) << boxes.shown().join(S(" | ")).toStdString();
    test::childSay(S("outcome ") + (saved ? S("saved") : S("refused")));
    store::connection().close();
}

TEST_F(InprecpWindow, QuantityAndPriceCellsRecomputeTheLineAndTheHeader)
{
    Inprecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    fillHeader(w, "AA00000003");
    pullWithDefaults(w);   // 100 + 150, tax 13
    // The grid is made ready for entry before its model is written to, since setData stands in for
    // typing in a cell.
    w.grid()->prepareEntry();
    framework::GridModel* m = w.grid()->model();
    ASSERT_TRUE(m->setData(m->index(0, 3), 6, Qt::EditRole));   // quantity 6 × 33.34
    // Pending events are run so that work the edit has queued is finished before the totals are
    // read.
    QCoreApplication::processEvents();
    store::Cursor& l = linesOf(w);
    l.goTop();
    EXPECT_EQ(l.value(S("amount")).toDouble(), 200);
    EXPECT_EQ(w.header()->value(S("amount")).toDouble(), 350);
    EXPECT_EQ(w.header()->value(S("tax")).toDouble(), 18);   // 17.5 rounded away from zero
    EXPECT_EQ(w.header()->value(S("tamount")).toDouble(), 368);
    // The second line has quantity 1, so its amount becomes 10. The header is then 200 + 10 = 210,
    // and its tax of 10.5 rounds to 11.
    ASSERT_TRUE(m->setData(m->index(1, 5), 10, Qt::EditRole));   // price of the second line
    QCoreApplication::processEvents();
    EXPECT_EQ(w.header()->value(S("amount")).toDouble(), 210);
    EXPECT_EQ(w.header()->value(S("tax")).toDouble(), 11);
}

// A receipt line taken by another invoice between this pull and this save refuses the
// save; nothing is written and the window stays in its edit state.
TEST_F(InprecpWindow, AReceiptLineTakenMeanwhileRefusesTheSave)
{
    Inprecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    fillHeader(w, "AA00000004");
    pullWithDefaults(w);
    // The line is taken by direct SQL after the pull, so the window still holds it as free and
    // only a check made during Save can notice.
    exec(S("UPDATE st.ipitem SET recpno = 'ZZ99999999' WHERE tradeno = 'R1' AND line_no = 2"));
    boxes.expect(S("已由[ ZZ99999999 ]使用"));
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_NEW);
    EXPECT_EQ(scalar(S("SELECT count(*) FROM inprecp")), S("0"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM inpritem")), S("0"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM st.ipitem WHERE recpno = 'AA00000004'")), S("0"));
}

// A full disk: the clerk is told the cause and that the invoice was not saved; its number is
// the supplier's, typed, so none is said to be used up.
TEST_F(InprecpWindow, AFullDiskSaysTheCauseAndThatTheInvoiceWasNotSaved)
{
    Inprecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    fillHeader(w, "AA00000006");
    // The many long lines make the save need more room than the limit allows. The limit is set
    // only after they are in the cursor, so that it is Save that meets it.
    test::appendLongLines(linesOf(w), 150);
    test::limitTaxDatabase();
    boxes.expect(S("存檔不成功,請重存!(磁碟或資料夾已滿,發票未存檔)"));
    w.toolbar()->click(cmdmenu::Save);
    test::liftTaxLimit();
    EXPECT_EQ(boxes.shown().value(0), S("S存檔不成功,請重存!(磁碟或資料夾已滿,發票未存檔)"));
    // A failed write ends the entry and leaves the window idle, unlike a failed check, which keeps
    // it in its new state.
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    EXPECT_EQ(scalar(S("SELECT count(*) FROM inprecp")), S("0"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM inpritem")), S("0"));
}

TEST_F(InprecpWindow, AFailedWriteLeavesNothingChanged)
{
    // The trigger stops any update of a receipt line. The pull still works because it changes
    // none; the link is written during Save, which therefore fails partway.
    exec(S("CREATE TRIGGER st.refuse_link BEFORE UPDATE ON ipitem BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    Inprecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    fillHeader(w, "AA00000005");
    pullWithDefaults(w);
    boxes.expect(S("存檔不成功,請重存!"));
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    // Neither the header nor the lines may remain, so whatever Save wrote before the failing link
    // has to be rolled back with it.
    EXPECT_EQ(scalar(S("SELECT count(*) FROM inprecp")), S("0"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM inpritem")), S("0"));
}
