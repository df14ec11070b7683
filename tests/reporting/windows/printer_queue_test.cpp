// Printing through a real print system: a cupsd of the test's own with the cups-pdf queue.
// A child process (whose print system is that cupsd) prints a sales invoice on its
// pre-printed form and a register list through their print windows' 印表列印, once to the
// queue and once to a PDF file; the files the queue writes have the pages, the paper sizes and
// the printed texts of the PDF prints, and a list whose expression fails on its second page
// reaches the queue not at all. The queue's PDF comes back through PostScript, whose
// fonts keep no characters, so the texts are compared as printed: page by page, the ink of
// one print stands where the ink of the other stands. Like a printer, the queue feeds a sheet
// of landscape paper upright and turns the page onto it a quarter turn.

#include "../../invoices/windows/invoice_print_site.h"

#include "core/dates.h"
#include "core/init.h"
#include "core/printer_choice.h"
#include "framework/bars/prtseter.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_x.h"
#include "invoices/windows/poutrecp.h"
#include "platform/ui/msgbox.h"
#include "registers/period_lists.h"
#include "registers/windows/register_list.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/pdf_text.h"
#include "support/print_queue.h"

#include <QDir>
#include <QImage>
#include <QTransform>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The size of each page of a PDF in points, as pdfinfo gives it.
QList<QSizeF> pageSizes(const QString& pdf)
{
    static const QRegularExpression size(S("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    QList<QSizeF> sizes;
    const QString info = QString::fromUtf8(test::runTool(S("pdfinfo"), {S("-f"), S("1"), S("-l"), S("9999"), pdf}));
    for (auto m = size.globalMatch(info); m.hasNext();) {
        const auto s = m.next();
        sizes << QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble());
    }
    return sizes;
}

// Each page of a PDF drawn in grey at 100 dots an inch.
QList<QImage> pagePictures(const QString& pdf, const QString& stem)
{
    test::runTool(S("pdftoppm"), {S("-r"), S("100"), S("-gray"), pdf, stem});
    QList<QImage> pictures;
    const QFileInfo at(stem);
    for (const QString& f : QDir(at.absolutePath()).entryList({at.fileName() + S("-*.pgm")}, QDir::Files, QDir::Name))
        pictures << QImage(at.absoluteDir().filePath(f)).convertToFormat(QImage::Format_Grayscale8);
    return pictures;
}

// The cells of a page, half a millimetre square (two dots at 100 an inch), that hold ink.
QImage inkCells(const QImage& page)
{
    constexpr int cell = 2;
    QImage cells((page.width() + cell - 1) / cell, (page.height() + cell - 1) / cell, QImage::Format_Grayscale8);
    cells.fill(0);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                cells.setPixel(x / cell, y / cell, 255);
    return cells;
}

// The share of the inked cells of `a` that have ink in `b` in the same cell or one beside it
// (the two prints set each glyph by a rasteriser of their own); `inked` the count of them.
double inkFoundIn(const QImage& a, const QImage& b, int* inked = nullptr)
{
    int ink = 0, found = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (qGray(a.pixel(x, y)) == 0)
                continue;
            ++ink;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const QPoint p(x + dx, y + dy);
                    near = b.rect().contains(p) && qGray(b.pixel(p)) != 0;
                }
            found += near;
        }
    if (inked)
        *inked = ink;
    return ink ? double(found) / ink : 1.0;
}

void expectTheSamePrint(const QString& queued, const QString& printed, const QString& stem)
{
    SCOPED_TRACE(printed.toStdString());
    const QList<QSizeF> queuedSizes = pageSizes(queued);
    const QList<QSizeF> printedSizes = pageSizes(printed);
    ASSERT_GE(printedSizes.size(), 1);
    ASSERT_EQ(queuedSizes.size(), printedSizes.size()) << "pages";
    // The same sheets, each fed as the queue feeds it.
    QList<bool> turned;
    for (qsizetype p = 0; p < printedSizes.size(); ++p) {
        const QSizeF q = queuedSizes.at(p), w = printedSizes.at(p);
        EXPECT_NEAR(std::min(q.width(), q.height()), std::min(w.width(), w.height()), 1.0) << "page " << p + 1;
        EXPECT_NEAR(std::max(q.width(), q.height()), std::max(w.width(), w.height()), 1.0) << "page " << p + 1;
        turned << ((q.width() > q.height()) != (w.width() > w.height()));
    }
    const QList<QImage> queuedPages = pagePictures(queued, stem + S("-queued"));
    const QList<QImage> printedPages = pagePictures(printed, stem + S("-printed"));
    ASSERT_EQ(queuedPages.size(), printedPages.size());
    for (qsizetype p = 0; p < printedPages.size(); ++p) {
        const QImage queuedCells = inkCells(turned.at(p) ? queuedPages.at(p).transformed(QTransform().rotate(90)) : queuedPages.at(p));
        const QImage printedCells = inkCells(printedPages.at(p));
        int printedInk = 0, queuedInk = 0;
        EXPECT_GT(inkFoundIn(printedCells, queuedCells, &printedInk), 0.95) << "page " << p + 1;
        EXPECT_GT(inkFoundIn(queuedCells, printedCells, &queuedInk), 0.95) << "page " << p + 1;
        EXPECT_GT(printedInk, 500) << "page " << p + 1 << " printed nothing";
        EXPECT_NEAR(queuedInk, printedInk, printedInk / 4) << "page " << p + 1;
    }
}

// The site's register of the year: 90 output lines over three customers.
void registerLines()
{
    using test::InvoicePrintSite;
    InvoicePrintSite::exec("INSERT INTO waker (wakerno, wakename) VALUES ('W1', '王經辦')", {});
    InvoicePrintSite::exec("INSERT INTO trecp (billno, titleno, monthno, datadate) VALUES ('B1', 'T1', '11503', '2026-03-10')", {});
    for (int i = 1; i <= 90; ++i)
        InvoicePrintSite::exec("INSERT INTO trecitem (billno, line_no, recpno, recphead, recpno3, recpfmt, taxno, recpdate, amount, tax, "
                               "idno, ctmno, wakerno, tradeno) VALUES ('B1', ?, ?, 'AB', ?, '31', '1', ?, ?, ?, '12345675', 'C001', 'W1', '0001')",
                               {i, QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
                                QDate(2026, 3, 1).addDays(i % 28).toString(Qt::ISODate), 1000 + i * 10, 50 + i});
}

}  // namespace

TEST(PrinterQueue, AnInvoiceAndAListComeOutOfTheQueueAsTheyPrintToPdf)
{
    test::PrintQueue queue;
    QString why;
    ASSERT_TRUE(queue.start(&why)) << why.toStdString();
    QTemporaryDir out;
    const QByteArray server = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(queue.server()));   // the child's print system
    test::ChildProcess child(S("PrinterQueueChild.PrintsAnInvoiceAndAListToTheQueueAndToPdf"), {out.path()});
    const bool started = child.start();
    if (server.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", server);
    ASSERT_TRUE(started);
    ASSERT_TRUE(child.waitForFinished(300000));
    ASSERT_EQ(child.exitCode(), 0) << child.output().toStdString();
    ASSERT_TRUE(queue.waitForJobs(2, &why)) << why.toStdString();
    EXPECT_EQ(queue.jobsTaken(), 2) << "a list whose expression fails reached the queue";
    const QStringList queued = queue.files();   // the invoice's job, then the list's
    ASSERT_EQ(queued.size(), 2);
    expectTheSamePrint(queued.at(0), out.filePath(S("invoice.pdf")), out.filePath(S("invoice")));
    expectTheSamePrint(queued.at(1), out.filePath(S("list.pdf")), out.filePath(S("list")));
}

TEST(PrinterQueueChild, PrintsAnInvoiceAndAListToTheQueueAndToPdf)
{
    const auto args = test::childArgs();
    if (!args)
        return;   // a part of the test above, run in its child
    const QString out = args->at(0);
    test::InvoicePrintSite site;
    core::Init(2);   // the program's dates in the ROC style
    test::InvoicePrintSite::company(S("T1"), 3, 1);   // the eight-row pre-printed form
    test::InvoicePrintSite::invoice(S("AB12345678"), 5);
    registerLines();
    QPrinter& printer = core::programPrinter();
    const auto toQueue = [&printer] {
        printer.setOutputFileName(QString());   // a printer with a file name writes the file
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(QString::fromLatin1(test::PrintQueue::queueName));
        ASSERT_EQ(printer.printerName(), QString::fromLatin1(test::PrintQueue::queueName)) << "the queue is not seen";
    };

    invoices::windows::Poutrecp invoice;
    invoice.open();
    {
        test::Boxes boxes;
        boxes.allowWaitWindows();
        toQueue();
        invoice.printBar()->prtbtn->click();
    }
    {
        test::Boxes boxes;
        boxes.allowWaitWindows();
        boxes.expect(S("發票已經列印過是否要繼續列印?"), ui::IDYES);
        test::printToPdfFile(QDir(out).filePath(S("invoice.pdf")));
        invoice.printBar()->prtbtn->click();
    }

    registers::windows::RegisterList list(*registers::registerListMember(S("pctecp")));
    list.show();
    list.dates()->xbeginno->setText(core::dateText(QDate(2026, 1, 1)));
    list.dates()->xendno->setText(core::dateText(QDate(2026, 12, 31)));
    {
        test::Boxes boxes;
        boxes.allowWaitWindows();
        toQueue();
        list.printBar()->prtbtn->click();
    }
    {
        test::Boxes boxes;
        boxes.allowWaitWindows();
        test::printToPdfFile(QDir(out).filePath(S("list.pdf")));
        list.printBar()->prtbtn->click();
    }
    EXPECT_TRUE(QFile::exists(QDir(out).filePath(S("invoice.pdf"))));
    EXPECT_TRUE(QFile::exists(QDir(out).filePath(S("list.pdf"))));

    // The list again with an expression that fails on its second page: the message, and
    // nothing for the queue.
    const QString layout = core::site().path(S("rpt/rpctecp.json"));
    QString json = QString::fromUtf8(test::readFile(layout));
    ASSERT_TRUE(json.contains(S("\"expr\": \"wakename\"")));
    json.replace(S("\"expr\": \"wakename\""), S("\"expr\": \"_pageno == 2 ? nosuch : wakename\""));
    test::writeFile(layout, json.toUtf8());
    {
        test::Boxes boxes;
        boxes.allowWaitWindows();
        boxes.expect(S("nosuch is not defined"));
        toQueue();
        list.printBar()->prtbtn->click();
    }
}
