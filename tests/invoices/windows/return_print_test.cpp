// The return windows' Print through the real allowance certificate print of their side,
// opened by name: the return on screen is the one printed.

#include "invoice_print_site.h"

#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/bars/prtseter.h"
#include "framework/patterns/record_pattern.h"
#include "invoices/windows/pobrecpform.h"
#include "platform/store/cursor.h"
#include "support/boxes.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using namespace tav;
using test::InvoicePrintSite;

// Goes through both sides with two returns each. They differ just in their own number and in the
// invoice number on their line, so the invoice number found in the PDF tells which return was
// printed.
TEST(ReturnPrint, PrintPrintsTheCertificateOfTheReturnOnScreen)
{
    InvoicePrintSite site;
    InvoicePrintSite::company(QStringLiteral("T1"), 4, 1);
    struct Case {
        const char* window;
        const char* header;
        const char* lines;
        const char* party;
    } cases[] = {{"obrecp", "obrecp", "obritem", "ctmno"}, {"ipbrecp", "ipbrecp", "ipbritem", "supno"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        for (const char* billno : {"B001", "B002"}) {
            // Table and column names cannot be bound as SQL values, so they are filled in as %1
            // and %2, while the document number goes through the placeholder. The converted bytes
            // live until the end of the statement, long enough for the call.
            InvoicePrintSite::exec(QStringLiteral("INSERT INTO %1 (billno, datadate, %2, idno, recptype, amount, tax, tamount, titleno) "
                                                  "VALUES (?, '2024-04-02', 'C001', '12345675', 3, 1000, 50, 1050, 'T1')")
                                       .arg(QLatin1String(c.header), QLatin1String(c.party))
                                       .toUtf8()
                                       .constData(),
                                   {QLatin1String(billno)});
            InvoicePrintSite::exec(QStringLiteral("INSERT INTO %1 (billno, datadate, line_no, recpno, recpdate, goodname, tradeqty, "
                                                  "saleprice, amount, taxmark, tax) VALUES (?, '2024-04-02', 1, ?, '2024-03-11', "
                                                  "'退回品', 1, 1000, 1000, 1, 50)")
                                       .arg(QLatin1String(c.lines))
                                       .toUtf8()
                                       .constData(),
                                   {QLatin1String(billno), QLatin1String(billno) == QLatin1String("B001") ? QStringLiteral("AB11111111")
                                                                                                       : QStringLiteral("AB22222222")});
        }
        test::Boxes boxes;
        boxes.allowWaitWindows();
        auto* w = qobject_cast<framework::RecordWindow*>(core::windowRegistry().open(QLatin1String(c.window)).window);
        ASSERT_TRUE(w);
        // A print that took the first return instead of the one on screen would pass unnoticed on
        // B001, so the window moves on to B002 first.
        w->navigator()->nextbtn->click();
        ASSERT_EQ(w->header()->value(QStringLiteral("billno")).toString().trimmed(), QStringLiteral("B002"));
        // Must come before Print is clicked so that the output ends up in the file; each side has
        // a file of its own.
        const QString pdf = test::printToPdfFile(site.site.path(QStringLiteral("%1.pdf").arg(QLatin1String(c.window))));
        bool driven = false;
        QTimer timer;
        // A repeating timer, because the print window need not be the active one at the first
        // tick; ticks that find something else do nothing and try again.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* print = qobject_cast<invoices::windows::Pobrecpform*>(QApplication::activeModalWidget());
            if (!print || driven)
                return;
            // Set and stopped before the click, since printing may run the event loop and a
            // further tick would then press the buttons again.
            driven = true;
            timer.stop();
            print->printBar()->prtbtn->click();
            // The Print click below returns once the print window is closed, so the driver has to
            // leave it after printing.
            print->printBar()->exitbtn->click();
        });
        timer.start();
        w->toolbar()->click(framework::cmdmenu::Print);
        EXPECT_TRUE(driven);
        const QString words = test::pdfWords(pdf);
        EXPECT_TRUE(words.contains(QStringLiteral("AB22222222"))) << words.toStdString();
        // Checks the other half: B002 was printed and B001 was not printed along with it.
        EXPECT_FALSE(words.contains(QStringLiteral("AB11111111")));
        EXPECT_EQ(w->header()->value(QStringLiteral("billno")).toString().trimmed(), QStringLiteral("B002"));
        w->close();
        // The registry is emptied before the next side opens its window by name, so nothing of
        // this side stays open.
        core::windowRegistry().closeAll();
    }
}
