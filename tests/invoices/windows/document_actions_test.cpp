// The window side of the shared document save and delete, on a record window over the
// sales invoices: the delete's move to the following invoice (or to the new last one with
// next and last off), the release of the stock lines, and the state after a failed save.

#include "invoices/windows/document_actions.h"

#include "../sales_site.h"
#include "core/init.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/patterns/record_pattern.h"
#include "framework/rules/entry_rule.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::invoices;
using test::sqlExec;
using test::sqlValue;

namespace {

// The window opens the header and both line views in its own session. DocumentSave and
// deleteDocument work on that session through kDoc, so the view names in the two declarations have
// to agree.
const framework::RecordDecl kWindow{
    .name = "docprobe",
    .caption = "單據",
    .header = "outrecp_v",
    .mainkey = "recpno",
    .items = {{.view = "outritem_v"}, {.view = "outritem2_v"}},
};

// Besides the views, the stock part ties the goods lines to opitem: the delete uses it to release
// the shipment lines that the invoice holds.
const DocumentDecl kDoc{
    .header = QStringLiteral("outrecp_v"),
    .numberField = QStringLiteral("recpno"),
    .dateField = QStringLiteral("recpdate"),
    .lines = {{QStringLiteral("outritem_v"), QStringLiteral("imaxnop")}, {QStringLiteral("outritem2_v"), QStringLiteral("imaxnor")}},
    .stock = {.table = QStringLiteral("opitem"), .lineView = QStringLiteral("outritem_v"), .storedLines = QStringLiteral("outritem")},
};

class DocumentActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedSales();
        test::addShipment(QStringLiteral("S1"), 2);
        for (const char* n : {"AB00000100", "AB00000101", "AB00000102"})
            sqlExec(QStringLiteral("INSERT INTO outrecp (recpno, titleno) VALUES (?, 'C1')"), {QString::fromLatin1(n)});
        sqlExec(QStringLiteral("INSERT INTO outritem (recpno, line_no, tradeno, line2_no, pkno) VALUES "
                               "('AB00000101', 1, 'S1', 1, 1), ('AB00000102', 1, 'S1', 2, 1)"));
        // The link is kept on both sides: the invoice line names the shipment line, and the
        // shipment line names its invoice. The seed sets both, as the delete has to clear both.
        sqlExec(QStringLiteral("UPDATE st.opitem SET recpno = CASE line_no WHEN 1 THEN 'AB00000101' ELSE 'AB00000102' END"));
        core::Init(2);
        // The window is made last, so its views find the seeded invoices when it opens.
        w = std::make_unique<framework::RecordWindow>(kWindow);
        w->open();
    }
    // The window and its session go first, while the store of the site still exists.
    void TearDown() override { w.reset(); }

    QString current() const { return w->header()->value(QStringLiteral("recpno")).toString(); }
    void goTo(const QString& number) { ASSERT_TRUE(goToNumber(*w->header(), QStringLiteral("recpno"), number)); }

    test::TempSite site;
    test::Boxes boxes;
    std::unique_ptr<framework::RecordWindow> w;
};

TEST_F(DocumentActionsTest, DeleteMovesToTheFollowingInvoiceAndReleasesItsStockLines)
{
    goTo(QStringLiteral("AB00000101"));
    // The answer is queued before the call because the question comes up inside deleteDocument.
    boxes.expect(QStringLiteral("確定刪除本筆資料"), ui::IDYES);
    EXPECT_EQ(deleteDocument(*w, kDoc).status, QStringLiteral("COMMIT"));
    EXPECT_EQ(current(), QStringLiteral("AB00000102"));
    // Next stays on although 102 is now the last invoice; moving to a follower does not turn it
    // off. The next test has the case where it does go off.
    EXPECT_TRUE(w->navigator()->nextbtn->isEnabled());
    EXPECT_EQ(test::stockHolder(QStringLiteral("S1"), 1), QString());
    // Only the line of the deleted invoice is released; the other line of the same shipment keeps
    // its holder.
    EXPECT_EQ(test::stockHolder(QStringLiteral("S1"), 2), QStringLiteral("AB00000102"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outritem WHERE recpno = 'AB00000101'")).toInt(), 0);
    // The lines shown are those of the invoice reached.
    EXPECT_EQ(w->session().cursor(QStringLiteral("outritem_v"))->value(QStringLiteral("line2_no")).toInt(), 2);
}

TEST_F(DocumentActionsTest, DeletingTheLastInvoiceLandsOnTheNewLastWithNextAndLastOff)
{
    goTo(QStringLiteral("AB00000102"));
    boxes.expect(QStringLiteral("確定刪除本筆資料"), ui::IDYES);
    EXPECT_EQ(deleteDocument(*w, kDoc).status, QStringLiteral("COMMIT"));
    // No invoice follows 102, so the window falls back to 101, the last one left.
    EXPECT_EQ(current(), QStringLiteral("AB00000101"));
    EXPECT_FALSE(w->navigator()->nextbtn->isEnabled());
    EXPECT_FALSE(w->navigator()->endbtn->isEnabled());
    EXPECT_TRUE(w->navigator()->topbtn->isEnabled());
    EXPECT_EQ(test::stockHolder(QStringLiteral("S1"), 2), QString());
}

TEST_F(DocumentActionsTest, DeclinedOrRefusedDeleteChangesNothing)
{
    goTo(QStringLiteral("AB00000101"));
    boxes.expect(QStringLiteral("確定刪除本筆資料"), ui::IDNO);
    EXPECT_EQ(deleteDocument(*w, kDoc).status, QStringLiteral("ABORT"));
    // Here the caller's own check says no. No answer is queued for this call, as the refusal needs
    // no question, and the status is the same ABORT as for a declined one.
    EXPECT_EQ(deleteDocument(*w, kDoc, [] { return false; }).status, QStringLiteral("ABORT"));
    EXPECT_EQ(current(), QStringLiteral("AB00000101"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outrecp")).toInt(), 3);
    EXPECT_EQ(test::stockHolder(QStringLiteral("S1"), 1), QStringLiteral("AB00000101"));
}

TEST_F(DocumentActionsTest, FailedSaveOfANewInvoiceLeavesTheWindowIdleOnTheLastInvoice)
{
    w->toolbar()->click(framework::cmdmenu::New);
    ASSERT_EQ(w->pcondflag, framework::COND_NEW);
    // Invoice 100 already exists, so the save fails in the store and not in a check of the window.
    w->header()->replace(QStringLiteral("recpno"), QStringLiteral("AB00000100"));   // taken meanwhile
    store::Cursor* lines = w->session().cursor(QStringLiteral("outritem2_v"));
    // The added line gives the failed save something to undo; the count at the end shows that it
    // was not left behind without a header.
    ASSERT_TRUE(lines->appendRow({}));
    lines->replace(QStringLiteral("line_no"), 1);
    DocumentSave save(kDoc);
    boxes.expect(kSaveFailed.mid(1));
    const SaveOutcome o = save.run(w->session(), true, {});
    EXPECT_EQ(o.end, SaveEnd::Failed);
    // The false return tells the caller not to go on with another new invoice. The window is put
    // back to idle on the last stored invoice, since the one being entered has no row to show.
    EXPECT_FALSE(settleSave(*w, kDoc, o, true));
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    EXPECT_EQ(current(), QStringLiteral("AB00000102"));
    EXPECT_TRUE(w->toolbar()->newbtn->isEnabled());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outritem2")).toInt(), 0);
}

TEST_F(DocumentActionsTest, SavedNewInvoiceAsksToContinue)
{
    // No comes first because it leaves the window idle, ready for the next click on New. Yes
    // leaves it in a new invoice, which ends the loop.
    for (const int answer : {ui::IDNO, ui::IDYES}) {
        w->toolbar()->click(framework::cmdmenu::New);
        w->header()->replace(QStringLiteral("recpno"), answer == ui::IDNO ? QStringLiteral("AB00000103") : QStringLiteral("AB00000104"));
        DocumentSave save(kDoc);
        const SaveOutcome o = save.run(w->session(), true, {});
        ASSERT_EQ(o.end, SaveEnd::Saved) << o.message.toStdString();
        boxes.expect(kContinueQuestion.mid(1), answer);
        EXPECT_EQ(settleSave(*w, kDoc, o, true), answer == ui::IDYES);
        EXPECT_EQ(w->pcondflag, answer == ui::IDYES ? framework::COND_NEW : framework::COND_IDLE);
    }
    // Three seeded and two saved invoices make five; the new one opened after Yes is not stored
    // yet.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outrecp")).toInt(), 5);
}

TEST_F(DocumentActionsTest, FailedDeleteLeavesTheInvoiceItsLinesAndItsStockLinesAsTheyWere)
{
    // The store refuses the delete of the lines (a real failure of the write, inside the
    // transaction, after the stock lines were released in it).
    sqlExec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON main.outritem BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    goTo(QStringLiteral("AB00000101"));
    boxes.expect(QStringLiteral("確定刪除本筆資料"), ui::IDYES);
    boxes.expect(kSaveFailed.mid(1) + QStringLiteral("(資料寫入失敗: refused)"));   // with what the store met
    // REVERT marks a delete that was begun and undone, unlike ABORT, where it never started.
    EXPECT_EQ(deleteDocument(*w, kDoc).status, QStringLiteral("REVERT"));
    // The trigger is temporary and belongs to this connection, so it is dropped on the same one
    // once the delete has failed.
    sqlExec(QStringLiteral("DROP TRIGGER temp.refuse"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outrecp")).toInt(), 3);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT count(*) FROM outritem WHERE recpno = 'AB00000101'")).toInt(), 1);
    // The release of the stock line had already been written inside the transaction, so finding
    // the holder again shows that the rollback covered st as well as main.
    EXPECT_EQ(test::stockHolder(QStringLiteral("S1"), 1), QStringLiteral("AB00000101"));
    EXPECT_EQ(current(), QStringLiteral("AB00000102"));   // the last invoice
    // The header row carries no pending change, so a later save cannot write remains of the failed
    // delete.
    EXPECT_EQ(w->header()->rowState(), store::RowState::Unchanged);
}

}  // namespace

