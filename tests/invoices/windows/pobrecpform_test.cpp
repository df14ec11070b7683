// The allowance certificates of both sides printed to PDF: the parties in their places (the
// issuer and the returning party swapped on the purchase side), the saved lines ordered by
// the invoice they refer to, forms of four rows filled with blank rows, the invoice dates as
// the program shows them (an empty one blank), and the calling window's header values with its unsaved lines left out.

#include "invoice_print_site.h"

#include "core/init.h"
#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "invoices/windows/pobrecpform.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "support/boxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;
using invoices::CertificateSide;
using invoices::windows::Pobrecpform;
using test::InvoicePrintSite;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Return document "B001" of `side` with `lines` saved lines, their invoices in the order
// AB00000005, AB00000001, AB00000004, AB00000002, AB00000003 ...; the line of AB00000002
// has no invoice date.
void returnDocument(CertificateSide side, int lines)
{
    const bool sales = side == CertificateSide::Sales;
    // The tables of both sides are emptied, not only those of the side asked for, because the test
    // builds document B001 again and again and rows left from an earlier case would be printed
    // with the new ones.
    for (const char* t : {"obrecp", "obritem", "ipbrecp", "ipbritem"})
        InvoicePrintSite::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)).toUtf8().constData(), {});
    if (sales)
        InvoicePrintSite::exec("INSERT INTO obrecp (billno, datadate, ctmno, ctmname, addressr, idno, recptype, amount, tax, "
                               "tamount, titleno) VALUES ('B001', '2024-04-02', 'C001', ?, ?, '12345675', 2, 5000, 250, 5250, 'T1')",
                               {S("台北電子股份有限公司"), S("台北市信義路五段7號")});
    else
        InvoicePrintSite::exec("INSERT INTO ipbrecp (billno, datadate, supno, supname, addressr, idno, recptype, amount, tax, "
                               "tamount, titleno) VALUES ('B001', '2024-04-02', 'S001', ?, ?, '22099131', 3, 5000, 250, 5250, 'T1')",
                               {S("新竹精密工業有限公司"), S("新竹市光復路二段101號")});
    // Eight entries, so lines must not exceed 8. Five lines take 5, 1, 4, 2, 3; four lines take 5,
    // 1, 4, 2, which is why AB00000003 is absent from the rows expected for four.
    const int order[] = {5, 1, 4, 2, 3, 6, 7, 8};
    for (int i = 0; i < lines; ++i) {
        const int n = order[i];
        // A table name cannot be bound as a parameter, so it is put into the text; the values are
        // bound.
        const QString sql = QStringLiteral("INSERT INTO %1 (billno, datadate, line_no, recpno, recpdate, goodno, goodname, tradeqty, "
                                           "saleprice, amount, taxmark, tax) VALUES ('B001', '2024-04-02', ?, ?, ?, ?, ?, 1, ?, ?, 1, ?)")
                                .arg(sales ? S("obritem") : S("ipbritem"));
        InvoicePrintSite::exec(sql.toUtf8().constData(),
                               {i + 1, QStringLiteral("AB0000000%1").arg(n), n == 2 ? S("") : S("2024-03-1%1").arg(n),
                                QStringLiteral("G%1").arg(n), QStringLiteral("退回品%1").arg(n), 1000, 1000, 50});
    }
    // The window takes its document number from this global: the test never types it, yet finds
    // B001 in billno().
    core::globals().setText(S("cBillno"), S("B001"));
}

struct Printed {
    QStringList recpnos;    // the work table's rows, blank rows as "-"
    // Copied during the hand-off, so the values can still be checked once the print is over.
    QVariantMap variables;
    QString pdf;
};

Printed printCertificate(InvoicePrintSite& site, Pobrecpform& w)
{
    Printed p;
    // The observer must exist before the click, since it collects the rows and variables at the
    // moment the report is handed over.
    framework::HandoffObserver observe([&](const framework::ReportCall& call, const core::ReportCaller& c) {
        EXPECT_EQ(call.report, S("rpdisrecp"));
        p.variables = c.variables;
        store::Cursor* rows = c.cursor();
        // The result of goTop decides whether the loop starts, so a document without lines leaves
        // recpnos empty and joins to an empty string.
        for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip()) {
            const QString r = rows->value(S("recpno")).toString().trimmed();
            p.recpnos << (r.isEmpty() ? S("-") : r);
        }
        // The walk ends past the last row of the caller's own cursor, so it is put back on the
        // first row.
        rows->goTop();
    });
    // The output file has to be set before the button is clicked.
    p.pdf = test::printToPdfFile(site.site.path(S("certificate.pdf")));
    test::Boxes boxes;
    boxes.allowWaitWindows();
    w.printBar()->prtbtn->click();
    return p;
}

}  // namespace

TEST(Pobrecpform, BothSidesPrintTheirPartiesAndTheLinesInFormsOfFour)
{
    InvoicePrintSite site;
    InvoicePrintSite::company(S("T1"), 1, 1);
    // The customer's and the supplier's names are those stored by returnDocument; the other party
    // of each case is the program's own company, which the document rows do not name.
    struct Case {
        CertificateSide side;
        const char* caption;
        const char* issuer;
        const char* receiver;
        const char* receiverId;
        const char* copyType;
    } sides[] = {
        {CertificateSide::Sales, "銷退折讓資料列印", "大同科技股份有限公司", "台北電子股份有限公司", "12345675", "二"},
        {CertificateSide::Purchase, "進退發票資料列印", "新竹精密工業有限公司", "大同科技股份有限公司", "04595257", "三"},
    };
    // Five lines overflow one form and are filled up to 8 rows on 2 pages, four fill a form
    // exactly, and a document without lines still gives one page with no rows.
    struct Lines {
        int lines;
        const char* rows;
        int pages;
    } counts[] = {
        {5, "AB00000001 AB00000002 AB00000003 AB00000004 AB00000005 - - -", 2},
        {4, "AB00000001 AB00000002 AB00000004 AB00000005", 1},
        {0, "", 1},
    };
    for (const Case& c : sides)
        for (const Lines& l : counts) {
            SCOPED_TRACE(QStringLiteral("%1, %2 lines").arg(S(c.caption)).arg(l.lines).toStdString());
            // The document is stored before the window is made, because the window looks up its
            // number as it opens.
            returnDocument(c.side, l.lines);
            Pobrecpform w(c.side);
            w.open();
            EXPECT_EQ(w.windowTitle(), S(c.caption));
            // No other window is open here, so the header must come from the saved tables.
            EXPECT_FALSE(w.printsFromCaller());
            EXPECT_EQ(w.billno(), S("B001"));
            const Printed p = printCertificate(site, w);
            EXPECT_EQ(p.recpnos.join(QLatin1Char(' ')), S(l.rows));
            EXPECT_EQ(p.variables.value(S("cTname")).toString(), S(c.issuer));
            EXPECT_EQ(p.variables.value(S("cCtmname")).toString(), S(c.receiver));
            EXPECT_EQ(p.variables.value(S("cIdno")).toString(), S(c.receiverId));
            // The number travels under a different variable on each side, while the name is in
            // cCtmname on both.
            EXPECT_EQ(p.variables.value(c.side == CertificateSide::Sales ? S("cCtmno") : S("cSupno")).toString(),
                      c.side == CertificateSide::Sales ? S("C001") : S("S001"));
            // The checks below read the file, so the test stops here if there is none.
            ASSERT_TRUE(QFileInfo::exists(p.pdf));
            EXPECT_EQ(test::pdfPages(p.pdf), l.pages);
            const QSizeF size = test::pdfPageSizeMm(p.pdf);
            EXPECT_NEAR(size.width(), 210, 1.0);
            EXPECT_NEAR(size.height(), 148, 1.0);
            const QString words = test::pdfWords(p.pdf);
            // The issuer above the statement, the returning party below it.
            const qsizetype statement = words.indexOf(S("本證明單所列進貨退出或折讓,確屬事實,特此證明。"));
            // indexOf gives -1 for missing text, so this also proves that the statement was
            // printed.
            EXPECT_GT(statement, 0);
            EXPECT_LT(words.indexOf(S(c.issuer)), statement);
            EXPECT_GT(words.lastIndexOf(S(c.receiver)), statement);
            // Only five lines leave a partly filled form. Four leave no blank row, and an empty
            // document does not print the notice either.
            EXPECT_EQ(words.contains(S("***以下空白***")), l.lines == 5);
            if (l.lines > 0) {
                // Nothing stands between the copy type and the number when the invoice has no
                // date; the next check has the date of AB00000001 in that place.
                EXPECT_TRUE(words.contains(S(c.copyType) + S("AB00000002"))) << words.toStdString();
                EXPECT_TRUE(words.contains(S(c.copyType) + core::dateText(QDate(2024, 3, 11)) + S("AB00000001"))) << words.toStdString();
            }
        }
}

TEST(Pobrecpform, PrintsTheCallingWindowsHeaderButOnlyTheSavedLines)
{
    InvoicePrintSite site;
    InvoicePrintSite::company(S("T1"), 1, 1);
    // Saves AB00000005 and AB00000001, which print in the order 1, 5 and are followed by two blank
    // rows.
    returnDocument(CertificateSide::Sales, 2);

    framework::stdforms caller(S("obrecp"));
    store::DataSession& s = caller.session();
    store::Cursor* header = s.openView(S("obrecp_v"));
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(header->seek({{S("billno")}}, {S("B001")}));
    // Changed in the view only; the table keeps the old name. Finding the new one in the print
    // proves that the header is read from the calling window.
    ASSERT_TRUE(header->replace(S("ctmname"), S("改過的客戶名稱")));
    store::Cursor* lines = s.openView(S("obritem_v"));
    ASSERT_NE(lines, nullptr);
    // A third line that exists only in the caller's view. If the print used the caller's lines,
    // AB00000009 would show among the rows.
    ASSERT_TRUE(lines->appendRow({S("B001"), QDate(2024, 4, 2), QDate(2024, 3, 9), 3, 0, S("AB00000009")}));
    ASSERT_TRUE(s.select(S("obrecp_v")));
    caller.show();
    caller.activateWindow();

    // Set before the print starts, because printing can run the event loop and let the timer fire
    // again; after the window closes it proves that the callback did its work.
    bool driven = false;
    QTimer timer;
    timer.setInterval(10);
    // The window is modal and open() below does not return until it is closed, so it is driven
    // from a timer that fires inside its event loop. The cast gives null until the window is
    // active.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* w = qobject_cast<Pobrecpform*>(QApplication::activeModalWidget());
        if (!w || driven)
            return;
        driven = true;
        timer.stop();
        EXPECT_TRUE(w->printsFromCaller());
        EXPECT_FALSE(w->criteria()->control(S("billno"))->isEnabled());
        const Printed p = printCertificate(site, *w);
        EXPECT_EQ(p.recpnos.join(QLatin1Char(' ')), S("AB00000001 AB00000005 - -"));
        EXPECT_EQ(p.variables.value(S("cCtmname")).toString(), S("改過的客戶名稱"));
        EXPECT_TRUE(test::pdfWords(p.pdf).contains(S("改過的客戶名稱")));
        // Closing the window is what lets open() return to the test.
        w->printBar()->exitbtn->click();
    });
    timer.start();
    core::windowRegistry().open(S("pobrecpform"));
    EXPECT_TRUE(driven);
    // The print must leave the caller's selected table as it was.
    EXPECT_EQ(s.selectedAlias(), S("obrecp_v"));
    s.closeAll();
}
