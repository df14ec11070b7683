// The zero-rate details window: it opens on the first line, offers no new, delete or print;
// the goods-name default of parameter 205 when an edit begins (never while idle); the
// search's hand-back; the save of the export fields, and a save refused when another
// workstation changed the same field since the line was read.

#include "lists_site.h"

#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/base/focus_controller.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "registers/windows/outrecp0.h"
#include "support/boxes.h"
#include "support/child_process.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

using namespace tav;
using framework::cmdmenu;
using registers::windows::Outrecp0;

namespace {

// Drives the window through its toolbar and checks two places: the line it holds in memory and the
// row in the database. Each test starts from three stored lines, T1:1, T2:1 and T2:2, and opens
// its own window after the parameters are set. The search window is replaced by a dialog that
// answers through the globals, which lets a test move to a chosen line. For the save conflict, a
// second process runs the child test at the end against the same site.
class Outrecp0Test : public test::ListsSite {
protected:
    void SetUp() override
    {
        ListsSite::SetUp();
        test::setMark(113, QStringLiteral("1"));   // no "go on?" after a save
        test::setMark(205, QStringLiteral("電子零件"));
        // T2 is stored before T1 on purpose of the opening check: a window that simply took the
        // first row stored would land on T2:1, not T1:1.
        outputEntry("T2", "C1", "11502");
        outputEntry("T1", "C1", "11502");
        outputLine("T2", 1, QStringLiteral("AB00000003"), "31", "2", 300, 0);
        outputLine("T2", 2, QStringLiteral("AB00000004"), "31", "2", 400, 0);
        outputLine("T1", 1, QStringLiteral("AB00000001"), "31", "1", 100, 5);   // the lowest serial, whatever its tax type
        // Of the three lines this one alone has a goods name; T1:1 stays without one and so can
        // take the default.
        exec(QStringLiteral("UPDATE trecitem SET goodname = '機械' WHERE billno = 'T2' AND line_no = 1"));
    }
    // The search window as the user answers it: the line it hands back, or a cancel.
    static void answerSearch(const QString& billno, double lineNo)
    {
        // The function keeps its own copies of the bill and line, as it runs later, when Search is
        // clicked. Tests call this again between searches and count on the newest answer.
        core::windowRegistry().add(QStringLiteral("outrecp0sfmt"), core::WindowMode::Modal, [=](const core::WindowArgs&) {
            auto* d = new QDialog;
            core::globals().setText(QStringLiteral("cBillno"), billno);
            core::globals().set(QStringLiteral("nLine_no"), core::Value::number(lineNo));
            // Fires once an event loop runs, after the dialog has been returned to its opener;
            // accepting it here directly would close it before it was run.
            QTimer::singleShot(0, d, &QDialog::accept);
            return d;
        });
    }
    // Reads the line the window holds, written as bill and line number, such as T2:2.
    static QString current(Outrecp0& w)
    {
        return w.header()->value(QStringLiteral("billno")).toString() + QLatin1Char(':') +
               QString::number(w.header()->value(QStringLiteral("line_no")).toDouble());
    }
    static QString stored(const char* field, const char* billno, int line)
    {
        // The column name is put into the text because a column cannot be a bound value; the bill
        // and line are bound. The query goes to the database, past whatever the window holds
        // unsaved.
        return scalar(QStringLiteral("SELECT %1 FROM trecitem WHERE billno = ? AND line_no = ?").arg(QString::fromLatin1(field)),
                      {QString::fromLatin1(billno), line})
            .toString();
    }
};

TEST_F(Outrecp0Test, OpensOnTheFirstLineWithoutNewDeleteOrPrint)
{
    test::Boxes boxes;
    Outrecp0 w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("零稅率發票資料管理系統"));
    EXPECT_EQ(current(w), QStringLiteral("T1:1"));
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    for (auto b : {cmdmenu::New, cmdmenu::Delete, cmdmenu::Print})
        EXPECT_FALSE(w.toolbar()->button(b)->isVisible());
    for (auto b : {cmdmenu::Search, cmdmenu::Edit, cmdmenu::Close})
        EXPECT_TRUE(w.toolbar()->button(b)->isVisible());
    // The hidden button is clicked through the toolbar all the same, to show that hiding is not
    // the only thing that stops a new line.
    w.toolbar()->click(cmdmenu::New);   // nothing
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toInt(), 3);
}

TEST_F(Outrecp0Test, SearchMovesToTheHandedBackLineOrTheFirstOrStays)
{
    test::Boxes boxes;
    Outrecp0 w;
    w.show();
    answerSearch(QStringLiteral("T2"), 2);
    w.toolbar()->click(cmdmenu::Search);
    EXPECT_EQ(current(w), QStringLiteral("T2:2"));
    // Checks the box on screen as well as the held line, so a move that left the old values
    // showing would fail.
    EXPECT_EQ(w.controls()->value(QStringLiteral("recpno")).toString(), QStringLiteral("AB00000004"));
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);

    // The dialog is accepted here too; what marks the cancel is the bill value NOSHOW handed back,
    // not the dialog's result.
    answerSearch(QStringLiteral("NOSHOW"), 0);   // cancelled: the line stays
    w.toolbar()->click(cmdmenu::Search);
    EXPECT_EQ(current(w), QStringLiteral("T2:2"));

    // The window stands on T2:2 at this point, so ending on T1:1 shows that it moved to the first
    // line and did not just stay.
    exec(QStringLiteral("DELETE FROM trecitem WHERE billno = 'T2' AND line_no = 1"));
    answerSearch(QStringLiteral("T2"), 1);   // gone since: the first line
    w.toolbar()->click(cmdmenu::Search);
    EXPECT_EQ(current(w), QStringLiteral("T1:1"));
}

TEST_F(Outrecp0Test, TheGoodsNameDefaultAppliesOnlyWhileEditing)
{
    test::Boxes boxes;
    Outrecp0 w;
    w.show();
    w.activateWindow();
    // Idle: entering the box changes nothing in the buffered line.
    framework::focusController().moveFocusTo(w.controls()->entryWidget(QStringLiteral("goodname")));
    // Called directly as well, so the idle check does not depend on the focus change alone.
    w.fillGoodsName();
    EXPECT_EQ(w.controls()->value(QStringLiteral("goodname")).toString(), QString());
    // An empty box is not enough: the held line must also be unmarked, or a later save could write
    // a change nobody made.
    EXPECT_FALSE(w.header()->fieldChanged(QStringLiteral("goodname")));

    w.toolbar()->click(cmdmenu::Edit);
    EXPECT_EQ(w.pcondflag, framework::COND_EDIT);
    EXPECT_EQ(w.controls()->value(QStringLiteral("goodname")).toString().trimmed(), QStringLiteral("電子零件"));
    // The choice is set as code and text together; the stored value checked below is the code 3
    // alone.
    w.controls()->setValue(QStringLiteral("outtype"), QStringLiteral("3 郵寄"));
    w.controls()->setValue(QStringLiteral("youtno"), QStringLiteral("AA12345678"));
    w.controls()->setValue(QStringLiteral("tale"), QStringLiteral("2.5"));
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    EXPECT_EQ(stored("goodname", "T1", 1), QStringLiteral("電子零件"));
    EXPECT_EQ(stored("outtype", "T1", 1), QStringLiteral("3"));
    EXPECT_EQ(stored("youtno", "T1", 1), QStringLiteral("AA12345678"));
    EXPECT_EQ(stored("tale", "T1", 1).toDouble(), 2.5);

    // A line with a goods name keeps it.
    answerSearch(QStringLiteral("T2"), 1);
    w.toolbar()->click(cmdmenu::Search);
    w.toolbar()->click(cmdmenu::Edit);
    EXPECT_EQ(w.controls()->value(QStringLiteral("goodname")).toString().trimmed(), QStringLiteral("機械"));
    // Leaves the edit without saving, and the stored name is then read to show that it is
    // unchanged.
    w.toolbar()->click(cmdmenu::Abort);
    EXPECT_EQ(stored("goodname", "T2", 1), QStringLiteral("機械"));
}

TEST_F(Outrecp0Test, GoingOnAfterASaveEditsTheSameLineAgain)
{
    // Overrides the fixture's value before the window is made, so that the question after a save
    // appears in this test.
    test::setMark(113, QStringLiteral("0"));
    test::Boxes boxes;
    Outrecp0 w;
    w.show();
    w.toolbar()->click(cmdmenu::Edit);
    w.controls()->setValue(QStringLiteral("goodqty"), QStringLiteral("12"));
    // The answer has to be lined up before the click, because the box opens during the save.
    boxes.expect(QStringLiteral("存檔完畢!是否繼續"), ui::IDYES);
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_EDIT);
    EXPECT_EQ(current(w), QStringLiteral("T1:1"));
    // The quantity is already stored although editing goes on: the answer decides the state after
    // the save, not whether it happens.
    EXPECT_EQ(stored("goodqty", "T1", 1).toDouble(), 12);
    boxes.expect(QStringLiteral("存檔完畢!是否繼續"), ui::IDNO);
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    w.pickDate(QStringLiteral("enddate"));   // idle: the calendar button does nothing
}

TEST_F(Outrecp0Test, ASaveOverAnotherWorkstationsChangeIsRefusedAndKeepsTheirs)
{
    test::Boxes boxes;
    Outrecp0 w;
    w.show();
    answerSearch(QStringLiteral("T2"), 2);
    w.toolbar()->click(cmdmenu::Search);
    w.toolbar()->click(cmdmenu::Edit);
    // Typed but not saved, in the same field the other process is about to write.
    w.controls()->setValue(QStringLiteral("youtno"), QStringLiteral("MINE"));

    // Started after the line was read for editing. Had it written earlier, the window would have
    // read THEIRS and there would be no conflict.
    test::ChildProcess other(QStringLiteral("Outrecp0Child.ChangeTheCertificate"), {site.root()});
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(other.waitForFinished());
    // The exit code carries the child's own checks back; if its update failed, the save below
    // would prove nothing.
    ASSERT_EQ(other.exitCode(), 0) << other.output().toStdString();

    boxes.expect(QStringLiteral("存檔不成功!請檢查及重新輸入!(01111111111)"));
    w.toolbar()->click(cmdmenu::Save);
    // The refused save also ends the edit, so MINE is dropped and the window is idle again.
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    EXPECT_EQ(stored("youtno", "T2", 2), QStringLiteral("THEIRS"));
}

// The other workstation: writes the certificate number of line T2:2.
TEST(Outrecp0Child, ChangeTheCertificate)
{
    // In an ordinary run of all tests there are no child arguments, so this returns at once and
    // passes without touching a database.
    const auto args = test::childArgs();
    if (!args)
        return;
    // The first argument is the site folder passed by the parent test, so both processes work on
    // the same data.
    ASSERT_TRUE(test::openSite(args->at(0)));
    ASSERT_TRUE(store::connection().exec(QStringLiteral("UPDATE trecitem SET youtno = 'THEIRS' WHERE billno = 'T2' AND line_no = 2")));
}

}  // namespace
