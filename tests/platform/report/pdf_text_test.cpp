// The text layer of a PDF: pdftotext gives back the characters drawn, Chinese included,
// never the compatibility radicals that share their glyphs.

#include "report_fixture.h"

#include "platform/report/page_outputs.h"
#include "platform/report/paginator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

// Each text stands on its own line of the page, so the lines pdftotext returns can be compared in
// order with the texts the paginator placed. The 10 mm title band and five 8 mm rows take 50 mm,
// so the first page holds the whole report.
TEST(PdfText, ChineseReportReadsBackAsDrawn)
{
    report::Layout l;
    l.name = "rpumark";
    l.font = {report::defaultFontFamily(), 11, false, false};
    report::Element title;
    title.type = report::Element::Type::Label;
    title.text = QStringLiteral("使用者權限 部門建立 第 1 頁");
    title.rect = QRectF(0, 0, 150, 8);
    l.title.heightMm = 10;
    l.title.elements = {title};
    report::Element name;
    name.type = report::Element::Type::Field;
    name.expression = "name";
    name.rect = QRectF(0, 0, 150, 7);
    l.detail.heightMm = 8;
    l.detail.elements = {name};
    report::TableRows rows({"name"});
    const QStringList names{QStringLiteral("使用識別碼 A01"), QStringLiteral("部門:業務部門"), QStringLiteral("建立日期 2024/03/15"),
                            QStringLiteral("用戶一覽表(門市)"), QStringLiteral("發票明細表 頁次 12")};
    for (const QString& n : names)
        rows.append({n});
    report::Document doc;
    QString error;
    ASSERT_TRUE(report::paginate(l, rows, {}, doc, &error)) << error.toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("rpumark.pdf");
    ASSERT_TRUE(report::writePdf(doc, pdf, {}, &error)) << error.toStdString();
    EXPECT_TRUE(test::runTool("pdfinfo", {pdf}).contains("Pages:"));   // the appended update reads

    const QString text = QString::fromUtf8(test::runTool("pdftotext", {pdf, "-"}));
    QStringList read = text.split(QChar('\n'), Qt::SkipEmptyParts);
    // The form feed that ends the page is left as a part of its own after the last newline.
    read.removeAll(QStringLiteral("\f"));
    EXPECT_EQ(read, test::pageTexts(doc.pages.first())) << text.toStdString();
    // U+2E80 to U+2FDF holds the CJK radical blocks. 用 (U+7528), for one, looks the same as the
    // radical U+2F64, and a PDF that maps the glyph to the radical looks right but cannot be
    // searched for 使用.
    for (const uint c : text.toUcs4())
        EXPECT_FALSE(c >= 0x2E80 && c <= 0x2FDF) << "radical U+" << std::hex << c;
    for (const char* word : {"使用", "部門", "建立"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
}
