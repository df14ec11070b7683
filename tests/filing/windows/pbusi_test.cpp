// The return print windows opened from the return windows' print button: the return printed
// to PDF with every box's number, caption and value, the pre-printed form's values without
// captions, the payment slip's capital, full-width and account cells, and the two refusals.
#include "tax_return_window_site.h"

#include "core/report_site.h"
#include "filing/windows/pbusi.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/bars/prtseter.h"
#include "framework/controls/simple_controls.h"
#include "support/boxes.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace tav::filing::test {
namespace {

using framework::cmdmenu;
using windows::pbusi;

// The literals hold Chinese text in UTF-8, which a Latin-1 conversion would garble.
QString S(const char* s) { return QString::fromUtf8(s); }

// Runs `inside` on the print window that the return window's print button brings up.
void inPrintWindow(windows::TaxReturnWindow& w, const std::function<void(pbusi&)>& inside)
{
    // The print window is modal, so the toolbar click does not return until it closes. The work
    // has to run from a timer that ticks inside the modal loop, and that timer must be started
    // before the click.
    bool ran = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* p = qobject_cast<pbusi*>(QApplication::activeModalWidget());
        // Ticks that come before the print window is up are ignored.
        if (!p || ran)
            return;
        // The flag is set and the timer stopped before the callback runs, because printing or a
        // message box may process events and a further tick would enter the callback again.
        ran = true;
        timer.stop();
        inside(*p);
        // Ends the modal loop; without it the toolbar click would never return.
        p->done(0);
    });
    timer.start();
    w.toolbar()->click(cmdmenu::Print);
    EXPECT_TRUE(ran) << "the print window did not come up";
}

// The PDF's lines with their columns kept, blanks run together.
QStringList pdfLines(const QString& pdf)
{
    QStringList out;
    // The layout option keeps cells of one row on one line, and simplified() trims it and cuts
    // each run of blanks to one, so expected texts can be written with single spaces.
    for (const QString& line : tav::test::pdfText(pdf, {S("-layout")}).split('\n'))
        out << line.simplified();
    return out;
}

bool hasLine(const QStringList& lines, const QString& wanted)
{
    for (const QString& l : lines)
        if (l.contains(wanted))
            return true;
    return false;
}

// Gives both return tables the same row, so one set of expected figures serves the 401 and the
// 403. The slip test relies on ta111 being 1234, and the titles on the name of tax area A1.
class ReturnPrint : public TaxReturnWindowSite {
protected:
    void SetUp() override
    {
        TaxReturnWindowSite::SetUp();
        exec("INSERT INTO taxarea (areano, areaname) VALUES ('A1', '臺北國稅局')");
        for (const char* table : {"business", "busi401"})
            exec(QStringLiteral("INSERT INTO %1 (appno, titleno, recpdatey, recpdatem, brecpmoth, erecpmoth, on1, on2, "
                                "ip28, ta101, ta111, ta115) VALUES ('R1', 'C1', '115', '04', '11503', '11504', 1234567, "
                                "61728, 400000, 61728, 1234, 0)")
                     .arg(QLatin1String(table))
                     .toUtf8()
                     .constData());
    }
    // Call this before the print button is clicked: it directs the coming print into the named
    // file and answers its path.
    QString printed(const char* name) { return tav::test::printToPdfFile(site.path(QString::fromLatin1(name))); }
};

TEST_F(ReturnPrint, EachReturnPrintsItsBoxesWithNumberCaptionAndValue)
{
    struct Case {
        const windows::TaxReturnKind* kind;
        const char* caption;
        const char* title;
    } cases[] = {
        {&windows::kind403(), "403申報書列印視窗", "臺北國稅局營業人銷售額與稅額申報書 ( 403 )"},
        {&windows::kind401(), "401申報書列印視窗", "臺北國稅局營業人銷售額與稅額申報書 ( 401 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto w = show(*c.kind);
        const QString pdf = printed("return.pdf");
        inPrintWindow(*w, [&](pbusi& p) {
            EXPECT_EQ(p.windowTitle(), S(c.caption));
            // The two slip choices stay disabled until the slip is picked as the print kind.
            EXPECT_FALSE(p.criteria()->control("rtype")->isEnabled());
            EXPECT_FALSE(p.criteria()->control("account")->isEnabled());
            // No message is expected while printing.
            tav::test::Boxes boxes;
            p.printBar()->prtbtn->click();
        });
        const QStringList lines = pdfLines(pdf);
        EXPECT_TRUE(hasLine(lines, S(c.title))) << lines.join(QLatin1Char(10)).toStdString();
        EXPECT_TRUE(hasLine(lines, S("兩月公司")));
        EXPECT_TRUE(hasLine(lines, S("115年04月")));
        EXPECT_TRUE(hasLine(lines, S("1 三聯式.電子計算機發票 銷售額 1,234,567")));
        EXPECT_TRUE(hasLine(lines, S("2 三聯式.電子計算機發票 稅額 61,728")));
        EXPECT_TRUE(hasLine(lines, S("28 統一發票扣抵聯(進貨及費用) 金額 400,000")));
        EXPECT_TRUE(hasLine(lines, S("111 本期(月)應繳稅額")));
        // Both sides are booleans: the line must be present on the 403 and absent on the 401, so a
        // box printed on the wrong form fails too.
        EXPECT_EQ(hasLine(lines, S("4 三聯式.電子計算機發票 免稅銷售額")), c.kind == &windows::kind403());
        EXPECT_EQ(hasLine(lines, S("52 特種飲食業(25%)")), c.kind == &windows::kind403());
    }
}

TEST_F(ReturnPrint, ThePreprintedFormGetsTheValuesWithoutCaptions)
{
    // Mark 352 at "1" switches printing to the pre-printed form, whose paper already carries the
    // captions.
    tav::test::setMark(352, S("1"));
    auto w = show(windows::kind401());
    const QString pdf = printed("form.pdf");
    inPrintWindow(*w, [&](pbusi& p) {
        tav::test::Boxes boxes;
        p.printBar()->prtbtn->click();
    });
    const QString text = pdfLines(pdf).join('\n');
    EXPECT_TRUE(text.contains(S("1,234,567")));
    EXPECT_TRUE(text.contains(S("兩月公司")));
    EXPECT_FALSE(text.contains(S("三聯式.電子計算機發票")));
    EXPECT_FALSE(text.contains(S("統一編號")));
}

TEST_F(ReturnPrint, TheSlipSpellsTheAmountAndTheAccountCellByCell)
{
    auto w = show(windows::kind403());
    const QString pdf = printed("slip.pdf");
    inPrintWindow(*w, [&](pbusi& p) {
        // Option 2 is the payment slip; choosing it enables the two controls checked next, which
        // must happen before they can be clicked or typed into.
        p.criteria()->control<framework::opkey>("printkind")->option(2)->click();
        EXPECT_TRUE(p.criteria()->control("rtype")->isEnabled());
        EXPECT_TRUE(p.criteria()->control("account")->isEnabled());
        p.criteria()->control<framework::opkey>("rtype")->option(2)->click();
        QTest::keyClicks(p.criteria()->entryWidget("account"), S("12ab345678"));   // digits only
        EXPECT_EQ(p.criteria()->value("account").toString().trimmed(), S("12345678"));
        tav::test::Boxes boxes;
        p.printBar()->prtbtn->click();
    });
    const QStringList lines = pdfLines(pdf);
    const QString text = lines.join('\n');
    // The amount fills ten cells from the right: 1234 takes the last four and the six before it
    // are starred. The next line checks the same cells in full-width digits.
    EXPECT_TRUE(hasLine(lines, S("* * * * * * 壹 貳 參 肆"))) << text.toStdString();
    EXPECT_TRUE(hasLine(lines, S("* * * * * * １ ２ ３ ４")));
    EXPECT_TRUE(hasLine(lines, S("１ ２ ３ ４ ５ ６ ７ ８")));
    EXPECT_TRUE(hasLine(lines, S("按期")));
    // The period comes from the row's brecpmoth and erecpmoth.
    EXPECT_TRUE(hasLine(lines, S("11503 ~ 11504")));
    EXPECT_TRUE(hasLine(lines, S("123456789")));   // the company's tax registration number
    EXPECT_EQ(tav::test::pdfPages(pdf), 1);       // one slip, whatever the number of companies
}

TEST_F(ReturnPrint, NothingIsPrintedForNoPayableTaxOrAReturnWithoutItsCompany)
{
    // The added return fails on both counts, with zero tax and a company that is not on file. It
    // is inserted before the window is shown, so that the navigator's end button can reach it.
    exec("INSERT INTO business (appno, titleno, ta111) VALUES ('R2', 'GONE', 0)");
    auto w = show(windows::kind403());
    w->navigator()->endbtn->click();
    struct Case {
        int printKind;
        // The slip reports the tax although the company is missing as well, so the amount is
        // tested first. Print kind 1 accepts zero tax and stops at the company.
        const char* message;
    } cases[] = {{2, "應繳稅額為負數或 0"}, {1, "找不到公司資料，請查明"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const QString pdf = printed("none.pdf");
        inPrintWindow(*w, [&](pbusi& p) {
            p.criteria()->control<framework::opkey>("printkind")->option(c.printKind)->click();
            tav::test::Boxes boxes;
            boxes.expect(S(c.message));
            p.printBar()->prtbtn->click();
            // Checked inside the callback, because the helper closes the window right after it.
            EXPECT_TRUE(p.isVisible());   // the window stays for another choice
        });
        // A refusal must come before any output is started, so not even an empty file may exist.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

}  // namespace
}  // namespace tav::filing::test
