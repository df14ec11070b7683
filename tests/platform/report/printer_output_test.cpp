// Printing a page range to a PDF printer, and the preview through the prompt layer.

#include "report_fixture.h"

#include "support/boxes.h"
#include "platform/report/page_outputs.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {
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
    EXPECT_FALSE(report::printDocument(doc, printer, {40, 50}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("頁次範圍 40-50 超出報表頁數")));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}

TEST(PrinterOutput, PreviewGoesThroughThePromptLayer)
{
    const report::Document doc = test::salesDocument(10);
    test::Boxes boxes;
    boxes.expect(QStringLiteral("預覽列印:rsales"), 1);
    report::previewDocument(doc);
}
