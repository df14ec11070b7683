// What the register windows open by name: the search lands on the entry the query window
// hands back (and stays on a cancel); the bring-in asks its dates in `loadform` and replaces
// the lines; the print opens the entry print over the window's own views; the input
// register's audit rows of New, Search, Edit and Delete.

#include "../../core/set_mark.h"
#include "../../lookup/windows/query_driver.h"
#include "../audit_rows.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/patterns/criteria_window.h"
#include "framework/patterns/kvcalendar.h"
#include "framework/register_windows.h"
#include "platform/ui/msgbox.h"
#include "lookup/windows/register_windows.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "registers/windows/elsrecp.h"
#include "registers/windows/register_window.h"
#include "registers/windows/register_windows.h"
#include "registers/windows/trecp.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;
using registers::windows::Elsrecp;
using registers::windows::Trecp;

namespace {

// Values in params fill the question marks of sql in order. A failed assertion returns from this
// helper, not from the calling test, so the test goes on but is marked failed with the database's
// own error text.
void exec(const QString& sql, const QVariantList& params = {})
{
    ASSERT_TRUE(store::connection().exec(sql, params)) << store::connection().lastError().toStdString();
}

// Runs `drive` on the modal window of type W that `open` brings up.
template <class W>
void whileOpen(const std::function<void()>& open, const std::function<void(W&)>& drive)
{
    // Set by the callback once it has found a W. If open brings up no modal window, or one of
    // another type, it stays false and the check at the end fails.
    bool seen = false;
    // The timer has to be queued before open runs, because open blocks in the modal window's event
    // loop. The callback fires inside that loop, when the window is already the active modal one.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        seen = true;
        drive(*w);
        // drive may have closed the window itself, by OK or cancel. One still showing is released
        // here, as open would otherwise not return.
        if (w->isVisible())
            w->release();
    });
    // Returns after the modal window has closed, so the locals the callback holds by reference are
    // still alive while it runs.
    open();
    EXPECT_TRUE(seen);
}

// Each test gets a data site of its own and a window registry filled afresh. The registry is
// global to the process, so it is the one thing here that could carry over from test to test.
class RegisterOpens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::setMark(31, QStringLiteral("0"));
        test::setMark(113, QStringLiteral("1"));
        core::Init(2);
        // Start from an empty registry, so that a window registered by an earlier test cannot
        // answer to a name here.
        core::windowRegistry() = core::WindowRegistry();
        // The register windows open their query windows by name, so the lookup windows are
        // registered along with the registers themselves.
        lookup::windows::registerWindows(core::windowRegistry());
        registers::windows::registerWindows(core::windowRegistry());
        // C1 is closed to 2026-03-31 in clsdate and has no date in clsdate1. The input register's
        // audit test relies on the first for its refusals; the TrecpWindow tests put the same date
        // in clsdate1 to lock the output register.
        exec(QStringLiteral("INSERT INTO ga.company (titleno, clsdate, clsdate1) VALUES ('C1', '2026-03-31', '')"));
    }
    void TearDown() override { core::windowRegistry() = core::WindowRegistry(); }
    // The bring-in button pressed and its date prompt answered with `from` and `to`.
    static void bringIn(registers::windows::RegisterWindow& w, const char* from, const char* to)
    {
        // The click does not return until the prompt has closed, so callers can look at the loaded
        // lines straight after this. Messages that the load brings up must be expected before the
        // call.
        whileOpen<framework::CriteriaWindow>([&] { QTest::mouseClick(w.bringInButton(), Qt::LeftButton); },
                                             [&](framework::CriteriaWindow& p) {
                                                 // Dates are typed with the year counted from 1911:
                                                 // 115.04.01 is 2026-04-01.
                                                 p.controls()->setValue(QStringLiteral("date1"), QString::fromLatin1(from));
                                                 p.controls()->setValue(QStringLiteral("date2"), QString::fromLatin1(to));
                                                 QTest::mouseClick(p.Command1, Qt::LeftButton);
                                             });
    }
    // A new entry of company C1 and period 11504 in `w`.
    static void newEntry(framework::RecordWindow& w)
    {
        // New comes first, since it starts the entry whose company and period are then filled in.
        // Period 11504 is year 115, month 04, that is April 2026.
        w.toolbar()->click(cmdmenu::New);
        w.controls()->setValue(QStringLiteral("fgetkey2"), QStringLiteral("C1"));
        w.controls()->setValue(QStringLiteral("monthno"), QStringLiteral("11504"));
    }
    // The tracks AB (three-copy) and CD (two-copy) of 11504 and company C1's range of them.
    static void tracksOfApril()
    {
        // There is no WHERE because C1 is the one company that SetUp inserts.
        exec(QStringLiteral("UPDATE ga.company SET busitypeno = '1'"));
        // Tax type 3 goes with the three-copy track and 2 with the two-copy one; the rphead3 and
        // rphead2 columns below repeat the same pairing.
        exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB'), ('11504', '2', 'CD')"));
        // The range runs from 00000000 to 99999999 in both tracks for periods 11503 to 11504, so
        // an eight-digit number of AB or CD in those months lies within it.
        exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, rphead2, init2, final2) "
                            "VALUES ('R1', 'C1', '11503', '11504', 'AB', '00000000', '99999999', 'CD', '00000000', '99999999')"));
    }
    // Trimmed, so that padding in the field does not matter to the comparisons.
    QString billno(framework::RecordWindow& w) { return w.header()->value(QStringLiteral("billno")).toString().trimmed(); }
    // Counts the rows of the first item view the window declares, so the same helper serves Trecp
    // and Elsrecp.
    int lineCount(framework::RecordWindow& w) { return w.session().cursor(w.decl().items.front().view)->rowCount(); }
    // The windows are locals of the test bodies, so they are gone before the site is torn down
    // with the fixture.
    test::TempSite site;
};

}  // namespace

TEST_F(RegisterOpens, SearchMovesToTheEntryChosenAndACancelStays)
{
    // The query is confirmed with its dates as they open, so the lines that should be found carry
    // today's date.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    exec(QStringLiteral("INSERT INTO trecp (billno, titleno, datadate) VALUES ('T00001', 'C1', ?), ('T00002', 'C1', ?), ('T00003', 'C1', ?)"),
         {today, today, today});
    // T00002 has two lines that match, yet the list should show it once: what is chosen is an
    // entry, not a line. T00003 has today's date on its header but a line of 2020, which shows
    // that the line's date decides.
    exec(QStringLiteral("INSERT INTO trecitem (billno, line_no, recpfmt, recpdate) VALUES ('T00001', 1, '31', ?), "
                        "('T00002', 1, '31', ?), ('T00002', 2, '31', ?), ('T00003', 1, '31', '2020-01-01')"),
         {today, today, today});
    Trecp w;
    // The window opens on the first entry, so landing on T00002 later proves a move.
    ASSERT_EQ(billno(w), QStringLiteral("T00001"));
    using framework::QueryWindow;
    QStringList listed;
    // The query is confirmed unchanged, then row 1 of the result is clicked. Rows count from 0, so
    // of T00001 and T00002 this takes the second.
    whileOpen<QueryWindow>([&] { w.toolbar()->click(cmdmenu::Search); },
                           [&](QueryWindow& q) { listed = test::confirmQuery(q, {}, test::clickThen(1, test::pressOk)).keys; });
    EXPECT_EQ(listed, (QStringList{"T00001", "T00002"}));   // T00003's line is not of today
    EXPECT_EQ(billno(w), QStringLiteral("T00002"));
    // The lines must follow the header: T00002 has two, T00001 just one.
    EXPECT_EQ(lineCount(w), 2);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);

    // Cancelling from T00002 rather than from the first entry tells staying put apart from going
    // back to the top.
    whileOpen<QueryWindow>([&] { w.toolbar()->click(cmdmenu::Search); }, [](QueryWindow& q) { q.cancel(); });
    EXPECT_EQ(billno(w), QStringLiteral("T00002"));
    // A typed number that no entry has: the first entry.
    whileOpen<QueryWindow>([&] { w.toolbar()->click(cmdmenu::Search); }, [](QueryWindow& q) {
        test::confirmQuery(q, {{QStringLiteral("billno"), QStringLiteral("T09999")}}, test::pressOk);
    });
    // The window stood on T00002 before this search, so a query that finds nothing does move it.
    EXPECT_EQ(billno(w), QStringLiteral("T00001"));
}

TEST_F(RegisterOpens, BringInAsksItsDatesAndReplacesTheLines)
{
    // Two invoices fall in April and one in May. The April pair is inserted in reverse, so the
    // order of the loaded lines cannot come from the order of insertion.
    exec(QStringLiteral("INSERT INTO outrecp (recpno, recpdate, recptype, taxmark, pmark, titleno, amount, tax, tamount) VALUES "
                        "('AB00000002', '2026-04-03', 1, 1, 1, 'C1', 1000, 50, 1050), "
                        "('AB00000001', '2026-04-02', 2, 2, 1, 'C1', 500, 0, 500), "
                        "('AB00000003', '2026-05-02', 1, 1, 1, 'C1', 9, 0, 9)"));
    Trecp w;
    test::Boxes boxes;
    w.bringInLines();   // idle: nothing happens
    w.toolbar()->click(cmdmenu::New);
    // New fills in the period by itself, so emptying the company is enough to bring up the
    // message.
    w.controls()->setValue(QStringLiteral("fgetkey2"), QString());
    boxes.expect(QStringLiteral("申報年月或公司代號沒有輸入"));
    w.bringInLines();
    w.controls()->setValue(QStringLiteral("fgetkey2"), QStringLiteral("C1"));
    using framework::CriteriaWindow;
    // The prompt answered with two dates (after a first OK with none); `no` answers No to the
    // replace question that follows.
    auto dates = [&](const QString& from, const QString& to, bool no = false) {
        // The prompt is driven from inside the button's click, and boxes is shared with the test
        // body: whatever message the next OK causes has to be expected before that OK is pressed.
        whileOpen<CriteriaWindow>([&] { QTest::mouseClick(w.bringInButton(), Qt::LeftButton); }, [&](CriteriaWindow& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("載入發票資料功能視窗"));
            boxes.expect(QStringLiteral("資料日期區間沒有輸入"));
            QTest::mouseClick(p.Command1, Qt::LeftButton);   // both empty: the prompt stays
            EXPECT_TRUE(p.isVisible());
            p.controls()->setValue(QStringLiteral("date1"), from);
            p.controls()->setValue(QStringLiteral("date2"), to);
            // Expected just before the second OK, because the replace question comes up while that
            // click is being handled.
            if (no)
                boxes.expect(QStringLiteral("已經有資料，會刪除目前的資料，確定否?"), ui::IDNO);
            QTest::mouseClick(p.Command1, Qt::LeftButton);
            // The prompt closes after valid dates whether the question is answered No or not asked
            // at all.
            EXPECT_FALSE(p.isVisible());
        });
    };
    // April 2026 takes in AB00000002 and AB00000001 and leaves out AB00000003 of 2 May, hence two
    // lines.
    dates(QStringLiteral("115.04.01"), QStringLiteral("115.04.30"));
    store::Cursor* l = w.session().cursor(QStringLiteral("trecitem_v"));
    ASSERT_EQ(l->rowCount(), 2);
    // The load may leave the cursor on another row, so go to the first before reading.
    l->goTop();
    // The first line is AB00000001, with the track split off so that recpno3 holds the eight
    // digits. Its recptype 2 has become format 32.
    EXPECT_EQ(l->value(QStringLiteral("recpno3")).toString(), QStringLiteral("00000001"));
    EXPECT_EQ(l->value(QStringLiteral("recpfmt")).toString(), QStringLiteral("32"));

    // With lines on screen: the question first, and No keeps them.
    dates(QStringLiteral("115.05.01"), QStringLiteral("115.05.31"), true);
    EXPECT_EQ(l->rowCount(), 2);
    // A date that is none is asked again; a cancel changes nothing.
    whileOpen<CriteriaWindow>([&] { QTest::mouseClick(w.bringInButton(), Qt::LeftButton); }, [&](CriteriaWindow& p) {
        // Month 13 does not exist. The prompt treats such a date like an empty one, with the same
        // message, and stays open.
        p.controls()->setValue(QStringLiteral("date1"), QStringLiteral("115.13.01"));
        p.controls()->setValue(QStringLiteral("date2"), QStringLiteral("115.05.31"));
        boxes.expect(QStringLiteral("資料日期區間沒有輸入"));
        QTest::mouseClick(p.Command1, Qt::LeftButton);
        EXPECT_TRUE(p.isVisible());
        p.cancel();
    });
    EXPECT_EQ(l->rowCount(), 2);
    // Leaves the New state without saving, so the window is idle when the test ends.
    w.toolbar()->click(cmdmenu::Abort);
}

// The output bring-in says how many invoices of the dates it left out as not printed, after
// the load or after "W沒有資料"; a printed void invoice comes in empty and is saved as it is.
TEST_F(RegisterOpens, UnprintedInvoicesAreCountedAndAPrintedVoidIsSaved)
{
    test::setMark(306, QStringLiteral("0"));
    test::setMark(307, QStringLiteral("T"));
    tracksOfApril();
    // By outmark and pmark: 00000001 is printed, 00000002 printed and void, 00000003 unprinted,
    // 00000004 unprinted and void, and 00000005 unprinted but of May. April therefore loads two
    // lines and counts two left out; the void one that was not printed is counted too.
    exec(QStringLiteral("INSERT INTO outrecp (recpno, recpdate, recptype, taxmark, outmark, pmark, titleno, idno, amount, tax, tamount) VALUES "
                        "('AB00000001', '2026-04-02', 1, 1, 0, 1, 'C1', '12345676', 1000, 50, 1050), "
                        "('AB00000002', '2026-04-03', 1, 1, 1, 1, 'C1', '12345676', 500, 25, 525), "
                        "('AB00000003', '2026-04-04', 1, 1, 0, 0, 'C1', '12345676', 100, 5, 105), "
                        "('AB00000004', '2026-04-05', 1, 1, 1, 0, 'C1', '12345676', 100, 5, 105), "
                        "('AB00000005', '2026-05-02', 1, 1, 0, 0, 'C1', '12345676', 100, 5, 105)"));
    Trecp w;
    test::Boxes boxes;
    newEntry(w);
    // Expected before the bring-in, since the message appears while the prompt's OK is still being
    // handled.
    boxes.expect(QStringLiteral("另有 2 張發票尚未列印,未帶入"));
    bringIn(w, "115.04.01", "115.04.30");
    ASSERT_EQ(lineCount(w), 2);
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    // The inner query puts the lines in line_no order before group_concat joins them. The void
    // invoice, 500 and 25 in outrecp, is stored with taxno F and zero amounts; the other keeps its
    // 1000 and 50.
    EXPECT_EQ(store::connection()
                  .scalar(QStringLiteral("SELECT group_concat(recpno || ':' || taxno || ':' || amount || ':' || tax, ' ') FROM "
                                         "(SELECT * FROM trecitem ORDER BY line_no)"))
                  .toString(),
              QStringLiteral("AB00000001:1:1000:50 AB00000002:F:0:0"));

    newEntry(w);
    // Two messages in this order: May's sole invoice is unprinted, so nothing is loaded, and the
    // count of one is reported after that.
    boxes.expect(QStringLiteral("沒有資料")).expect(QStringLiteral("另有 1 張發票尚未列印,未帶入"));
    bringIn(w, "115.05.01", "115.05.31");
    EXPECT_EQ(lineCount(w), 0);
    w.toolbar()->click(cmdmenu::Abort);
}

// Purchase documents without a seller's number of their own come in with their supplier's,
// so that the formats that need one (21, 22) save without a word.
TEST_F(RegisterOpens, InputBringInTakesTheSuppliersNumber)
{
    test::setMark(308, QStringLiteral("0"));
    test::setMark(309, QStringLiteral("A"));
    tracksOfApril();
    // The seller's number exists in the supplier's record alone; the documents below leave idno
    // empty and name P1.
    exec(QStringLiteral("INSERT INTO st.sup (supno, idno) VALUES ('P1', '12345676')"));
    // Type 1 should become format 21 and type 2 format 22.
    exec(QStringLiteral("INSERT INTO inprecp (recpno, recpdate, recptype, taxmark, titleno, idno, supno, amount, tax) VALUES "
                        "('AB00000001', '2026-04-02', 1, 1, 'C1', '', 'P1', 1000, 50), "
                        "('CD00000002', '2026-04-03', 2, 1, 'C1', '', 'P1', 1050, 0)"));
    // This document comes from a second pair of tables, header and line, and its line should
    // arrive as format 23. The supplier is on the header, so the line has to take its number by
    // way of that.
    exec(QStringLiteral("INSERT INTO ipbrecp (billno, datadate, titleno, recptype, idno, supno) VALUES ('R1', '2026-04-20', 'C1', 1, '', 'P1')"));
    exec(QStringLiteral("INSERT INTO ipbritem (billno, recpno, recpdate, amount, tax, taxmark) VALUES ('R1', 'AB00000001', '2026-04-02', 100, 5, 1)"));
    Elsrecp w;
    test::Boxes boxes;
    newEntry(w);
    bringIn(w, "115.04.01", "115.04.30");
    // Two lines from inprecp and one from ipbritem.
    ASSERT_EQ(lineCount(w), 3);
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    // The 23 line stands between the 21 and the 22, so the two sources are merged into one order
    // instead of being added one after the other. All three lines carry P1's number.
    EXPECT_EQ(store::connection()
                  .scalar(QStringLiteral("SELECT group_concat(recpfmt || ':' || idno || ':' || supno, ' ') FROM "
                                         "(SELECT * FROM elsritem ORDER BY line_no)"))
                  .toString(),
              QStringLiteral("21:12345676:P1 23:12345676:P1 22:12345676:P1"));
}

// The calendar beside the entry date: nothing while idle; in New the day chosen there becomes
// the entry's date.
TEST_F(RegisterOpens, TheCalendarSetsTheEntryDateWhileEntering)
{
    // The calendar is one of the framework's own windows, which SetUp does not register.
    framework::registerWindows(core::windowRegistry());
    Trecp w;
    w.show();
    auto* calendar = w.findChild<QPushButton*>(QStringLiteral("cale_datadate"));
    ASSERT_NE(calendar, nullptr);
    // whileOpen would fail when no window appears, and that is the result wanted here, so the
    // check is written out with a timer of its own.
    bool opened = false;
    QTimer::singleShot(0, [&] { opened = QApplication::activeModalWidget() != nullptr; });
    calendar->click();
    // Runs the event loop so that the timer fires now, before opened is read.
    QTest::qWait(20);
    EXPECT_FALSE(opened);

    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    whileOpen<framework::kvcalendar>([&] { calendar->click(); }, [](framework::kvcalendar& c) {
        // Picking the day does not close the calendar; Command1 confirms it.
        c.Calendar1->setSelectedDate(QDate(2026, 4, 15));
        c.Command1->click();
    });
    // Read from the header view, so the date has reached the entry and not just the box on screen.
    EXPECT_EQ(w.header()->value(QStringLiteral("datadate")).toDate(), QDate(2026, 4, 15));
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(RegisterOpens, PrintOpensTheEntryPrintOverTheWindowsOwnViews)
{
    exec(QStringLiteral("INSERT INTO trecp (billno, titleno) VALUES ('T00001', 'C1'), ('T00002', 'C1')"));
    // The entry print stands in as a list over the caller's header view, on its current row.
    framework::PickDeclaration print;
    print.caption = QStringLiteral("銷項發票資料列印");
    print.rows = framework::PickRows::CallerCursor;
    print.source = QStringLiteral("trecp_v");
    print.columns = {{QStringLiteral("billno"), QStringLiteral("序號")}};
    // ptrecp is the name that Print opens, so this has to be in the registry before the button is
    // clicked.
    core::windowRegistry().add(QStringLiteral("ptrecp"), core::WindowMode::Modal, framework::PickWindow::factory(print));
    Trecp w;
    // Move off the first entry, or a print that always took the first row would pass as well.
    w.navigator()->next();
    QString printed;
    whileOpen<framework::PickWindow>([&] { w.toolbar()->click(cmdmenu::Print); }, [&](framework::PickWindow& p) {
        // The grid's current row should be the caller's current row. Column 0 is billno, the one
        // column declared above.
        const QModelIndex now = p.Showgrid1->Grid1->currentIndex();
        printed = p.Showgrid1->model()->text(now.row(), 0).trimmed();
    });
    EXPECT_EQ(printed, QStringLiteral("T00002"));
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
}

TEST_F(RegisterOpens, TheInputRegisterWritesItsAuditRows)
{
    test::setMark(104, QStringLiteral("1"));
    test::setMark(308, QStringLiteral("0"));
    test::setMark(309, QStringLiteral("A"));
    // The rows compared at the end need the log this sets up, so the test stops here if it fails.
    ASSERT_TRUE(core::Crtkvlog());
    // Period 11503 is March 2026, within C1's closing date of 2026-03-31, so both Edit and Delete
    // are refused.
    exec(QStringLiteral("INSERT INTO elsrecp (billno, titleno, monthno) VALUES ('A00009', 'C1', '11503')"));
    Elsrecp w;
    test::Boxes boxes;
    boxes.expect(QStringLiteral("不可修改此資料"));
    w.toolbar()->click(cmdmenu::Edit);
    boxes.expect(QStringLiteral("不可刪除此資料"));
    w.toolbar()->click(cmdmenu::Delete);
    // A search that is cancelled still leaves its row, as does a New that is aborted below.
    whileOpen<framework::QueryWindow>([&] { w.toolbar()->click(cmdmenu::Search); }, [](framework::QueryWindow& q) { q.cancel(); });
    w.toolbar()->click(cmdmenu::New);
    w.toolbar()->click(cmdmenu::Abort);
    QStringList rows;
    for (const test::AuditRow& r : test::inputRegisterAuditRows())
        rows << r.button + QLatin1Char(':') + r.mark;
    // The rows follow the order of the clicks. The refused Edit leaves two, a plain one and one
    // with the reason; Delete begins with a START mark.
    const QStringList expected{"修改:", "修改:小於關帳日", "刪除:START", "查詢:", "新增:"};
    // Compares the first five rows and ignores later ones; the message prints the whole list.
    EXPECT_EQ(rows.mid(0, expected.size()), expected) << rows.join(QLatin1Char(' ')).toStdString();
}
