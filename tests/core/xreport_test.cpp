// The report runner: page counts by parameter 112 and nTotpage, printing ranges to a PDF
// printer, the preview, the export program and both fall-backs of a missing one.

#include "core/xreport.h"

#include "core/printer_choice.h"
#include "core/report_rows.h"
#include "core/tempfile.h"
#include "core/xreport_export.h"
#include "platform/report/row_source.h"
#include "platform/ui/msgbox.h"
#include "report_site.h"
#include "set_mark.h"
#include "support/boxes.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// All the tests but the last build a ReportSite whose argument is the number of rows, set nTotpage
// and parameter 112 where they matter, and then call xReport2 with a run kind. A run is judged by
// what it leaves behind: the text and page count of a PDF, the lines of an exported file, the
// message boxes shown, and the nTotpage it writes into the caller's variables. Boxes and the PDF
// printer have to be set up before the run, since the run itself answers the questions and prints.
// The last test checks the CSV line format directly.
QString S(const char* s) { return QString::fromUtf8(s); }

double totalPages(const core::ReportCaller& caller)
{
    // Starts at a value that none of the cases expects, so a read that leaves n alone cannot pass
    // for a page count.
    double n = -99;
    EXPECT_TRUE(caller.totalPages(&n));
    return n;
}

// QDir sorts the names by default, so a list taken before a run can be compared directly with one
// taken after it.
QStringList tempFiles()
{
    return QDir(core::tempPath()).entryList(QDir::Files);
}

}  // namespace

TEST(XReport, PrintsTheRangeAskedWithTheCountedTotal)
{
    test::ReportSite r(300);
    struct Case {
        int from, to;
        bool all;
    };
    // A zero on either side means the whole report: 5 to 0 is not "from page 5 on", and 0 to 3 is
    // not "up to page 3". Only 2 to 3 narrows the print, to two pages.
    const Case cases[] = {{0, 0, true}, {5, 0, true}, {0, 3, true}, {2, 3, false}};
    int total = 0;
    for (const Case& c : cases) {
        test::Boxes boxes;
        // Each run leaves its count in nTotpage, so without this the next pass would start from
        // that number instead of from a missing one.
        r.caller.variables.clear();   // no nTotpage: a full run
        const QString pdf = test::printToPdfFile(r.site.path(QStringLiteral("print-%1-%2.pdf").arg(c.from).arg(c.to)));
        core::xReport2(r.caller, core::RUN_PRINTER, S("rsales"), c.from, c.to);
        total = int(totalPages(r.caller));
        ASSERT_GE(total, 5);
        EXPECT_EQ(test::pdfPages(pdf), c.all ? total : 2) << c.from << "-" << c.to;
        const QString text = test::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("nTotpage=%1").arg(total))) << text.toStdString();
        // Page numbers and the total belong to the whole report, not to the printed part: the
        // range 2 to 3 begins with page 2 of the full total.
        EXPECT_TRUE(text.contains(QStringLiteral("第 %1 頁,共 %2 頁").arg(c.all ? 1 : 2).arg(total)));
        EXPECT_TRUE(boxes.shown().contains(S("C報表資料整理中,請稍後!....")));
        EXPECT_EQ(r.cursor()->recno(), 1);   // back at the first row
    }
    // The summary's grand total is in the last page.
    const QString pdf = test::printToPdfFile(r.site.path(QStringLiteral("last.pdf")));
    test::Boxes boxes;
    // The total left by the loop serves as both ends of the range, so just the last page is
    // printed.
    core::xReport2(r.caller, core::RUN_PRINTER, S("rsales"), total, total);
    EXPECT_TRUE(test::pdfText(pdf).contains(QLocale(QLocale::English).toString(qint64(r.amountTotal))));
}

TEST(XReport, CountModeFollowsParameter112ThenNTotpage)
{
    test::ReportSite r(10);
    struct Case {
        const char* mark;
        QVariant nTotpage;
        core::PageCount mode;
    };
    using core::PageCount;
    // Parameter 112 at "1" or "2" decides alone, even against nTotpage 7. At "0" nTotpage decides:
    // 0 and -2 give Full, -1 gives File, -3 and 7 give None. A blank parameter works like "0"
    // here. A missing nTotpage, or the text "3", gives Full, so text is not taken as a page
    // number.
    const Case cases[] = {
        {"1", 7.0, PageCount::Full},   {"2", 7.0, PageCount::File},  {"0", 0.0, PageCount::Full},
        {"0", -1.0, PageCount::File},  {"0", -2.0, PageCount::Full}, {"0", -3.0, PageCount::None},
        {"0", 7.0, PageCount::None},   {" ", -1, PageCount::File},   {"0", QVariant(), PageCount::Full},
        {"0", S("3"), PageCount::Full},
    };
    for (const Case& c : cases) {
        test::setMark(112, S(c.mark));
        r.caller.variables.clear();
        // An invalid QVariant in the table means that the variable is absent, not that it exists
        // with an empty value.
        if (c.nTotpage.isValid())
            r.caller.variables[S("nTotpage")] = c.nTotpage;
        EXPECT_EQ(core::pageCountMode(r.caller), c.mode) << c.mark << " " << c.nTotpage.toString().toStdString();
    }
}

TEST(XReport, CountsReplaceOrKeepNTotpage)
{
    test::ReportSite r(300);
    struct Case {
        const char* mark;
        QVariant nTotpage;
        bool counted;
    };
    // Where counted is false the caller's number survives and is printed as it stands, so 7
    // appears as the total however many pages come out. Where it is true, the real page count
    // replaces it.
    const Case cases[] = {{"1", 7.0, true}, {"0", 7.0, false}, {"0", -3.0, false}, {"2", QVariant(), true},
                          {"0", -1.0, true}, {"0", -2.0, true}};
    for (const Case& c : cases) {
        test::Boxes boxes;
        test::setMark(112, S(c.mark));
        r.caller.variables.clear();
        if (c.nTotpage.isValid())
            r.caller.variables[S("ntotpage")] = c.nTotpage;   // names without regard to case
        const QStringList before = tempFiles();
        const QString pdf = test::printToPdfFile(r.site.path(QStringLiteral("count.pdf")));
        core::xReport2(r.caller, core::RUN_PRINTER, S("rsales"));
        const int pages = test::pdfPages(pdf);
        const double expected = c.counted ? pages : c.nTotpage.toDouble();
        EXPECT_EQ(totalPages(r.caller), expected) << c.mark;
        // The run must update the caller's "ntotpage" under its existing key; a second entry
        // spelled nTotpage would make this 2.
        EXPECT_EQ(r.caller.variables.size(), 1);
        EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("nTotpage=%1").arg(expected)));
        EXPECT_EQ(tempFiles(), before) << "the count's files are erased";
    }
}

TEST(XReport, ALayoutThatPrintsNoTotalIsCountedAsItPrints)
{
    test::ReportSite r(300);
    // QString::replace does nothing when the text is not found, so both strings must match the
    // layout exactly; otherwise the copy would still print the total and the test would exercise
    // the wrong case.
    QString json = QString::fromUtf8(test::reportLayoutJson(S("rplain")));
    json.replace(S("'第 ' + _pageno + ' 頁,共 ' + _pagetotal + ' 頁'"), S("'第 ' + _pageno + ' 頁'"));
    json.replace(S("'nTotpage=' + nTotpage"), S("'頁尾'"));
    test::writeFile(r.site.path(S("rpt/rplain.json")), json.toUtf8());
    test::setMark(112, S("0"));
    // With parameter 112 at "0" these are the values that ask for a count: -1 for File, 0 and -2
    // for Full.
    for (double nTotpage : {-1.0, 0.0, -2.0}) {
        test::Boxes boxes;
        r.caller.variables = {{S("nTotpage"), nTotpage}};
        const QString pdf = test::printToPdfFile(r.site.path(S("plain.pdf")));
        core::xReport2(r.caller, core::RUN_PRINTER, S("rplain"));
        const int pages = test::pdfPages(pdf);
        ASSERT_GE(pages, 5);
        EXPECT_EQ(totalPages(r.caller), pages) << nTotpage;
        // Reading starts at the last page, so its number cannot be found on an earlier one. Spaces
        // are dropped because the extracted text may space the digits differently; "第 8 頁" is
        // compared as "第8頁".
        const QString last = test::pdfText(pdf, {S("-f"), QString::number(pages)}).remove(QLatin1Char(' '));
        EXPECT_TRUE(last.contains(QStringLiteral("第%1頁").arg(pages))) << last.toStdString();
    }
}

TEST(XReport, OtherKindsDoNothingAndShowNothing)
{
    test::ReportSite r(10);
    for (int kind : {0, 4, 5, 7}) {
        test::Boxes boxes;
        r.caller.variables.clear();
        core::xReport2(r.caller, kind, S("rsales"));
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_EQ(totalPages(r.caller), 0);   // only the missing nTotpage is made
    }
}

TEST(XReport, PreviewAndMissingLayout)
{
    test::ReportSite r(10);
    {
        test::Boxes boxes;
        boxes.expect(S("預覽列印:rsales"), 1);
        core::xReport2(r.caller, core::RUN_PREVIEW, S("rsales"));
    }
    test::Boxes boxes;
    boxes.expect(S("報表格式檔不存在:nosuch"));
    core::xReport2(r.caller, core::RUN_PRINTER, S("nosuch"));
}

TEST(XReport, UnsavedRowIsToldNotPrintedAway)
{
    test::ReportSite r(5);
    // A second cursor on the same table, with row buffering, so the replace below stays a pending
    // change until the row is saved.
    store::Cursor* edited = r.session.openTable(r.def, S("edited"), store::Buffering::Row);
    ASSERT_NE(edited, nullptr);
    ASSERT_TRUE(edited->goTop());
    ASSERT_TRUE(edited->replace(S("amount"), 99.0));
    // Makes the cursor with the pending change the current one when the report starts.
    ASSERT_TRUE(r.session.select(S("edited")));
    r.caller.variables.clear();
    const QString pdf = test::printToPdfFile(r.site.path(S("edited.pdf")));
    test::Boxes boxes;
    boxes.expect(S("目前記錄尚未存檔"));
    core::xReport2(r.caller, core::RUN_PRINTER, S("rsales"));
    // The run stops before the printer writes anything, so not even an empty PDF is left.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(edited->value(S("amount")).toDouble(), 99.0);   // the change is kept
}

TEST(XReport, MissingExportProgramOpensTheRowsAsCsv)
{
    test::ReportSite r(25);
    test::Boxes boxes;
    boxes.expect(S("匯出格式檔未製作,檔名:ex_prsales.js  !以原始資料匯出EXCEL"), ui::IDYES);
    boxes.expect(S(".csv"), true);
    core::xReport2(r.caller, core::RUN_EXPORT, S("rsales"), 0, 0, S("ex_prsales"));
    ASSERT_EQ(boxes.shown().size(), 2) << boxes.shown().join(S(" | ")).toStdString();
    EXPECT_FALSE(boxes.shown().join(S("|")).contains(S("報表資料整理中")));   // no count, no note
    // The second box carries the path of the exported file as its text, so it can be opened
    // directly.
    const QString csv = boxes.shown().at(1);
    const QStringList lines = QString::fromUtf8(test::readFile(csv)).split(S("\r\n"), Qt::SkipEmptyParts);
    // 25 rows and the heading line; the empty piece after a final line break is skipped.
    ASSERT_EQ(lines.size(), 26);
    // The file opens with a byte order mark, by which Excel recognises UTF-8 and shows the Chinese
    // text correctly.
    EXPECT_EQ(lines[0], S("\uFEFFctmno,ctmname,recpno,recpdate,amount"));
    EXPECT_EQ(lines[1], S("C001,台北電子,AB10000000,2024-01-01,1000"));
    EXPECT_TRUE(QDir(core::programFolder()).entryList({S("ex_prsales*")}).isEmpty());   // nothing copied
}

TEST(XReport, MissingExportProgramMadeFromTheTemplateThenRun)
{
    test::ReportSite r(12);
    {
        test::Boxes boxes;
        // No to exporting the raw rows leads to the second question, and Yes there makes the
        // program from the template.
        boxes.expect(S("匯出格式檔未製作,檔名:ex_prsales.js"), ui::IDNO);
        boxes.expect(S("自動產生匯出格式檔:ex_prsales.js"), ui::IDYES);
        boxes.expect(S("自生匯出格式檔:prg/ex_prsales.* 已完成,修改格式請至調整功能修改"));
        // The blanks around the name are trimmed: the messages and the file made use ex_prsales.
        core::xReport2(r.caller, core::RUN_EXPORT, S("rsales"), 0, 0, S(" ex_prsales "));
    }
    const QString made = core::findProgramOnPath(S("ex_prsales"));
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(test::readFile(made), test::readFile(core::site().path(S("prg/stdrptexport.js"))));

    // Now it exists: it runs over the report cursor and asks nothing.
    r.cursor()->goBottom();
    test::Boxes boxes;
    boxes.expect(S(".csv"), true);
    core::xReport2(r.caller, core::RUN_EXPORT, S("rsales"), 0, 0, S("ex_prsales"));
    ASSERT_EQ(boxes.shown().size(), 1);
    const QStringList lines = QString::fromUtf8(test::readFile(boxes.shown().at(0))).split(S("\r\n"), Qt::SkipEmptyParts);
    // The 12 rows and the heading are all there although the cursor stood on the last row, so the
    // export starts from the top.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[1], S("C001,台北電子,AB10000000,2024-01-01,1000"));
    EXPECT_EQ(r.cursor()->recno(), 1);
}

TEST(XReport, AnswerNoTwiceDoesNothing)
{
    test::ReportSite r(3);
    test::Boxes boxes;
    boxes.expect(S("匯出格式檔未製作"), ui::IDNO);
    boxes.expect(S("自動產生匯出格式檔"), ui::IDNO);
    core::xReport2(r.caller, core::RUN_EXPORT, S("rsales"), 0, 0, S("ex_prsales"));
    EXPECT_TRUE(core::findProgramOnPath(S("ex_prsales")).isEmpty());
}

TEST(XReport, TemplateMissingIsToldAndNothingIsMade)
{
    test::ReportSite r(3);
    ASSERT_TRUE(QFile::remove(core::site().path(S("prg/stdrptexport.js"))));
    test::Boxes boxes;
    boxes.expect(S("匯出格式檔未製作"), ui::IDNO);
    // The template is missed only after the user agrees to make the program, so both questions
    // still come before the message.
    boxes.expect(S("自動產生匯出格式檔"), ui::IDYES);
    boxes.expect(S("匯出格式範本檔 prg/stdrptexport 不存在"));
    core::xReport2(r.caller, core::RUN_EXPORT, S("rsales"), 0, 0, S("ex_prsales"));
    EXPECT_TRUE(core::findProgramOnPath(S("ex_prsales")).isEmpty());
}

TEST(XReport, ExportProgramSeesTheCursorAndTheVariables)
{
    test::ReportSite r(7);
    // The file name differs in case from the name asked for below, and is still found. The script
    // counts the rows, then goes back to the top because the loop ends past the last row. The
    // caller's ccompany is visible as a plain global. The last three writes name an absolute path,
    // another folder, and a path that leaves tmp through "..".
    test::writeFile(r.site.path(S("prg/EX_PSALES.js")), R"(
        var n = 0;
        for (rptcursor.goTop(); !rptcursor.eof(); rptcursor.skip()) n++;
        rptcursor.goTop();
        kv.writeText("tmp/seen.txt", [n, ccompany, rptcursor.value("recpdate"), rptcursor.value("amount")].join("|"));
        kv.writeText("/etc/tavonel-must-not-exist", "x");
        kv.writeText("data/tax.db", "x");
        kv.writeText("tmp/../sysinit.ovl", "x");
    )");
    r.caller.variables[S("ccompany")] = S("台灣測試股份有限公司");
    test::Boxes boxes;
    // One box for each refused write, in script order: a refusal does not end the script.
    boxes.expect(S("匯出檔只能寫入暫存資料夾:/etc/tavonel-must-not-exist"));
    boxes.expect(S("匯出檔只能寫入暫存資料夾:data/tax.db"));
    boxes.expect(S("匯出檔只能寫入暫存資料夾:tmp/../sysinit.ovl"));
    // Read before the run, so that the comparison at the end shows the refused write left the
    // settings file unchanged.
    const QByteArray settings = test::readFile(r.site.path(S("sysinit.ovl")));
    core::xReport2(r.caller, core::RUN_EXPORT, S("rsales"), 0, 0, S("ex_psales"));
    EXPECT_EQ(QString::fromUtf8(test::readFile(r.site.path(S("tmp/seen.txt")))), S("7|台灣測試股份有限公司|2024-01-01|1000"));
    EXPECT_FALSE(QFile::exists(S("/etc/tavonel-must-not-exist")));
    EXPECT_EQ(test::readFile(r.site.path(S("sysinit.ovl"))), settings);
}

TEST(XReport, FailingExportProgramIsShownWithItsLine)
{
    test::ReportSite r(2);
    // The undefined function is called on the second line, the number looked for in the message.
    test::writeFile(r.site.path(S("prg/ex_pbad.js")), "var a = 1;\nnosuch();\n");
    test::Boxes boxes;
    boxes.expect(S("ex_pbad.js"));
    core::xReport2(r.caller, core::RUN_EXPORT, S("rsales"), 0, 0, S("ex_pbad"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().at(0).contains(S("2"))) << boxes.shown().at(0).toStdString();
}

TEST(XReport, CsvLinesQuoteAndKeepFormulasAsText)
{
    struct Case {
        QVariantList values;
        const char* line;
    };
    // Commas, quotes and line breaks put a field in quotes, with inner quotes doubled. Text
    // starting with =, +, - or @ gets an apostrophe so that a spreadsheet does not calculate it,
    // while the number -3.0 stays plain -3. A null date gives an empty field, and booleans become
    // T and F.
    const Case cases[] = {
        {{S("a"), 12, 1.5, -3.0}, "a,12,1.5,-3"},
        {{S("台北, 市"), S("say \"hi\"")}, "\"台北, 市\",\"say \"\"hi\"\"\""},
        {{S("=SUM(A1)"), S("+1"), S("-x"), S("@me")}, "'=SUM(A1),'+1,'-x,'@me"},
        {{QDate(2024, 2, 29), QDate(), true, false}, "2024-02-29,,T,F"},
        {{S("two\nlines")}, "\"two\nlines\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::csvLine(c.values), S(c.line));
}
