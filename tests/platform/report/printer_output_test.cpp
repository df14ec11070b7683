// Printing a page range to a PDF printer, and the preview through the prompt layer.

#include "report_fixture.h"

#include "support/boxes.h"
#include "support/files.h"
#include "platform/report/page_outputs.h"
#include "platform/report/paginator.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {
// Gives 0 when pdfinfo reports no page count, because an absent capture is an empty string, so an
// unreadable PDF fails the comparison.
int pdfPages(const QString& path)
{
    const QString info = QString::fromUtf8(test::runTool("pdfinfo", {path}));
    return QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
}
}  // namespace

TEST(PrinterOutput, PrintsTheRangeAsked)
{
    QTemporaryDir dir;
    const report::Document doc = test::salesDocument(250);
    ASSERT_GE(doc.pageCount(), 5);
    struct Case {
        report::PageRange range;
        int pages;
        int firstPrinted;
    };
    // 0 in either end prints the whole report, and an end past the last page is cut to it.
    // firstPrinted is the number in the footer of the first sheet: a range keeps the report's own
    // numbering and total, so 2 to 3 starts with page 2.
    const Case cases[] = {{{0, 0}, doc.pageCount(), 1}, {{5, 0}, doc.pageCount(), 1}, {{2, 3}, 2, 2},
                          {{doc.pageCount(), 99}, 1, doc.pageCount()}};
    for (const Case& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(QStringLiteral("print-%1-%2.pdf").arg(c.range.first).arg(c.range.last));
        printer.setOutputFileName(path);
        QString error;
        ASSERT_TRUE(report::printDocument(doc, printer, c.range, &error)) << error.toStdString();
        EXPECT_EQ(pdfPages(path), c.pages);
        const QString text = test::pdfText(path, {"-f", "1", "-l", "1"});
        EXPECT_TRUE(text.contains(QStringLiteral("第 %1 頁,共 %2 頁").arg(c.firstPrinted).arg(doc.pageCount())))
            << text.toStdString();
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("none.pdf"));
    QString error;
    // A range wholly past the end is refused, not cut, and no file is created. This relies on 250
    // rows taking fewer than 40 pages.
    EXPECT_FALSE(report::printDocument(doc, printer, {40, 50}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("頁次範圍 40-50 超出報表頁數")));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}

TEST(PrinterOutput, PreviewGoesThroughThePromptLayer)
{
    const report::Document doc = test::salesDocument(10);
    test::Boxes boxes;
    // The box is announced before the preview is asked for; its title ends in the layout's name.
    boxes.expect(QStringLiteral("預覽列印:rsales"), 1);
    report::previewDocument(doc);
}

TEST(PrinterOutput, APdfFileIsPutInPlaceWholeAndAFailedRunLeavesTheOneThereWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    // Plain text, not a PDF, so a write to the path shows up in the comparison after the failed
    // run.
    test::writeFile(path, "the file there was");
    const report::TableRows rows = test::salesRows(250);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    report::RenderOptions options;
    // The title band names ccompany, which neither the rows nor the layout define; without it the
    // run would stop on that name instead of nosuch.
    options.variables.insert(QStringLiteral("ccompany"), QStringLiteral("台灣測試股份有限公司"));

    // An expression that fails on the 200th row, pages after the first were drawn.
    report::Layout failing = test::salesLayout();
    report::Element late;
    late.type = report::Element::Type::Field;
    // The conditional looks nosuch up only on row 200, so the rows before it lay out without
    // error.
    late.expression = QStringLiteral("_rowno == 200 ? nosuch : ''");
    late.rect = QRectF(80, 0, 20, 6);
    failing.detail.elements.append(late);
    report::LaidOutPages failingPages(failing, rows, options);
    QString error;
    EXPECT_FALSE(report::printDocument(failingPages, printer, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nosuch is not defined"))) << error.toStdString();
    EXPECT_EQ(test::readFile(path), QByteArray("the file there was"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.pdf"}) << "nothing left beside it";

    const report::Layout layout = test::salesLayout();
    report::LaidOutPages pages(layout, rows, options);
    // The same printer serves both runs, so the failed one must leave it usable and still pointing
    // at path.
    ASSERT_TRUE(report::printDocument(pages, printer, {}, &error)) << error.toStdString();
    EXPECT_EQ(printer.outputFileName(), path);
    // The count is taken from the document laid out in one go, so both ways to paginate must break
    // pages alike.
    EXPECT_EQ(pdfPages(path), test::salesDocument(250).pageCount());
    EXPECT_TRUE(test::pdfText(path).contains(QStringLiteral("銷項發票明細表")));   // the text layer mended in place
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.pdf"});
}
