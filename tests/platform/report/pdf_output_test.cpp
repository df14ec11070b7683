// The sales list over 1,000 rows to PDF and to PNG pages, read back with outside tools.

#include "report_fixture.h"

#include "platform/report/number_format.h"
#include "platform/report/page_outputs.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

TEST(PdfOutput, ThousandRowsWithGroupsAndTotals)
{
    QTemporaryDir dir;
    // The generator is deterministic, so these rows equal the ones salesDocument lays out and
    // their totals can be compared with the printed ones. 1,000 rows make ten customers with 100
    // rows each.
    const report::TableRows rows = test::salesRows(1000);
    const test::SalesTotals totals = test::salesTotals(rows);
    const report::Document doc = test::salesDocument(1000);
    ASSERT_GT(doc.pageCount(), 20);

    const QString pdf = dir.filePath("rsales.pdf");
    QString error;
    ASSERT_TRUE(report::writePdf(doc, pdf, {}, &error)) << error.toStdString();

    const QString info = QString::fromUtf8(test::runTool("pdfinfo", {pdf}));
    const auto pagesMatch = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    ASSERT_TRUE(pagesMatch.hasMatch()) << info.toStdString();
    const int pdfPages = pagesMatch.captured(1).toInt();
    EXPECT_EQ(pdfPages, doc.pageCount());
    // A4 in points.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))) << info.toStdString();

    const QString text = test::pdfText(pdf, {"-layout"});
    // pdftotext ends each page with a form feed; skipping empty parts drops the piece after the
    // last one, so the list has one entry for a page.
    const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), pdfPages);
    // Every page prints its number and the total that the PDF really has.
    for (int p = 0; p < pages.size(); ++p) {
        const QString footer = QStringLiteral("第 %1 頁,共 %2 頁").arg(p + 1).arg(pdfPages);
        EXPECT_TRUE(pages.at(p).contains(footer)) << "page " << p + 1 << " lacks " << footer.toStdString();
    }
    EXPECT_TRUE(pages.first().contains(QStringLiteral("銷項發票明細表")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("台灣測試股份有限公司")));
    EXPECT_TRUE(text.contains(QStringLiteral("台北電子 小計")));
    EXPECT_TRUE(text.contains(QStringLiteral("澎湖觀光 小計")));
    // The last row's number: 10000000 + 999.
    EXPECT_TRUE(text.contains(QStringLiteral("AB10000999")));
    const QString last = pages.last();
    EXPECT_TRUE(last.contains(QStringLiteral("總計")));
    EXPECT_TRUE(last.contains(QStringLiteral("共 1000 筆")));
    // The pattern is the one the summary fields use, so both sides format alike and the totals
    // match as text.
    const report::DisplayOptions grouped{"999,999,999", false, "yyyy/MM/dd"};
    EXPECT_TRUE(last.contains(report::formatValue(totals.amount, grouped))) << totals.amount;
    EXPECT_TRUE(last.contains(report::formatValue(totals.tax, grouped))) << totals.tax;

    // The same pages as pictures, by the outside converter and by the engine itself.
    test::runTool("pdftoppm", {"-png", "-r", "30", pdf, dir.filePath("ppm")});
    const QStringList converted = QDir(dir.path()).entryList({"ppm-*.png"}, QDir::Files);
    EXPECT_EQ(converted.size(), pdfPages);

    const QStringList own = report::writePageImages(doc, dir.filePath("page"), "PNG", 60, -1, &error);
    ASSERT_EQ(own.size(), doc.pageCount()) << error.toStdString();
    // The file name is the prefix, the page number without padding, and the format as passed,
    // capitals included.
    EXPECT_EQ(own.first(), dir.filePath("page1.PNG"));
    for (const QString& file : {own.first(), own.last()}) {
        QImage image(file, "PNG");
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        // 210 mm / 25.4 * 60 = 496.06 and 297 mm / 25.4 * 60 = 701.57, rounded to whole pixels.
        EXPECT_EQ(image.size(), QSize(496, 702));   // A4 at 60 dpi
        // Something is printed: not every pixel is white.
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        int dark = 0;
        // Grayscale8 has one byte a pixel. Rows are taken through constScanLine because QImage
        // aligns each scan line to four bytes. A pixel under 128 counts as dark.
        for (int y = 0; y < gray.height(); ++y)
            for (int x = 0; x < gray.width(); ++x)
                dark += gray.constScanLine(y)[x] < 128;
        EXPECT_GT(dark, 500) << file.toStdString();
    }
}
