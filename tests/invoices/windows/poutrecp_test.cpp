// The invoice print: each form printed to PDF for invoices of 3, 8 and 9 lines (pages, paper,
// the numerals, the blank rows, the number), the copies of the A4 form in their order, the
// form that prints nothing, the refusals that print and mark nothing, the printed mark after
// every kind of output and under the lock of another workstation, and the reprint question.

#include "invoice_print_site.h"

#include "core/locking.h"
#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "invoices/windows/poutrecp.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/list_check.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tav;
using invoices::windows::Poutrecp;
using test::InvoicePrintSite;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The window is opened without a caller, so it stays usable after open() returns; the test owns it
// and must keep the pointer while it clicks.
std::unique_ptr<Poutrecp> openPrint()
{
    auto w = std::make_unique<Poutrecp>();
    w->open();
    return w;
}

// Prints the invoice `cRecpno` on the program printer into `pdf`.
void printToPdf(Poutrecp& w, const QString& pdf)
{
    // The target is set first, as the click prints at once.
    test::printToPdfFile(pdf);
    test::Boxes boxes;
    boxes.allowWaitWindows();
    w.printBar()->prtbtn->click();
}

}  // namespace

TEST(Poutrecp, EachFormPrintsItsRowsOnItsPaperWithTheNumeralsAndTheBlankRows)
{
    InvoicePrintSite site;
    // A company setting selects the form and each form has its own layout, row count and paper.
    // Form 2 appears twice: with preclineno 0 it has 8 rows, with 12 it has 12.
    struct Form {
        int recpform;
        const char* layout;
        int rows;
        double widthMm, heightMm;
        int preclineno = 0;   // the window's setting for the N-row form
    } forms[] = {
        {1, "rprecp1", 8, 241, 140}, {2, "rprecpn", 8, 241, 140}, {2, "rprecpn", 12, 241, 140, 12}, {3, "rprecpa", 8, 241, 140},
        {4, "rprecp6", 6, 241, 114}, {5, "rprecpa6", 6, 241, 114}, {7, "rprecp5", 5, 241, 114},
        {10, "rprecps", 8, 140, 75},
    };
    for (const Form& f : forms) {
        InvoicePrintSite::company(S("T1"), 1, f.recpform);
        // On a form of 8 rows these are a part-filled page, a full page and one line too many.
        // Forms of 6 and 5 rows need two pages for both 8 and 9 lines.
        for (int lines : {3, 8, 9}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 lines").arg(S(f.layout)).arg(lines).toStdString());
            // Storing the invoice anew also clears its printed mark; otherwise every print after
            // the first would stop at the reprint question.
            InvoicePrintSite::invoice(S("AB12345678"), lines);
            std::vector<QString> reports;
            framework::HandoffObserver observe([&](const framework::ReportCall& call, const core::ReportCaller& caller) {
                reports.push_back(call.report);
                EXPECT_EQ(caller.variables.value(S("cChkrecpno")).toString(), S("5"));
                EXPECT_EQ(caller.variables.value(S("cTop_tradeno")).toString(), S("S0001"));
                // The line count rounded up to whole forms: 9 lines on 8 rows give (9 + 7) / 8 = 2
                // forms, so 16 rows; 3 lines on 12 rows give 12.
                EXPECT_EQ(caller.cursor()->rowCount(), (lines + f.rows - 1) / f.rows * f.rows);
            });
            auto w = openPrint();
            // setProperty returns true only for a property the class declares, so a misspelt or
            // removed preclineno fails here and does not silently become a dynamic one.
            EXPECT_TRUE(w->setProperty("preclineno", f.preclineno));
            const QString pdf = site.site.path(QStringLiteral("%1-%2.pdf").arg(S(f.layout)).arg(lines));
            printToPdf(*w, pdf);
            // Comparing the whole list checks the layout and also that the invoice was handed over
            // exactly once.
            EXPECT_EQ(reports, std::vector<QString>{S(f.layout)});
            ASSERT_TRUE(QFileInfo::exists(pdf));
            EXPECT_EQ(test::pdfPages(pdf), (lines + f.rows - 1) / f.rows);
            const QSizeF size = test::pdfPageSizeMm(pdf);
            EXPECT_NEAR(size.width(), f.widthMm, 1.0);
            EXPECT_NEAR(size.height(), f.heightMm, 1.0);
            const QString words = test::pdfWords(pdf);
            EXPECT_TRUE(words.contains(S("AB12345678")));
            // The numerals read 0 to 7, eight different digits, so a dropped or swapped position
            // cannot pass unnoticed.
            EXPECT_TRUE(test::pdfNumeralLines(pdf).contains(S("零壹貳參肆伍陸柒"))) << words.toStdString();
            // The last line carries the highest number, so finding it shows that the print did not
            // stop at the first page.
            EXPECT_TRUE(words.contains(S("品名%1").arg(lines)));
            // The notice belongs to a part-filled last form: 8 lines on 8 rows leave none, 8 lines
            // on 6 rows leave 4 blank rows and print it.
            EXPECT_EQ(words.contains(S("-----以下空白-----")), lines % f.rows != 0);
            EXPECT_EQ(InvoicePrintSite::pmark(S("AB12345678")), 1);
            test::expectNoWordsOverlap(pdf);   // no value run out of its box into the next
        }
    }
}

TEST(Poutrecp, TheA4FormPrintsItsCopiesInOrderWithTheDuplicateWhenTicked)
{
    InvoicePrintSite site;
    InvoicePrintSite::company(S("T1"), 2, 8);
    // One record for each hand-off, filled while the report's variables and rows are those of that
    // copy.
    struct Copy {
        QString report;
        int lnType, lnPh, rows;
        QString accname, rem;
        int pages;
        QString pdf;
    };
    for (const auto& [lines, duplicate] : {std::pair{3, true}, std::pair{3, false}, std::pair{9, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 lines, duplicate %2").arg(lines).arg(duplicate).toStdString());
        // 99999999 is the largest total of eight digits, so it tests the widest amount and gives
        // the same numeral in all eight positions.
        InvoicePrintSite::invoice(S("CD99999999"), lines, 99999999);
        // Joined without separators, just as the observer joins the rows; blank rows add nothing
        // to it.
        QString remarks;
        for (int i = 1; i <= lines; ++i)
            remarks += S("備註%1").arg(i);
        std::vector<Copy> copies;
        framework::HandoffObserver observe([&](const framework::ReportCall& call, const core::ReportCaller& caller) {
            store::Cursor* rows = caller.cursor();
            Copy c{call.report, caller.variables.value(S("lnType")).toInt(), caller.variables.value(S("lnPh")).toInt(),
                   rows->rowCount(), QString(), QString(), 0, QString()};
            for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip()) {
                // The copy's title runs down the rows one character at a time. The first copy has
                // 7 characters and 13 empty rows, shown as underscores, which makes its 20 rows.
                const QString ch = rows->value(S("accname")).toString().trimmed();
                c.accname += ch.isEmpty() ? S("_") : ch;
                c.rem += rows->value(S("rem")).toString().trimmed();
            }
            rows->goTop();
            // Each copy gets a file of its own, set at its hand-off before it is printed. The size
            // is read before push_back, so the first copy goes to a4-0.pdf.
            c.pdf = test::printToPdfFile(site.site.path(QStringLiteral("a4-%1.pdf").arg(copies.size())));
            copies.push_back(c);
        });
        auto w = openPrint();
        // Set in both cases, so the result does not depend on how the box stands when the window
        // opens.
        w->criteria()->setValue(S("duplicate"), duplicate);
        test::Boxes boxes;
        boxes.allowWaitWindows();
        w->printBar()->prtbtn->click();

        // The order is part of the check: types 1 and 2, then type 4 if ticked, and type 3 last
        // with a layout of its own.
        std::vector<std::tuple<const char*, int, int, const char*, QString>> expected = {
            {"rprecpA4", 1, 0, "第一聯：存根聯_____________", remarks},
            {"rprecpA4", 2, 0, "第二聯：扣抵聯_____________", remarks},
        };
        // The duplicate comes before the third copy and carries no remarks.
        if (duplicate)
            expected.push_back({"rprecpA4", 4, 0, "_副聯_________________", QString()});
        // With the duplicate ticked the third copy loses its remarks too; without it they are
        // printed.
        expected.push_back({"rprecpA42", 3, 1, "第三聯：收執聯______________", duplicate ? QString() : remarks});
        // The loop indexes expected by the copy's position, so a different count must end the test
        // first.
        ASSERT_EQ(copies.size(), expected.size());
        for (std::size_t i = 0; i < copies.size(); ++i) {
            const auto& [report, lnType, lnPh, accname, rem] = expected[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(copies[i].report, S(report));
            EXPECT_EQ(copies[i].lnType, lnType);
            EXPECT_EQ(copies[i].lnPh, lnPh);
            EXPECT_EQ(copies[i].accname, S(accname));
            EXPECT_EQ(copies[i].rows, lnType == 3 ? 21 : 20);   // "00" rows an invoice: 20, one more on the third
            EXPECT_EQ(copies[i].rem, rem);
            EXPECT_EQ(test::pdfPages(copies[i].pdf), 1);
            const QSizeF size = test::pdfPageSizeMm(copies[i].pdf);
            EXPECT_NEAR(size.width(), 210, 1.0);
            EXPECT_NEAR(size.height(), 297, 1.0);
            const QString words = test::pdfWords(copies[i].pdf);
            EXPECT_TRUE(words.contains(S("CD99999999")));
            EXPECT_TRUE(words.contains(S("品名%1").arg(lines)));
            EXPECT_TRUE(test::pdfNumeralLines(copies[i].pdf).contains(S("玖玖玖玖玖玖玖玖")));
            // Even 9 lines leave blank rows on a form of 20 or 21, so the notice stands on every
            // copy.
            EXPECT_TRUE(words.contains(S("-----以下空白-----")));
            test::expectNoWordsOverlap(copies[i].pdf);   // the largest amount within its box
        }
        EXPECT_EQ(InvoicePrintSite::pmark(S("CD99999999")), 1);
    }
}

TEST(Poutrecp, RefusedInvoicesPrintAndMarkNothingAndFormNineMarksWithoutOutput)
{
    InvoicePrintSite site;
    // Each refusal varies one thing from a printable invoice. 100000000 is one more than the
    // largest total that fits the eight numerals, and a112345678 has a digit in its two-character
    // track, which the message quotes.
    struct Case {
        const char* name;
        int chkrpno, recpform;
        const char* recpno;
        double tamount;
        const char* message;   // empty: printed without a message
        bool marked;
    } cases[] = {
        {"form 6", 1, 6, "AB12345678", 1050, "(發票格式)資料不完全，無法列印發票", false},
        {"form 11", 1, 11, "AB12345678", 1050, "(發票格式)資料不完全，無法列印發票", false},
        {"form 0", 1, 0, "AB12345678", 1050, "(發票格式)資料不完全，無法列印發票", false},
        {"method 0", 0, 1, "AB12345678", 1050, "(檢查碼)資料不完整，不可列印發票", false},
        {"method 6", 6, 1, "AB12345678", 1050, "(檢查碼)資料不完整，不可列印發票", false},
        {"track", 1, 1, "a112345678", 1050, "發票字軌有錯[ a1]請檢查", false},
        {"method 5 without its routine", 5, 1, "AB12345678", 1050, "(檢查碼)自訂函數udfchkrecno不存在，不可列印發票", false},
        {"a total of nine digits", 1, 1, "AB12345678", 100000000, "(發票總計)金額超過八位數，無法列印發票", false},
        {"a negative total", 1, 1, "AB12345678", -500, "(發票總計)金額為負數，無法列印發票", false},
        {"form 9", 1, 9, "AB12345678", 1050, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvoicePrintSite::company(S("T1"), c.chkrpno, c.recpform);
        // The invoice is stored again for each case, so it starts unmarked and the mark found
        // below comes from this click.
        InvoicePrintSite::invoice(S(c.recpno), 3, c.tamount);
        int handoffs = 0;
        framework::HandoffObserver observe([&](const framework::ReportCall&, const core::ReportCaller&) { ++handoffs; });
        auto w = openPrint();
        const QString pdf = test::printToPdfFile(site.site.path(S("refused.pdf")));
        {
            test::Boxes boxes;
            // Form 9 has no message, so no box is announced for it.
            if (*c.message)
                boxes.expect(S(c.message));
            w->printBar()->prtbtn->click();
        }
        // Also zero for form 9, which marks the invoice although no report is handed over.
        EXPECT_EQ(handoffs, 0);
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_EQ(InvoicePrintSite::pmark(S(c.recpno)), c.marked ? 1 : 0);
        // SQLite lists a connection's temporary tables in temp.sqlite_master; a count of zero
        // shows that no work table is left behind, whether the print was refused or not.
        EXPECT_EQ(store::connection().scalar(S("SELECT count(*) FROM temp.sqlite_master WHERE type = 'table'")).toInt(), 0);
    }
}

TEST(Poutrecp, EveryOutputMarksTheInvoiceAndASecondPrintAsksFirst)
{
    InvoicePrintSite site;
    InvoicePrintSite::company(S("T1"), 3, 1);
    // The button is held as a pointer to member, so one loop body can click any of the four on
    // whichever window is open.
    struct Kind {
        const char* name;
        QPushButton* framework::prtseter::*button;
        // The boxes to expect in their order, with the answers to give. The export is answered No
        // twice and still counts as an output.
        std::vector<std::pair<const char*, int>> boxes;
    } kinds[] = {
        {"printer", &framework::prtseter::prtbtn, {}},
        {"preview", &framework::prtseter::prvbtn, {{"預覽列印:rprecp1", 1}}},
        {"file", &framework::prtseter::trsbtn, {}},
        {"export", &framework::prtseter::exportbtn, {{"匯出格式檔未製作", ui::IDNO}, {"自動產生匯出格式檔", ui::IDNO}}},
    };
    // The previewer of the file output is modal: it is left through its quit button.
    QTimer quit;
    quit.setInterval(10);
    QObject::connect(&quit, &QTimer::timeout, [] {
        // A modal widget without a cmdQuit button is left alone, so the timer can run through all
        // four kinds.
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* button = modal->findChild<QToolButton*>(S("cmdQuit")))
                button->click();
    });
    quit.start();
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // A fresh, unmarked invoice for each kind, so none of them meets the reprint question.
        InvoicePrintSite::invoice(S("AB12345678"), 3);
        test::printToPdfFile(site.site.path(S("kind.pdf")));
        auto w = openPrint();
        int handoffs = 0;
        framework::HandoffObserver observe([&](const framework::ReportCall&, const core::ReportCaller&) { ++handoffs; });
        {
            test::Boxes boxes;
            boxes.allowWaitWindows();
            for (const auto& [text, answer] : k.boxes)
                boxes.expect(S(text), answer);
            (w.get()->printBar()->*k.button)->click();
        }
        // Each kind hands the report over exactly once, the preview included.
        EXPECT_EQ(handoffs, 1);
        EXPECT_EQ(InvoicePrintSite::pmark(S("AB12345678")), 1);
        // Closes what the window registry still has open, so that no window of one kind remains
        // during the next.
        core::windowRegistry().closeAll();
    }

    // Printed once: the next run asks; No prints nothing, Yes prints again.
    auto w = openPrint();
    // The invoice is not stored again after the last kind, so its mark still stands and both
    // clicks below are asked.
    int handoffs = 0;
    framework::HandoffObserver observe([&](const framework::ReportCall&, const core::ReportCaller&) { ++handoffs; });
    for (const int answer : {ui::IDNO, ui::IDYES}) {
        test::Boxes boxes;
        boxes.allowWaitWindows();
        boxes.expect(S("發票已經列印過是否要繼續列印?"), answer);
        w->printBar()->prtbtn->click();
    }
    // Two clicks but one hand-off: No stopped the first, Yes let the second through.
    EXPECT_EQ(handoffs, 1);
}

TEST(Poutrecp, PrintsTheCallingWindowsLinesAndMakesItsInvoiceCurrentAgain)
{
    InvoicePrintSite site;
    InvoicePrintSite::company(S("T1"), 4, 1);
    InvoicePrintSite::invoice(S("AB00000001"), 2);
    // The print must pick the invoice the caller stands on and leave the other unmarked. The total
    // of 12.5 shows the rounding, as the numerals end in 1 and 3.
    InvoicePrintSite::invoice(S("AB12345678"), 3, 12.5);

    // The sales invoice window's tables, positioned on the invoice.
    framework::stdforms caller(S("outrecp"));
    store::DataSession& s = caller.session();
    store::Cursor* invoice = s.openView(S("outrecp_v"));
    ASSERT_NE(invoice, nullptr);
    ASSERT_TRUE(invoice->seek({{S("recpno")}}, {S("AB12345678")}));
    ASSERT_NE(s.openView(S("outritem_v")), nullptr);
    ASSERT_NE(s.openView(S("outritem2_v")), nullptr);
    caller.show();
    caller.activateWindow();
    // Selected last, after all three views are open, so that the invoice view is the caller's
    // current one when the print window opens.
    ASSERT_TRUE(s.select(S("outrecp_v")));

    bool driven = false;
    QTimer timer;
    timer.setInterval(10);
    // Runs inside the modal window's event loop, while the open() call below is still waiting. The
    // flag is set before printing, so a later tick cannot start a second print.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* w = qobject_cast<Poutrecp*>(QApplication::activeModalWidget());
        if (!w || driven)
            return;
        driven = true;
        timer.stop();
        EXPECT_EQ(w->windowTitle(), S("銷貨發票資料列印"));
        EXPECT_TRUE(w->printsFromCaller());
        // The number comes from the row the caller's cursor stands on, and the control is locked
        // so that no other invoice can be chosen.
        EXPECT_EQ(w->criteria()->value(S("recpno")).toString().trimmed(), S("AB12345678"));
        EXPECT_FALSE(w->criteria()->control(S("recpno"))->isEnabled());
        EXPECT_TRUE(w->criteria()->value(S("duplicate")).toBool());
        framework::HandoffObserver observe([&](const framework::ReportCall&, const core::ReportCaller& c) {
            // Compares addresses: the report must work in the caller's session itself, not in one
            // opened by the print window.
            EXPECT_EQ(c.session, &s);
            EXPECT_EQ(c.cursor()->rowCount(), 8);
            EXPECT_EQ(c.variables.value(S("cChkrecpno")).toString(), S("92"));
            QStringList gtamo;
            // One variable for each digit, the highest first, with unused places filled with zero:
            // 13 becomes six zeros, 1 and 3.
            for (int i = 1; i <= 8; ++i)
                gtamo << c.variables.value(QStringLiteral("cGtamo%1").arg(i)).toString();
            EXPECT_EQ(gtamo.join(QString()), S("零零零零零零壹參"));
            EXPECT_EQ(c.variables.value(S("cTRecpname")).toString(), S("電子計算機統一發票(三聯式)"));
            EXPECT_EQ(c.variables.value(S("cTitlename")).toString(), S("大同科技股份有限公司"));
            EXPECT_EQ(c.variables.value(S("cAttention")).toString(), S("陳先生"));
            // The year is filled with zeros to four digits, the month and the day to two.
            EXPECT_EQ(c.variables.value(S("lcYear")).toString(), S("0113"));
            EXPECT_EQ(c.variables.value(S("lcMon")).toString(), S("03"));
            EXPECT_EQ(c.variables.value(S("lcDay")).toString(), S("05"));
        });
        printToPdf(*w, site.site.path(S("caller.pdf")));
        w->printBar()->exitbtn->click();
    });
    timer.start();
    core::windowRegistry().open(S("poutrecp"));
    EXPECT_TRUE(driven);
    // After the print the caller's cursor is on its invoice again, and the next check finds the
    // mark in the caller's view without opening it anew.
    EXPECT_EQ(invoice->value(S("recpno")).toString().trimmed(), S("AB12345678"));
    EXPECT_EQ(invoice->value(S("pmark")).toInt(), 1);
    EXPECT_EQ(s.cursor(S("outritem2_v"))->recno(), 1);
    EXPECT_EQ(InvoicePrintSite::pmark(S("AB00000001")), 0);
    // The invoice table itself must not stay open in the caller's session; only the views were
    // open before.
    EXPECT_FALSE(s.used(S("outrecp")));
    s.closeAll();
}

TEST(Poutrecp, TheMarkWaitsForAnotherWorkstationsLockOnTheInvoices)
{
    InvoicePrintSite site;
    // Form 9 prints nothing, so the mark is the only step left that can meet the lock.
    InvoicePrintSite::company(S("T1"), 1, 9);
    InvoicePrintSite::invoice(S("AB12345678"), 3);
    const QString release = site.site.path(S("release"));
    // Runs the test PoutrecpChild.HoldInvoices in a second process on the same site; the lock has
    // to belong to another process to stand for another workstation.
    test::ChildProcess holder(S("PoutrecpChild.HoldInvoices"), {site.site.root(), release});
    ASSERT_TRUE(holder.start());
    // The click must not come before the child has the lock, or the mark would go through without
    // the box.
    ASSERT_TRUE(holder.waitForLine(S("held"))) << holder.output().toStdString();
    auto w = openPrint();
    {
        test::Boxes boxes;
        // The callback checks that the mark is still missing while the lock is held, then writes
        // the file that tells the child to let go. The retry can then succeed.
        boxes.expect(S("目前檔案被鎖定,請重試"), 1, [&] {
            EXPECT_EQ(InvoicePrintSite::pmark(S("AB12345678")), 0);
            test::writeFile(release, "go");
        });
        w->printBar()->prtbtn->click();
    }
    EXPECT_EQ(InvoicePrintSite::pmark(S("AB12345678")), 1);
    // The child's exit code is known only once it has ended; zero means that its own checks passed
    // as well.
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(holder.exitCode(), 0) << holder.output().toStdString();
}

TEST(PoutrecpChild, HoldInvoices)
{
    // In an ordinary run there are no child arguments, and the test ends at once without doing
    // anything.
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(test::openSite(args->at(0)));
    store::DataSession s;
    ASSERT_NE(s.openTable(S("outrecp")), nullptr);
    ASSERT_TRUE(s.select(S("outrecp")));
    ASSERT_TRUE(core::lockfdb(s));
    // Said only after the lock is taken, because the parent clicks as soon as it reads this line.
    test::childSay(S("held"));
    QElapsedTimer t;
    t.start();
    // Looks for the release file every 20 ms, and gives up after 30 seconds so that a parent that
    // failed does not leave the lock held for good.
    while (!QFileInfo::exists(args->at(1)) && t.elapsed() < 30000)
        QThread::msleep(20);
    core::unlockdb(s);
}

TEST(Poutrecp, AMissingLayoutPrintsNoCopyAndLeavesTheInvoiceUnmarked)
{
    InvoicePrintSite site;
    InvoicePrintSite::company(S("T1"), 1, 8);
    InvoicePrintSite::invoice(S("AB12345678"), 3);
    // Only the last copy of form 8 uses this layout. With it gone, even the first copies, whose
    // layout is still there, must not be printed.
    ASSERT_TRUE(QFile::remove(core::site().path(S("rpt/rprecpA42.json"))));
    int handoffs = 0;
    framework::HandoffObserver observe([&](const framework::ReportCall&, const core::ReportCaller&) { ++handoffs; });
    auto w = openPrint();
    {
        test::Boxes boxes;
        boxes.expect(S("報表格式檔不存在:rprecpA42"));
        w->printBar()->prtbtn->click();
    }
    // Zero hand-offs show that the layouts are checked before the first copy goes out, so the
    // invoice is never left with part of its copies printed.
    EXPECT_EQ(handoffs, 0);
    EXPECT_EQ(InvoicePrintSite::pmark(S("AB12345678")), 0);
}
