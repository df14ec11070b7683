// Every export format written and read back.

#include "report_fixture.h"

#include "platform/report/file_exports.h"
#include "platform/report/number_format.h"
#include "platform/report/page_outputs.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// Each test gets its own temporary folder, deleted along with the fixture, and a freshly built
// 120-row sales report, so it can write files without another test seeing them. The tests rest on
// those 120 rows and the four pages they fill; change either and their break counts, footer text
// and range messages must follow.
class FileExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = test::salesDocument(120);
        // Fatal on purpose: when an assertion in SetUp fails, gtest skips the test body, so a
        // changed fixture shows up here once and not as many puzzling failures further down.
        ASSERT_EQ(doc.pageCount(), 4);
        // The totals are worked out from the rows and not read from the document, which gives the
        // exports an independent figure to match. This needs salesRows to return the same rows for
        // the same count.
        totals = test::salesTotals(test::salesRows(120));
    }
    QString read(const QString& path)
    {
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns a QString. If the file can't be opened, the failure is recorded
        // and the caller gets an empty string.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll());
    }
    QTemporaryDir dir;
    report::Document doc;
    test::SalesTotals totals;
};

// The text of an RTF file with its \uN? escapes turned back into characters.
QString rtfPlainText(const QString& rtf)
{
    // RTF writes each UTF-16 unit as a signed 16-bit number, hence the optional minus sign. The
    // question mark belongs to the escape: it is the substitute for readers without Unicode, and
    // is dropped with it.
    static const QRegularExpression escape(QStringLiteral("\\\\u(-?\\d+)\\?"));
    QString out;
    qsizetype at = 0;
    for (auto it = escape.globalMatch(rtf); it.hasNext();) {
        const auto m = it.next();
        out += rtf.mid(at, m.capturedStart() - at);
        // The cast to ushort undoes the sign: 銷 is U+92B7, or 37559, written as -27977, and -27977
        // + 65536 gives 37559 again.
        out += QChar(ushort(m.captured(1).toInt()));
        at = m.capturedEnd();
    }
    // Adds what follows the last escape. Without any escape, at is still 0 and the input comes
    // back whole. Other control words stay in the result, so a text is found only if none of them
    // splits it.
    return out + rtf.mid(at);
}

}  // namespace

TEST_F(FileExports, SpreadsheetCellsHoldTextAndNumbers)
{
    const QString path = dir.filePath("output.XLS");
    QString error;
    ASSERT_TRUE(report::exportDocument(doc, "XLS", path, {}, &error)) << error.toStdString();
    // Despite its XLS name the file is a zip package with the Office Open XML parts inside; unzip
    // -p prints a single part. Texts are looked for in the shared strings because the sheet's own
    // cells refer to them by index.
    const QString sheet = QString::fromUtf8(test::runTool("unzip", {"-p", path, "xl/worksheets/sheet1.xml"}));
    const QString strings = QString::fromUtf8(test::runTool("unzip", {"-p", path, "xl/sharedStrings.xml"}));
    EXPECT_TRUE(strings.contains(QStringLiteral("銷項發票明細表")));
    EXPECT_TRUE(strings.contains(QStringLiteral("台北電子 小計")));
    EXPECT_TRUE(strings.contains(QStringLiteral("總計")));
    EXPECT_TRUE(strings.contains(QStringLiteral("AB10000119")));
    // The grand totals are number cells, not texts.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(totals.amount, 0, 'f', 0))) << totals.amount;
    // Format 'f' without decimals gives bare digits such as 1234567, with no exponent or thousands
    // separator. Had a total been stored as shared text, its v element would hold a string index
    // instead.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(totals.tax, 0, 'f', 0))) << totals.tax;
    // A page break between the report's pages.
    EXPECT_EQ(sheet.count(QStringLiteral("<brk ")), 3);
}

TEST_F(FileExports, WordProcessorDocumentAsRtf)
{
    const QString path = dir.filePath("output.DOC");
    QString error;
    ASSERT_TRUE(report::exportDocument(doc, "DOC", path, {}, &error)) << error.toStdString();
    const QString rtf = read(path);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    // Four pages have three breaks between them. The newline in the pattern keeps longer control
    // words that begin with the same letters from being counted.
    EXPECT_EQ(rtf.count(QStringLiteral("\\page\n")), 3);
    // The Chinese texts are in the file only as numeric escapes, so they have to be decoded before
    // they can be searched for.
    const QString text = rtfPlainText(rtf);
    EXPECT_TRUE(text.contains(QStringLiteral("銷項發票明細表")));
    EXPECT_TRUE(text.contains(QStringLiteral("新竹精密 小計")));
    EXPECT_TRUE(text.contains(QStringLiteral("第 4 頁,共 4 頁")));
    EXPECT_TRUE(text.contains(report::formatValue(totals.amount, {"999,999,999", false, "yyyy/MM/dd"})));
}

TEST_F(FileExports, HtmlPagesWithEscapedText)
{
    // Works on a copy, to which one item is added that holds markup characters, quotes and Chinese
    // together.
    report::Document tricky = doc;
    report::Item item;
    item.text = QStringLiteral("<script>alert('x')</script> & 公司");
    item.rect = QRectF(10, 200, 100, 6);
    tricky.pages[0].items.append(item);
    const QString path = dir.filePath("output.HTML");
    QString error;
    ASSERT_TRUE(report::exportDocument(tricky, "HTML", path, {}, &error)) << error.toStdString();
    const QString html = read(path);
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"page\"")), 4);
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral(">總計<")));
    // Apostrophes need no escaping in element text, so both spellings pass. The angle brackets and
    // the ampersand must be escaped either way.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;alert(&#x27;x&#x27;)&lt;/script&gt; &amp; 公司"))
                || html.contains(QStringLiteral("&lt;script&gt;alert('x')&lt;/script&gt; &amp; 公司")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
}

TEST_F(FileExports, PlainTextColumnsLineUp)
{
    const QString path = dir.filePath("output.TXT");
    QString error;
    ASSERT_TRUE(report::exportDocument(doc, "TXT", path, {}, &error)) << error.toStdString();
    const QString text = read(path);
    // Form feeds stand between pages and not after the last one, so four pages give three.
    EXPECT_EQ(text.count(QChar('\f')), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("銷項發票明細表")));
    // The amounts are right-aligned: each detail line ends its amount in the same column,
    // counting a Chinese character as two.
    QList<int> ends;
    for (const QString& line : text.split(QChar('\n'))) {
        // Only detail lines start with an invoice number in AB; headings, subtotals and footers
        // are passed over.
        if (!line.trimmed().startsWith(QStringLiteral("AB")))
            continue;
        // Takes the number, one word without spaces, then the amount with its commas. The end of
        // the capture is therefore the position just after the amount's last digit.
        const auto m = QRegularExpression(QStringLiteral("^\\s*(AB\\d+\\s+\\S+\\s+[\\d,]+)")).match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        ends << int(m.capturedEnd(1));
    }
    // Proves that no detail line was lost or doubled, and that the list isn't empty before first()
    // is called on it.
    ASSERT_EQ(ends.size(), 120);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), ends.first()), ends.size());
    EXPECT_TRUE(text.contains(QStringLiteral("總計")));
}

TEST_F(FileExports, OneJpegPerPage)
{
    QString error;
    const QStringList files = report::writePageImages(doc, dir.filePath("output"), "JPG", 100, 80, &error);
    // The page number, counted from 1, goes between the base name and the suffix, and the names
    // come back in page order.
    ASSERT_EQ(files, QStringList({dir.filePath("output1.JPG"), dir.filePath("output2.JPG"), dir.filePath("output3.JPG"),
                                  dir.filePath("output4.JPG")}))
        << error.toStdString();
    for (const QString& f : files) {
        QImageReader reader(f);
        EXPECT_EQ(reader.format(), "jpeg");
        // 210 mm / 25.4 * 100 = 826.8 and 297 mm / 25.4 * 100 = 1169.3, each rounded to the
        // nearest pixel.
        EXPECT_EQ(reader.size(), QSize(827, 1169));   // A4 at 100 dpi
    }
}

TEST_F(FileExports, OwnDocumentFormatReadsBackWhole)
{
    const QString path = dir.filePath(QStringLiteral("output.") + report::documentFileCode);
    QString error;
    // The range counts from 1 and includes both ends, so pages 2 and 3 are indexes 1 and 2 of doc
    // and become 0 and 1 of the document read back.
    ASSERT_TRUE(report::exportDocument(doc, report::documentFileCode, path, {2, 3}, &error)) << error.toStdString();
    report::Document back;
    ASSERT_TRUE(report::readDocumentFile(path, back, &error)) << error.toStdString();
    EXPECT_EQ(back.name, doc.name);
    EXPECT_EQ(back.pageSizeMm, doc.pageSizeMm);
    EXPECT_EQ(back.printer, doc.printer);
    ASSERT_EQ(back.pageCount(), 2);
    EXPECT_EQ(test::pageTexts(back.pages.at(0)), test::pageTexts(doc.pages.at(1)));
    EXPECT_EQ(test::pageTexts(back.pages.at(1)), test::pageTexts(doc.pages.at(2)));
    // Picks the first item with zero decimals on the second page read back, which must have one
    // because the iterator is dereferenced at once. Its value has to return as a number, not as
    // its printed text.
    const report::Item& amount = *std::find_if(back.pages[1].items.begin(), back.pages[1].items.end(),
                                               [](const report::Item& i) { return i.decimals == 0; });
    EXPECT_EQ(amount.value.typeId(), QMetaType::Double);

    // A damaged file is refused and leaves the document as it was.
    QFile damaged(dir.filePath("bad.TVR"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Format name and version are good here, so the refusal has to come from what follows them.
    damaged.write("{\"format\": \"tavonel-report-document\", \"version\": 1, \"pageSize\": [0, 0]}");
    damaged.close();
    EXPECT_FALSE(report::readDocumentFile(damaged.fileName(), back, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("報表文件格式錯誤")));
    // These are the two pages from the successful read above.
    EXPECT_EQ(back.pageCount(), 2);
}

TEST_F(FileExports, FailedExportKeepsTheOldFile)
{
    for (const char* target : {"XLS", "DOC", "PDF", "HTML", "TXT", "TVR"}) {
        const QString path = dir.filePath(QStringLiteral("keep.") + target);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        QString error;
        // Pages 7 to 9 of a 4-page report: nothing to write, the old file stays.
        EXPECT_FALSE(report::exportDocument(doc, target, path, {7, 9}, &error)) << target;
        // The message repeats the range as it was asked for, next to the real page count.
        EXPECT_EQ(error, QStringLiteral("頁次範圍 7-9 超出報表頁數 4")) << target;
        EXPECT_EQ(read(path), "old contents") << target;
        // And a good export replaces it whole.
        ASSERT_TRUE(report::exportDocument(doc, target, path, {1, 1}, &error)) << target << error.toStdString();
        EXPECT_NE(read(path), "old contents") << target;
    }
    QString error;
    EXPECT_FALSE(report::exportDocument(doc, "XYZ", dir.filePath("x.XYZ"), {}, &error));
    EXPECT_EQ(error, QStringLiteral("不支援的轉檔格式:XYZ"));
    // No temporary file is left behind.
    EXPECT_TRUE(QDir(dir.path()).entryList({".xlsx-*", "*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FileExports, HugePositionsAndSizesInADocumentFileAreRefused)
{
    // Wraps one item in an otherwise valid A4 document, so a refusal can be put down to that item
    // alone.
    const auto documentWith = [](const char* item) {
        return QByteArray(R"({"format": "tavonel-report-document", "version": 1, "name": "x", "pageSize": [210, 297],
                              "pages": [{"items": [)") + item + "]}]}";
    };
    struct Case {
        const char* item;
        const char* reason;
    };
    // The fifth case starts at 4990 but ends at 4990 + 20 = 5010, whereas the item accepted
    // further down ends at exactly 5000. The line has no height and is still refused for its pen,
    // not its rectangle.
    const Case cases[] = {
        {R"({"kind": "text", "rect": [1e300, 10, 20, 5], "text": "A"})", "項目位置或大小不正確"},
        {R"({"kind": "text", "rect": [10, 1e18, 20, 5], "text": "A"})", "項目位置或大小不正確"},
        {R"({"kind": "text", "rect": [-1e12, 10, 20, 5], "text": "A"})", "項目位置或大小不正確"},
        {R"({"kind": "text", "rect": [10, 10, 1e15, 5], "text": "A"})", "項目位置或大小不正確"},
        {R"({"kind": "text", "rect": [4990, 10, 20, 5], "text": "A"})", "項目位置或大小不正確"},
        {R"({"kind": "text", "rect": [10, 10, 20, 5], "text": "A", "font": {"size": 1e9}})", "字型大小不正確"},
        {R"({"kind": "text", "rect": [10, 10, 20, 5], "text": "A", "font": {"size": -4}})", "字型大小不正確"},
        {R"({"kind": "line", "rect": [10, 10, 20, 0], "pen": 1e30})", "線條粗細不正確"},
    };
    for (const Case& c : cases) {
        report::Document back;
        // A name set beforehand shows whether a refused read has written anything into the
        // document.
        back.name = "untouched";
        QString error;
        EXPECT_FALSE(report::documentFromJson(documentWith(c.item), back, &error)) << c.item;
        EXPECT_EQ(error, QStringLiteral("報表文件格式錯誤:") + QString::fromUtf8(c.reason)) << c.item;
        EXPECT_EQ(back.name, "untouched");
    }

    // The farthest place a file may name still exports to text and to the word processor.
    report::Document far;
    QString error;
    ASSERT_TRUE(report::documentFromJson(
        documentWith(R"({"kind": "text", "rect": [4900, 4900, 100, 100], "text": "遠", "font": {"size": 400}})"), far, &error))
        << error.toStdString();
    ASSERT_TRUE(report::writeText(far, dir.filePath("far.TXT"), {}, &error)) << error.toStdString();
    // Blank lines and spaces that place the character far down and to the right are trimmed away
    // first.
    EXPECT_TRUE(read(dir.filePath("far.TXT")).trimmed().endsWith(QStringLiteral("遠")));
    ASSERT_TRUE(report::writeRtf(far, dir.filePath("far.DOC"), {}, &error)) << error.toStdString();
    // RTF gives font sizes in half points, so 400 pt is written as 800.
    EXPECT_TRUE(read(dir.filePath("far.DOC")).contains("\\fs800"));
}
