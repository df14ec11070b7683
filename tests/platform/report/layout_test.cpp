/*
 * Saves, loads and looks up report layouts in a temporary folder, and carries printer settings
 * through a name-value map and a real QPrinter. Refused input is checked for two things: the
 * message must give the reason, and the caller's layout must keep what it held. The last test
 * changes files between reads and lookups, so its steps must stay in order: each first call gives
 * a later one the chance to answer from an outdated state.
 */
#include "report_fixture.h"

#include "platform/report/layout.h"
#include "platform/report/printer_setup.h"
#include "support/files.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/time.h>

using namespace tav;

TEST(Layout, SavedAndReadBackUnchanged)
{
    QTemporaryDir dir;
    report::Layout layout = test::salesLayout();
    // A key the setup has no field for must survive the round trip in others.
    layout.printer.others.insert("set92pzno", "kept as read");
    const QString path = dir.filePath("RSales.json");
    QString error;
    ASSERT_TRUE(report::saveLayout(path, layout, &error)) << error.toStdString();
    // The file was saved as RSales.json: lookup ignores case and returns the name as it is on
    // disk. A name with a path in it finds nothing, so lookups stay inside the folder.
    EXPECT_EQ(report::findLayout(dir.path(), "rsales"), path);
    EXPECT_TRUE(report::findLayout(dir.path(), "../rsales").isEmpty());
    EXPECT_TRUE(report::findLayout(dir.path(), "nosuch").isEmpty());

    report::Layout back;
    ASSERT_TRUE(report::loadLayout(path, back, &error)) << error.toStdString();
    // Equal JSON would also result if layoutToJson left something out of both, so the folder, the
    // extra key and the element counts are checked on the layout itself.
    EXPECT_EQ(report::layoutToJson(back), report::layoutToJson(layout));
    EXPECT_EQ(back.folder, dir.path());
    EXPECT_EQ(back.printer.others.value("set92pzno").toString(), "kept as read");
    ASSERT_EQ(back.groups.size(), 1);
    EXPECT_EQ(back.groups.first().footer.elements.size(), 4);
    EXPECT_EQ(back.variables.size(), 6);
}

TEST(Layout, MalformedFilesAreRefusedWithAReason)
{
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each case breaks one rule. The last one asks for a 300 mm page header, more than the 297 mm
    // height of an upright A4 sheet.
    const Case cases[] = {
        {"{ not json", "不是正確的 JSON"},
        {R"({"format": "other", "version": 1})", "不是報表格式檔"},
        {R"({"format": "tavonel-layout", "version": 9})", "不支援的版本 9"},
        {R"({"format": "tavonel-layout", "version": 1, "bands": {"detail": {"height": 5, "elements": [{"type": "blob"}]}}})",
         "不明的元件種類 \"blob\""},
        {R"({"format": "tavonel-layout", "version": 1, "bands": {"detail": {"height": 5, "elements": [{"type": "field"}]}}})",
         "欄位元件缺少運算式"},
        {R"({"format": "tavonel-layout", "version": 1, "variables": [{"name": "a b", "expr": "x"}]})", "統計變數名稱"},
        {R"({"format": "tavonel-layout", "version": 1, "variables": [{"name": "t", "expr": "x", "reset": "nogroup"}]})",
         "歸零方式"},
        {R"({"format": "tavonel-layout", "version": 1, "bands": {"pageHeader": {"height": 300}}})", "超出紙張"},
    };
    for (const Case& c : cases) {
        report::Layout layout;
        layout.name = "untouched";
        QString error;
        EXPECT_FALSE(report::layoutFromJson(c.json, layout, &error)) << c.json;
        EXPECT_TRUE(error.startsWith(QStringLiteral("報表格式檔格式錯誤:"))) << error.toStdString();
        // Only part of the message is compared, which leaves room for details around the reason.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_EQ(layout.name, "untouched");
    }
    QString error;
    report::Layout layout;
    EXPECT_FALSE(report::loadLayout("/nonexistent/rx.json", layout, &error));
    // A file that can't be read gets its own message with the path, not the format error used
    // above.
    EXPECT_EQ(error, QStringLiteral("報表格式檔無法讀取:/nonexistent/rx.json"));
}

TEST(PrinterSetup, NamedValuesAndThePrinter)
{
    const report::PrinterSetup custom = report::PrinterSetup::fromMap(
        {{"paper", "Custom"}, {"width", 241.3}, {"height", 139.7}, {"orientation", "landscape"}, {"source", "tractor"},
         {"copies", 3}, {"duplex", "long"}});
    EXPECT_EQ(custom.paper, "Custom");
    // Landscape swaps the sides even of a custom size, so 241.3 x 139.7 becomes 139.7 x 241.3.
    // sizeMm itself keeps the order given, as the values read back from the printer show.
    EXPECT_EQ(custom.pageSizeMm(), QSizeF(139.7, 241.3));
    EXPECT_EQ(custom.source, "tractor");
    EXPECT_EQ(custom.copies, 3);
    EXPECT_EQ(custom.others.value("duplex").toString(), "long");
    EXPECT_EQ(report::PrinterSetup::fromMap(custom.toMap()), custom);

    // Nonsense falls back to the defaults rather than to a broken page.
    const report::PrinterSetup odd =
        report::PrinterSetup::fromMap({{"paper", "Nope"}, {"copies", -4}, {"source", "roof"}, {"width", -1}});
    EXPECT_EQ(odd.paper, "A4");
    EXPECT_EQ(odd.copies, 1);
    EXPECT_EQ(odd.source, "auto");
    // Paper names match in either case and come back in their standard spelling.
    EXPECT_EQ(report::PrinterSetup::fromMap({{"paper", "b5"}}).paper, "B5");

    QPrinter printer(QPrinter::HighResolution);
    // PDF output lets the page layout be set and read without a physical printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    report::applyPrinterSetup(custom, printer);
    EXPECT_TRUE(printer.fullPage());
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // A QPrinter has no place for the extra keys, so custom is passed along and others must come
    // back equal to its own.
    const report::PrinterSetup read = report::printerSetupFrom(printer, custom);
    EXPECT_EQ(read.orientation, "landscape");
    // The tolerance leaves room for rounding in the printer's units; one point is about 0.35 mm.
    EXPECT_NEAR(read.sizeMm.width(), 241.3, 0.5);
    EXPECT_NEAR(read.sizeMm.height(), 139.7, 0.5);
    EXPECT_EQ(read.others, custom.others);
}

TEST(Layout, AFileIsReadAsItIsNowWhenItChangesOrComesOrGoes)
{
    QTemporaryDir dir;
    report::Layout layout = test::salesLayout();
    const QString path = dir.filePath("rsales.json");
    ASSERT_TRUE(report::saveLayout(path, layout));
    report::Layout read;
    ASSERT_TRUE(report::loadLayout(path, read));
    // This first load matters: a copy kept from it would still say 10 after the rewrite below.
    EXPECT_EQ(read.font.sizePt, 10);
    // Rewritten in place, as an editor writes it: read anew.
    layout.font.sizePt = 12;
    // Written directly and not through saveLayout, so the change can be noticed only from the file
    // itself.
    test::writeFile(path, report::layoutToJson(layout));
    ASSERT_TRUE(report::loadLayout(path, read));
    EXPECT_EQ(read.font.sizePt, 12);

    // A folder listed long after its last change is listed again once a file comes or goes.
    const timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    // Sets the folder's access and modification times an hour back, so the new file below clearly
    // moves the modification time. The miss for rother is looked up in this state as well, and
    // must not be remembered once the file exists.
    ASSERT_EQ(::utimes(QFile::encodeName(dir.path()).constData(), hourAgo), 0);
    EXPECT_EQ(report::findLayout(dir.path(), "rsales"), path);
    EXPECT_TRUE(report::findLayout(dir.path(), "rother").isEmpty());
    test::writeFile(dir.filePath("ROther.json"), report::layoutToJson(layout));
    EXPECT_EQ(report::findLayout(dir.path(), "rother"), dir.filePath("ROther.json"));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(report::findLayout(dir.path(), "rsales").isEmpty());
}
