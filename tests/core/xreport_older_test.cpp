// The older report runner: the printer with and without the page-range question, the
// preview, the plain text file and the list writer, chosen by the list type or parameter 58.

#include "core/xreport_older.h"

#include "core/list_output.h"
#include "core/printer_choice.h"
#include "core/tempfile.h"
#include "core/window_registry.h"
#include "core/windows/register_windows.h"
#include "core/xreport.h"
#include "report_site.h"
#include "set_mark.h"
#include "support/boxes.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(XReportOlder, PrinterAsksTheRangeOnlyWhenParameter78IsOne)
{
    test::ReportSite r(300);
    core::windows::registerWindows(core::windowRegistry());   // sets the page-range question
    r.caller.variables.insert(S("nTotpage"), 12.0);
    {
        test::Boxes boxes;   // parameter 78 "0": every page, nothing asked
        const QString pdf = test::printToPdfFile(r.site.path(S("all.pdf")));
        core::xReport(r.caller, 1, S("rsales"), 0);
        EXPECT_GE(test::pdfPages(pdf), 5);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    test::setMark(78, S("1"));
    struct Case {
        int from, to;
        int pages;
        const char* told;   // the message of a reversed range
    };
    const Case cases[] = {{2, 3, 2, nullptr}, {4, 2, 3, "頁數起迄輸入錯誤,電腦自動調整為從    2 至     4"}};
    for (const Case& c : cases) {
        const QString pdf = test::printToPdfFile(r.site.path(QStringLiteral("range-%1-%2.pdf").arg(c.from).arg(c.to)));
        test::Boxes boxes;
        boxes.expect(S("列印頁數選擇視窗"), QVariantList{c.from, c.to});
        if (c.told)
            boxes.expect(S(c.told));
        core::xReport(r.caller, 1, S("rsales"), 0);
        EXPECT_EQ(test::pdfPages(pdf), c.pages) << c.from << "-" << c.to;
        EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("第 %1 頁,共").arg(std::min(c.from, c.to))));
    }
    // No count: nTotpage stays as the caller set it, and the layout prints it.
    EXPECT_EQ(r.caller.variables.value(S("nTotpage")).toDouble(), 12.0);
    EXPECT_TRUE(test::pdfText(r.site.path(S("range-2-3.pdf"))).contains(S("nTotpage=12")));
}

TEST(XReportOlder, PreviewTextFileAndListWriterByListType)
{
    test::ReportSite r(60);
    r.caller.variables.insert(S("nTotpage"), -1.0);   // the layout prints it
    {
        test::Boxes boxes;
        boxes.expect(S("預覽列印:rsales"), 1);
        core::xReport(r.caller, 2, S("rsales"), 0);
    }
    // List type 3, and 0 with parameter 58 at "0": the report as text in the temporary folder.
    for (const int listType : {3, 0}) {
        const QStringList before = QDir(core::tempPath()).entryList({S("*.txt")}, QDir::Files);
        test::Boxes boxes;
        boxes.expect(S("檔案名稱:") + core::tempPath());
        boxes.expect(S("  轉檔完成"));
        core::xReport(r.caller, 3, S("rsales"), listType);
        const QStringList after = QDir(core::tempPath()).entryList({S("*.txt")}, QDir::Files);
        ASSERT_EQ(after.size(), before.size() + 1) << listType;
        QString written;
        for (const QString& f : after)
            if (!before.contains(f))
                written = QDir(core::tempPath()).filePath(f);
        EXPECT_EQ(boxes.shown().last(), S("S檔案名稱:") + written + S("  轉檔完成"));
        const QString text = QString::fromUtf8(test::readFile(written));
        EXPECT_TRUE(text.contains(S("銷項發票明細表")));
        EXPECT_TRUE(text.contains(S("AB10000059")));
    }

    // Parameter 58 at "1" (and list type 1): the list writer over the cursor from its
    // current row, with the columns the caller set up.
    test::setMark(58, S("1"));
    for (const int listType : {0, 1}) {
        core::ListWriter list;
        list.cFldtype = {S("C,0,0012,11,12,00,發票號碼,recpno"), S("S,0,0012,11,12,00,金額,amount")};
        list.cfunction = S("銷項發票清單");
        list.cEndprg = core::ListHook::builtInRows();
        ASSERT_TRUE(r.cursor()->goTo(51));
        test::Boxes boxes;
        boxes.expect(S(".xlsx"), true);   // the workbook opened for the user
        core::xReport(r.caller, 3, S("rsales"), listType, &list);
        EXPECT_EQ(list.ncounter, 10) << listType;   // rows 51 to 60
        ASSERT_TRUE(QFile::exists(list.workbookPath()));
        const QString strings = QString::fromUtf8(test::runTool(S("unzip"), {S("-p"), list.workbookPath(), S("xl/sharedStrings.xml")}));
        EXPECT_TRUE(strings.contains(S("AB10000050")));
        EXPECT_FALSE(strings.contains(S("AB10000049")));
        EXPECT_TRUE(strings.contains(S("總計:共  10 筆")));
    }

    // List type 2, and kinds outside 1 to 3: nothing at all.
    test::Boxes boxes;
    core::xReport(r.caller, 3, S("rsales"), 2);
    core::xReport(r.caller, 4, S("rsales"), 3);
    EXPECT_TRUE(boxes.shown().isEmpty());
}
