// The sales invoice window's Print through the real invoice print, opened by name: the
// invoice on screen is the one printed, and both the table and the window show it printed.

#include "invoice_print_site.h"

#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/bars/prtseter.h"
#include "framework/forms/control_table.h"
#include "invoices/windows/outrecp.h"
#include "invoices/windows/poutrecp.h"
#include "platform/store/cursor.h"
#include "support/boxes.h"
#include "support/while_modal.h"

#include <QCheckBox>
#include <QPushButton>

using namespace tav;
using test::InvoicePrintSite;

// Two invoices are stored and the second is brought on screen, so a print that took the first
// record, or both, fails the mark checks at the end.
TEST(OutrecpPrint, PrintPrintsTheInvoiceOnScreenAndMarksIt)
{
    InvoicePrintSite site;
    InvoicePrintSite::company(QStringLiteral("T1"), 4, 1);
    InvoicePrintSite::invoice(QStringLiteral("AB00000001"), 2);
    InvoicePrintSite::invoice(QStringLiteral("AB12345678"), 3, 12.5);
    test::Boxes boxes;
    boxes.allowWaitWindows();
    auto* w = qobject_cast<invoices::windows::Outrecp*>(core::windowRegistry().open(QStringLiteral("outrecp")).window);
    ASSERT_TRUE(w);
    // One step forward leaves AB00000001; the assertion stops the test here if the window is not
    // on AB12345678, since the later checks rest on it.
    w->navigator()->nextbtn->click();
    ASSERT_EQ(w->header()->value(QStringLiteral("recpno")).toString().trimmed(), QStringLiteral("AB12345678"));

    const QString pdf = test::printToPdfFile(site.site.path(QStringLiteral("outrecp.pdf")));
    // The Print click does not return while the print window is modal, so the second lambda works
    // that window from inside the click.
    EXPECT_TRUE(test::whileModal<invoices::windows::Poutrecp>([&] { w->toolbar()->click(framework::cmdmenu::Print); }, [](invoices::windows::Poutrecp& print) {
        EXPECT_TRUE(print.printsFromCaller());
        print.printBar()->prtbtn->click();
        // Leaving the print window ends its modal state and lets the Print click return.
        print.printBar()->exitbtn->click();
    }));
    EXPECT_TRUE(test::pdfWords(pdf).contains(QStringLiteral("AB12345678")));
    EXPECT_EQ(InvoicePrintSite::pmark(QStringLiteral("AB12345678")), 1);
    // The invoice not on screen must keep mark 0.
    EXPECT_EQ(InvoicePrintSite::pmark(QStringLiteral("AB00000001")), 0);
    EXPECT_EQ(w->header()->value(QStringLiteral("recpno")).toString().trimmed(), QStringLiteral("AB12345678"));
    // Read from the window's own header, so a mark written to the table alone is not enough.
    EXPECT_EQ(w->header()->value(QStringLiteral("pmark")).toInt(), 1);
    auto* printed = w->controls()->control<QCheckBox>(QStringLiteral("chkbox2"));
    ASSERT_NE(printed, nullptr);
    EXPECT_TRUE(printed->isChecked()) << "the window shows the mark";
    w->close();
    core::windowRegistry().closeAll();
}
