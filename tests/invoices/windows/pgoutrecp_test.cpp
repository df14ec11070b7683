// The goods invoice issue list: its starting ranges, the filters (the whole buyer name, the
// business number of the customer master, "排除作廢", the ranges), "S無資料" when nothing is
// left, a date that cannot be read, and both layouts printed to PDF.

#include "invoice_print_site.h"

#include "core/init.h"
#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "invoices/windows/pgoutrecp.h"
#include "platform/store/cursor.h"
#include "support/boxes.h"

#include <QFileInfo>
#include <QPushButton>
#include <functional>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tav;
using invoices::windows::Pgoutrecp;
using test::InvoicePrintSite;

namespace {

// Decodes the literal explicitly as UTF-8, which the Chinese names and captions below depend on.
QString S(const char* s) { return QString::fromUtf8(s); }

// Stores one invoice header and one detail line for each goods number. The header amounts are
// fixed at 2000 + 100 tax = 2100, which equals the sum of two lines of 1000 + 50; an invoice given
// one goods number keeps the same header amounts.
void issued(const char* recpno, const char* date, const char* ctmno, const char* ctmname, int outmark,
            std::initializer_list<const char*> goods)
{
    InvoicePrintSite::exec("INSERT INTO outrecp (recpno, recpdate, recptype, ctmno, ctmname, idno, titleno, outmark, amount, tax, "
                           "tamount) VALUES (?, ?, 3, ?, ?, '99999999', 'T1', ?, 2000, 100, 2100)",
                           {S(recpno), S(date), S(ctmno), S(ctmname), outmark});
    int line = 0;
    // Braced initializers are evaluated from left to right, so ++line has taken effect before the
    // last element reads line: line_no and pkno get the same number, starting at 1.
    for (const char* g : goods)
        InvoicePrintSite::exec("INSERT INTO outritem (recpno, recpdate, line_no, goodno, goodname, tradeqty, unit, saleprice, amount, "
                               "tax, pkno) VALUES (?, ?, ?, ?, ?, 2, '個', 500, 1000, 50, ?)",
                               {S(recpno), S(date), ++line, S(g), S("貨品") + S(g), line});
}

// The sales of four invoices; the customer master holds C001 (business number 12345675)
// and C002, not C009; every invoice carries the buyer number 99999999.
void sales()
{
    // C009 is deliberately left out of the master although an invoice below uses it. The starting
    // customer range therefore ends at C002 and leaves that invoice out.
    InvoicePrintSite::exec("INSERT INTO st.ctm (ctmno, ctmname, idno) VALUES ('C002', ?, '22099131')", {S("新竹精密")});
    for (const char* g : {"G1", "G2", "G3"})
        InvoicePrintSite::exec("INSERT INTO st.goods (goodno) VALUES (?)", {S(g)});
    // This buyer name begins with the whole name of the next invoice, so a filter that matched by
    // prefix would list both.
    issued("AB00000001", "2024-03-05", "C001", "台北電子股份有限公司", 0, {"G1", "G2"});
    issued("AB00000002", "2024-03-10", "C001", "台北電子", 1, {"G3"});
    // The blanks around the name are stored on purpose; the filter has to find it when the typed
    // name has different blanks.
    issued("AB00000003", "2024-04-01", "C002", " 新竹精密 ", 0, {"G1"});
    issued("AB00000004", "2024-05-01", "C009", "散客", 0, {"G2"});
}

// What one press of the print button produced. Without a report handoff, report and rows stay
// empty, while pdf still holds the path that was asked for.
struct Listed {
    QString report;
    QStringList rows;   // "recpno:goodno" in their order
    QString pdf;
};

// Prints the list once and records what reached the report. The observer, the PDF target and the
// expected messages are all set up before the click, because the result is returned straight after
// it.
Listed printList(InvoicePrintSite& site, Pgoutrecp& w, const QStringList& messages = {})
{
    Listed r;
    framework::HandoffObserver observe([&](const framework::ReportCall& call, const core::ReportCaller& c) {
        r.report = call.report;
        // Each row becomes the last digit of the invoice number and the goods number, so
        // AB00000001 with G1 gives "1:G1".
        store::Cursor* rows = c.cursor();
        for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip())
            r.rows << rows->value(S("recpno")).toString().trimmed().right(1) + S(":") + rows->value(S("goodno")).toString().trimmed();
        // The walk leaves the cursor at the end; it goes back to the first row so that the report
        // starts there.
        rows->goTop();
    });
    r.pdf = test::printToPdfFile(site.site.path(S("list.pdf")));
    test::Boxes boxes;
    boxes.allowWaitWindows();
    for (const QString& m : messages)
        boxes.expect(m);
    w.printBar()->prtbtn->click();
    return r;
}

}  // namespace

TEST(Pgoutrecp, TheFiltersChooseTheGoodsLines)
{
    InvoicePrintSite site;
    sales();
    struct Case {
        const char* name;
        std::function<void(Pgoutrecp&)> criteria;
        const char* rows;      // empty: "S無資料"
        // Text of the box expected during printing; empty when none is expected.
        const char* message;
    } cases[] = {
        {"the starting ranges", [](Pgoutrecp&) {}, "1:G1 1:G2 2:G3 3:G1", ""},
        {"the whole buyer name", [](Pgoutrecp& w) { w.criteria()->setValue(S("ctmname"), S("台北電子")); }, "2:G3", ""},
        {"the buyer name's blanks", [](Pgoutrecp& w) { w.criteria()->setValue(S("ctmname"), S("  新竹精密")); }, "3:G1", ""},
        {"only the beginning of a name", [](Pgoutrecp& w) { w.criteria()->setValue(S("ctmname"), S("台北")); }, "", "無資料"},
        {"the master's business number", [](Pgoutrecp& w) { w.criteria()->setValue(S("idno"), S("12345675")); }, "1:G1 1:G2 2:G3", ""},
        {"the invoice's business number", [](Pgoutrecp& w) { w.criteria()->setValue(S("idno"), S("99999999")); }, "", "無資料"},
        {"without the voided", [](Pgoutrecp& w) { w.criteria()->setValue(S("novoid"), true); }, "1:G1 1:G2 3:G1", ""},
        {"a goods range", [](Pgoutrecp& w) { w.rangeBox(S("bgoodno"))->setText(S("G2")); }, "1:G2 2:G3", ""},
        {"a customer beyond the master", [](Pgoutrecp& w) { w.rangeBox(S("ectmno"))->setText(S("C009")); },
         "1:G1 1:G2 2:G3 3:G1 4:G2", ""},
        {"an invoice period",
         [](Pgoutrecp& w) {
             // The period begins one day after invoice 1 (March 5) and ends one day before invoice
             // 4 (May 1), leaving those of March 10 and April 1.
             w.rangeBox(S("bdate"))->setText(core::dateText(QDate(2024, 3, 6)));
             w.rangeBox(S("edate"))->setText(core::dateText(QDate(2024, 4, 30)));
         },
         "2:G3 3:G1", ""},
        {"a date that is no date", [](Pgoutrecp& w) { w.rangeBox(S("edate"))->setText(S("2024/13/45")); }, "",
         "發票期間日期有誤,請重新輸入:2024/13/45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case keeps one case's criteria out of the next; the stored sales
        // are shared.
        Pgoutrecp w;
        w.open({1, 4});
        w.show();   // the ranges take their start values as the window is first shown
        EXPECT_EQ(w.windowTitle(), S("貨品發票開立明細表"));
        // The dates start at the first and last invoice dates, while the customers end at the
        // master's C002 rather than the invoices' C009.
        EXPECT_EQ(w.rangeBox(S("bdate"))->text(), core::dateText(QDate(2024, 3, 5)));
        EXPECT_EQ(w.rangeBox(S("edate"))->text(), core::dateText(QDate(2024, 5, 1)));
        EXPECT_EQ(w.rangeBox(S("bctmno"))->text().trimmed(), S("C001"));
        EXPECT_EQ(w.rangeBox(S("ectmno"))->text().trimmed(), S("C002"));
        EXPECT_EQ(w.rangeBox(S("bgoodno"))->text().trimmed(), S("G1"));
        EXPECT_EQ(w.rangeBox(S("egoodno"))->text().trimmed(), S("G3"));
        // Applied only after the window is shown and its starting ranges are checked, so the
        // case's values replace the starting ones.
        c.criteria(w);
        const Listed r = printList(site, w, *c.message ? QStringList{S(c.message)} : QStringList{});
        EXPECT_EQ(r.rows.join(QLatin1Char(' ')), S(c.rows));
        // A PDF must exist exactly when the case expects rows; for an empty list or an unreadable
        // date there must be none.
        EXPECT_EQ(QFileInfo::exists(r.pdf), *c.rows != 0);
    }
}

TEST(Pgoutrecp, TheInvoiceTotalsChooseTheSecondLayout)
{
    InvoicePrintSite site;
    sales();
    // Both layouts print the same starting ranges, so only the totals option differs between the
    // passes.
    for (bool totals : {false, true}) {
        SCOPED_TRACE(totals ? "with the totals" : "without");
        Pgoutrecp w;
        w.open({1, 4});
        w.show();   // the ranges take their start values as the window is first shown
        w.criteria()->setValue(S("totals"), totals);
        const Listed r = printList(site, w);
        EXPECT_EQ(r.report, totals ? S("rpgoutrecp2") : S("rpgoutrecp"));
        // Stops the test here if there is no file, since the checks below read it.
        ASSERT_TRUE(QFileInfo::exists(r.pdf));
        EXPECT_EQ(test::pdfPages(r.pdf), 1);
        const QSizeF size = test::pdfPageSizeMm(r.pdf);
        // A4 landscape, with a tolerance of 1 mm.
        EXPECT_NEAR(size.width(), 297, 1.0);
        EXPECT_NEAR(size.height(), 210, 1.0);
        const QString words = test::pdfWords(r.pdf);
        EXPECT_TRUE(words.contains(S("貨品發票開立明細表")));
        // The count is of goods lines, not invoices: two from invoice 1 and one each from 2 and 3
        // make four. Invoice 2 is voided but still listed because "novoid" is not set, which
        // brings in both "作廢" and "貨品G3".
        for (const char* shown : {"AB00000001", "台北電子股份有限公司", "12345675", "貨品G3", "作廢", "共4筆"})
            EXPECT_TRUE(words.contains(S(shown))) << shown;
        // Checked in both directions: the invoice total must appear in the second layout and be
        // absent from the first. 2,100 is the header's tamount, not the amount of a single line.
        EXPECT_EQ(words.contains(S("AB00000001發票總額")), totals);
        EXPECT_EQ(words.contains(S("2,100")), totals);
    }
}
