// The previewer opened by the report runner on a report: paging, printing a range to a PDF
// printer, the file exports read back, page pictures, opening its own document, mail.

#include "reporting/windows/kvpreview.h"

#include "core/printer_choice.h"
#include "core/report_rows.h"
#include "core/report_site.h"
#include "core/window_registry.h"
#include "core/xreport.h"
#include "platform/report/file_exports.h"
#include "reporting/windows/register_windows.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Runs the report to the previewer and `drive` on the window while it is open; closes it
// with the quit button after.
void inPreviewer(test::ReportSite& r, const std::function<void(reporting::windows::kvpreview&)>& drive)
{
    reporting::windows::registerWindows(core::windowRegistry());
    bool driven = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* window = qobject_cast<reporting::windows::kvpreview*>(QApplication::activeModalWidget());
        if (!window || driven)
            return;
        driven = true;
        timer.stop();
        drive(*window);
        window->findChild<QToolButton*>(S("cmdQuit"))->click();
    });
    timer.start();
    test::Boxes boxes;   // only the runner's progress note
    core::xReport2(r.caller, core::RUN_FILE, S("rsales"));
    EXPECT_TRUE(driven);
    EXPECT_EQ(boxes.shown(), QStringList{S("C報表資料整理中,請稍後!....")});
}

void click(reporting::windows::kvpreview& w, const char* button) { w.findChild<QToolButton*>(S(button))->click(); }

// The texts of a page in the order it draws them.
QStringList texts(const report::Page& page)
{
    QStringList out;
    for (const report::Item& item : page.items)
        if (item.kind == report::Item::Kind::Text)
            out << item.text;
    return out;
}

QString unzipped(const QString& file, const char* member)
{
    return QString::fromUtf8(test::runTool(S("unzip"), {S("-p"), file, S(member)}));
}

}  // namespace

TEST(Kvpreview, OpensOnTheReportAndPages)
{
    test::ReportSite r(300);
    inPreviewer(r, [&](reporting::windows::kvpreview& w) {
        EXPECT_EQ(w.windowTitle(), S("Korvane報表預覽器V1.0"));
        EXPECT_EQ(w.preportname, S("rsales"));
        EXPECT_EQ(w.pworkalias, S("rsales"));
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        const int pages = w.pageCount();
        ASSERT_GE(pages, 5);
        EXPECT_EQ(r.caller.variables.value(S("nTotpage")).toInt(), pages);   // counted before
        EXPECT_EQ(w.currentPage(), 1);
        click(w, "cmdNext");
        click(w, "cmdNext");
        EXPECT_EQ(w.currentPage(), 3);
        click(w, "cmdPrev");
        EXPECT_EQ(w.currentPage(), 2);
        click(w, "cmdLast");
        EXPECT_EQ(w.currentPage(), pages);
        click(w, "cmdNext");
        EXPECT_EQ(w.currentPage(), pages);
        QTest::keyClick(&w, Qt::Key_Home);
        EXPECT_EQ(w.currentPage(), 1);
        QTest::keyClick(&w, Qt::Key_PageDown);
        EXPECT_EQ(w.currentPage(), 2);
        EXPECT_EQ(w.findChild<QLabel*>(S("lblPage"))->text(), QStringLiteral(" 第 2 頁 / 共 %1 頁 ").arg(pages));
        // Find: the summary's "總計" is on the last page only.
        test::Boxes boxes;
        boxes.expect(S("找詢文字資料"), S("總計"));
        click(w, "cmdFind");
        EXPECT_EQ(w.currentPage(), pages);
        EXPECT_EQ(w.findChild<QToolButton*>(S("kvmailbtn"))->toolTip(), S("E-MAIL電子郵件"));
    });
}

TEST(Kvpreview, ThePageOnScreenIsThePageTheReportPrints)
{
    test::ReportSite r(300);
    inPreviewer(r, [&](reporting::windows::kvpreview& w) {
        report::Document whole;
        QString error;
        ASSERT_TRUE(core::renderReport(S("rsales"), *r.cursor(), r.caller.variables, -1, whole, &error)) << error.toStdString();
        ASSERT_EQ(whole.pageCount(), w.pageCount());
        for (int page : {1, 2, w.pageCount(), 3}) {
            w.showPage(page);
            EXPECT_EQ(texts(w.shownPage()), texts(whole.pages.at(page - 1))) << "page " << page;
        }
    });
}

TEST(Kvpreview, PrintsTheRangeAskedToThePrinter)
{
    test::ReportSite r(450);
    inPreviewer(r, [&](reporting::windows::kvpreview& w) {
        ASSERT_GE(w.pageCount(), 9);
        struct Case {
            const char* scope;
            int pages;   // 0: nothing printed; -1: every page
        };
        const Case cases[] = {{"ALL", -1}, {"", -1}, {"2-3", 2}, {"9-3", 7}, {"5-0", 1}, {"0-0", 1}, {"NOPRT", 0}};
        ASSERT_NE(r.session.query(S("SELECT 1 AS x"), {}, S("other")), nullptr);
        int n = 0;
        for (const Case& c : cases) {
            const QString pdf = r.site.path(QStringLiteral("print%1.pdf").arg(++n));
            core::programPrinter().setOutputFormat(QPrinter::PdfFormat);
            core::programPrinter().setOutputFileName(pdf);
            r.session.select(S("other"));   // the print selects the report cursor itself
            test::Boxes boxes;
            boxes.expect(S("請輸入頁數範圍"), S(c.scope));
            click(w, "cmdPrint");
            EXPECT_EQ(r.session.selectedAlias(), S("other")) << "the selection is given back";
            if (c.pages == 0) {
                EXPECT_FALSE(QFile::exists(pdf)) << c.scope;
                continue;
            }
            EXPECT_EQ(test::pdfPages(pdf), c.pages < 0 ? w.pageCount() : c.pages) << c.scope;
        }
        // The page printed first of "9-3" is page 3.
        EXPECT_TRUE(test::pdfText(r.site.path(S("print4.pdf"))).contains(QStringLiteral("第 3 頁,共 %1 頁").arg(w.pageCount())));
    });
}

TEST(Kvpreview, ExportsEachFormat)
{
    test::ReportSite r(120);
    inPreviewer(r, [&](reporting::windows::kvpreview& w) {
        const int pages = w.pageCount();
        ASSERT_GE(pages, 2);
        struct Case {
            const char* button;
            const char* hint;
            const char* typed;   // the name typed into the dialog, in the site folder
            const char* file;    // the file written
            QString scope;
        };
        const Case cases[] = {
            {"Command5", "Excel轉檔會因資料", "out.XLS", "out.xlsx", QString()},
            {"Command2", "WORD轉檔會因資料", "out.DOC", "out.DOC", QString()},
            {"Command3", "PDF僅支援英文字", "out.PDF", "out.PDF", S("  2-  2")},
            {"Command4", "HTML轉檔會因資料", "out.HTML", "out.HTML", QString()},
            {"txtbtn", "轉文字檔之表頭", "out.TXT", "out.TXT", QString()},
            {"tvrbtn", "行動報表檔", "out.TVR", "out.TVR", QString()},
        };
        for (const Case& c : cases) {
            const QString file = r.site.path(S(c.file));
            test::Boxes boxes;
            boxes.expect(S(c.hint), QVariantMap{{S("cOutputFile"), S(c.typed)}, {S("cPagescope"), c.scope},
                                                {S("cFolder"), r.site.root()}});
            if (!c.scope.isEmpty())
                boxes.expect(c.scope.trimmed());   // the range in a wait window that waits for a key
            boxes.expect(S("轉檔完成,檔案位置:") + file);   // where it wrote
            click(w, c.button);
            EXPECT_TRUE(QFile::exists(file)) << c.file;
        }
        EXPECT_TRUE(unzipped(r.site.path(S("out.xlsx")), "xl/sharedStrings.xml").contains(S("銷項發票明細表")));

        // The default name, in the folder used last; the old file is replaced after a yes.
        {
            test::Boxes boxes;
            boxes.expect(S("PDF僅支援英文字"), S("output.PDF"));
            boxes.expect(S("轉檔完成,檔案位置:") + r.site.path(S("output.PDF")));
            click(w, "Command3");
        }
        {
            test::Boxes boxes;
            boxes.expect(S("PDF僅支援英文字"), S("output.PDF"));
            boxes.expect(S("檔案已存在,是否覆蓋?") + r.site.path(S("output.PDF")), ui::IDYES);
            boxes.expect(S("轉檔完成,檔案位置:") + r.site.path(S("output.PDF")));
            click(w, "Command3");
        }
        EXPECT_EQ(test::pdfPages(r.site.path(S("output.PDF"))), pages);
        EXPECT_TRUE(test::readFile(r.site.path(S("out.DOC"))).startsWith("{\\rtf"));
        EXPECT_EQ(test::pdfPages(r.site.path(S("out.PDF"))), 1);
        EXPECT_TRUE(test::pdfText(r.site.path(S("out.PDF"))).contains(QStringLiteral("第 2 頁,共 %1 頁").arg(pages)));
        EXPECT_TRUE(QString::fromUtf8(test::readFile(r.site.path(S("out.HTML")))).contains(S("台北電子 小計")));
        EXPECT_TRUE(QString::fromUtf8(test::readFile(r.site.path(S("out.TXT")))).contains(S("AB10000119")));

        // A cancelled dialog produces nothing.
        test::Boxes boxes;
        boxes.expect(S("Excel轉檔"), QString());
        click(w, "Command5");

        // The own document opens again in the previewer.
        report::Document opened;
        ASSERT_TRUE(report::readDocumentFile(r.site.path(S("out.TVR")), opened));
        EXPECT_EQ(opened.pageCount(), pages);
    });
}

TEST(Kvpreview, PicturesOpenAndMail)
{
    test::ReportSite r(120);
    inPreviewer(r, [&](reporting::windows::kvpreview& w) {
        const int pages = w.pageCount();
        const QString stem = r.site.path(S("pic"));
        {
            test::Boxes boxes;
            // The range is not used: one picture per page.
            boxes.expect(S("JPG轉檔因電腦環境"), QVariantMap{{S("cOutputFile"), stem + S(".JPG")}, {S("cPagescope"), S("1-1")}});
            boxes.expect(QStringLiteral("轉檔完成,共轉%1張,主檔名為:").arg(pages, 5) + stem + S("1.JPG...."));
            click(w, "Command6");
        }
        for (int p = 1; p <= pages; ++p)
            EXPECT_TRUE(QFile::exists(stem + QString::number(p) + S(".JPG"))) << p;
        EXPECT_FALSE(QFile::exists(stem + QString::number(pages + 1) + S(".JPG")));
        {
            test::Boxes boxes;   // a lower-case name keeps its ".jpg"
            boxes.expect(S("JPG轉檔"), stem + S(".jpg"));
            boxes.expect(S("主檔名為:") + stem + S(".jpg1.JPG...."));
            click(w, "Command6");
            EXPECT_TRUE(QFile::exists(stem + S(".jpg1.JPG")));
        }

        // Open a document of the own format in place of the report; a bad file keeps the view.
        report::Document two;
        two.name = S("two");
        two.pages.resize(2);
        ASSERT_TRUE(report::writeDocumentFile(two, r.site.path(S("two.tvr"))));
        {
            test::Boxes boxes;
            boxes.expect(S("Report:"), r.site.path(S("two.tvr")));
            click(w, "Command1");
        }
        EXPECT_EQ(w.pageCount(), 2);
        test::writeFile(r.site.path(S("bad.tvr")), "garbage");
        {
            test::Boxes boxes;
            boxes.expect(S("Report:"), r.site.path(S("bad.tvr")));
            boxes.expect(S(""));   // the reader's message
            click(w, "Command1");
        }
        EXPECT_EQ(w.pageCount(), 2);

        // Mail: an empty message; a missing mail client gives the warning.
        {
            test::Boxes boxes;
            boxes.expect(S("xdg-email --utf8"), false);
            boxes.expect(S("電子郵件服務程式未安裝完整,請洽硬體資訊人員"));
            click(w, "kvmailbtn");
        }
        test::Boxes boxes;
        boxes.expect(S("xdg-email --utf8"), true);
        click(w, "kvmailbtn");
    });
}
