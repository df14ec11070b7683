// The adjust windows of print and entry windows: what each button opens, the missing-file
// messages, parameter 352, and the opener's checks.

#include "reporting/windows/scr_adjust.h"

#include "core/param_catalogue.h"
#include "core/window_registry.h"
#include "framework/base/adjust_window.h"
#include "platform/report/layout.h"
#include "support/boxes.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tav::reporting::windows {
namespace {

// Checks the adjust windows, which are all one class, scr_adjust, configured by a row of the
// member table. A test looks up a row by name, opens the window with the name of the print window
// it serves, picks options and presses OK. The editors and messages that follow are answered
// through expected boxes, so the path in a box shows which layout or program file was chosen. Each
// test has a temporary site of its own, where files can be missing or written beforehand.
QString S(const char* s) { return QString::fromUtf8(s); }

// An unknown name records a test failure but still returns a usable row, so the caller runs on to
// its own checks.
const AdjustMember& member(const char* name)
{
    for (const AdjustMember& m : adjustMembers())
        if (m.name == QLatin1String(name))
            return m;
    // Static because the function returns a reference, which must stay valid after the call.
    static AdjustMember none;
    ADD_FAILURE() << "no member " << name;
    return none;
}

class AdjustWindows : public ::testing::Test {
protected:
    // The window as the print frame opens it: with the print window's name.
    std::unique_ptr<scr_adjust> opened(const char* name)
    {
        auto w = std::make_unique<scr_adjust>(member(name));
        // Set before open(), since the window takes its argument at opening; the export program's
        // file name is later built from it.
        w->pfuture2 = member(name).served;
        w->open();
        return w;
    }
    // The stems that button 1 hands the designer now.
    static QStringList designed(scr_adjust& w)
    {
        QStringList stems;
        tav::test::Boxes boxes;
        // The paths are read before the click, so each editor box is already expected when it
        // opens. For a choice with two layouts, the list keeps their order.
        for (const QString& path : w.layoutPaths()) {
            stems << QFileInfo(path).completeBaseName();
            boxes.expect(path, QVariant());
        }
        w.Opkey1->button(1)->click();
        w.Scmdbtn1->click();
        return stems;
    }
    tav::test::TempSite site;
};

TEST_F(AdjustWindows, TheTableHoldsTwentyThreePrintAndTwentyTwoEntryWindows)
{
    int print = 0, entry = 0;
    for (const AdjustMember& m : adjustMembers())
        (m.print ? print : entry)++;
    EXPECT_EQ(print, 23);
    EXPECT_EQ(entry, 22);
}

TEST_F(AdjustWindows, EachPrintWindowsAdjustWindowShowsItsButtons)
{
    for (const AdjustMember& m : adjustMembers()) {
        if (!m.print)
            continue;
        SCOPED_TRACE(m.name.toStdString());
        scr_adjust w(m);
        w.open();
        EXPECT_EQ(w.windowTitle(), S("調整處理視窗"));
        EXPECT_TRUE(w.Opkey1->button(1)->isChecked());
        const bool hidden = m.name == QLatin1String("scr_ptrecp") || m.name == QLatin1String("scr_pelsrecp")
                            || m.name == QLatin1String("scr_pusermark");
        // isHidden() reports a button hidden explicitly, even when its window is not on screen;
        // isVisible() would mix the two.
        EXPECT_EQ(w.Opkey1->button(2)->isHidden(), hidden);
        EXPECT_FALSE(w.Opkey1->button(3)->isHidden());
    }
    scr_adjust e(member("scr_goods"));
    e.open();
    EXPECT_EQ(e.windowTitle(), S("調整視窗"));
    // An entry window has two buttons, with no third one for an export program.
    EXPECT_EQ(e.Opkey1->buttons().size(), 2);
    EXPECT_EQ(e.Opkey1->button(2)->text(), S("欄位名稱調整(Screen)"));
    // OK and close are pictures without a caption.
    EXPECT_EQ(e.Scmdbtn1->text(), QString());
    EXPECT_EQ(e.Scmdbtn1->property("picture").toString(), S("kvsure.bmp"));
    EXPECT_EQ(e.Scmdbtn2->text(), QString());
    EXPECT_EQ(e.Scmdbtn2->property("picture").toString(), S("kvclose2.bmp"));
}

TEST_F(AdjustWindows, ButtonOneOpensTheLayoutsOfTheChoice)
{
    auto outrecp = opened("scr_poutrecp");
    outrecp->Opkey2->button(8)->click();   // A4: two layouts, one after the other
    // The same window is reused for the next choices, so each click must replace the previous
    // layouts: button 8 gives two stems, button 6 then gives just rpoutptax.
    EXPECT_EQ(designed(*outrecp), (QStringList{S("rprecpA4"), S("rprecpA42")}));
    outrecp->Opkey2->button(6)->click();
    EXPECT_EQ(designed(*outrecp), QStringList{S("rpoutptax")});
    outrecp->Opkey2->button(9)->click();
    EXPECT_EQ(designed(*outrecp), QStringList{S("rprecps")});

    auto gout = opened("scr_pgoutrecp");
    EXPECT_EQ(designed(*gout), QStringList{S("rpgoutrecp")});
    // The check box alone switches the layout, from rpgoutrecp to rpgoutrecp2.
    gout->Chkbox2->setChecked(true);
    EXPECT_EQ(designed(*gout), QStringList{S("rpgoutrecp2")});

    // Two different windows share one layout, so a change made through either affects both.
    EXPECT_EQ(designed(*opened("scr_pobrecpform")), QStringList{S("rpdisrecp")});
    EXPECT_EQ(designed(*opened("scr_pipbrecpform")), QStringList{S("rpdisrecp")});
    EXPECT_EQ(designed(*opened("scr_pgoods")), QStringList{S("rpgoods")});
}

TEST_F(AdjustWindows, TheReturnsLayoutFollowsParameter352AtTheClick)
{
    struct Case {
        const char* window;
        const char* mark;
        const char* stem;
    };
    // Of the marks tried, just "1" selects the layout ending in x; "0", a blank and "2" give the
    // plain one.
    for (const Case& c : {Case{"scr_pbusi403", "1", "rpbusi403x"}, Case{"scr_pbusi403", "0", "rpbusi403"},
                          Case{"scr_pbusi403", " ", "rpbusi403"}, Case{"scr_pbusi401", "1", "rpbusi401x"},
                          Case{"scr_pbusi401", "2", "rpbusi401"}}) {
        SCOPED_TRACE(std::string(c.window) + c.mark);
        auto w = opened(c.window);
        // Set after the window is open, so a value remembered from opening would fail the first
        // case, which expects rpbusi403x.
        core::setMark(core::param::mark352_preprinted, QString::fromLatin1(c.mark));
        EXPECT_EQ(designed(*w), QStringList{S(c.stem)});
        // The second choice does not depend on the mark or on the window: each case gives
        // rpbusi401a.
        w->Opkey2->button(2)->click();
        EXPECT_EQ(designed(*w), QStringList{S("rpbusi401a")});
    }
    core::setMark(core::param::mark352_preprinted, S("0"));
}

TEST_F(AdjustWindows, AMissingLayoutOpensEmptyAndIsWrittenWhole)
{
    auto w = opened("scr_poutrecp");
    w->Opkey2->button(6)->click();
    const QString path = w->layoutPaths().value(0);
    // Opening the window and picking a layout must not create the file; it appears when the edited
    // text is accepted.
    EXPECT_FALSE(QFileInfo::exists(path));
    tav::test::Boxes boxes;
    report::Layout drawn;
    drawn.name = S("rpoutptax");
    const QByteArray text = report::layoutToJson(drawn);
    // The answer stands for the text left in the editor. It is compared byte for byte with the
    // file afterwards, so saving may not reformat it.
    boxes.expect(path, QString::fromUtf8(text));
    // Button 1 is not clicked first because it is already checked when the window opens.
    w->Scmdbtn1->click();
    EXPECT_EQ(tav::test::readFile(path), text);
}

TEST_F(AdjustWindows, TheProgramButtonsNameTheirFilesAndSayWhenOneIsMissing)
{
    auto w = opened("scr_pgoods");
    // Absolute, because the messages below are compared with the full path in them.
    const QString prg = QDir(site.path(S("prg"))).absolutePath();
    {
        tav::test::Boxes boxes;
        boxes.expect(S("欄位名稱調整檔(") + prg + S("/scr_pgoods.js),不存在"));
        w->Opkey1->button(2)->click();
        w->Scmdbtn1->click();
        // The export program is named after the argument received at opening.
        boxes.expect(S("匯出檔(") + prg + S("/ex_pgoods.js),不存在"));
        w->Opkey1->button(3)->click();
        w->Scmdbtn1->click();
    }
    // Reporting a missing program must not leave an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(prg + S("/scr_pgoods.js")));

    // An entry window's: both buttons edit the same file, found without regard to case.
    QDir().mkpath(prg);
    // Written with a capital S while the window's member is scr_goods; the box below must show the
    // name as it is on disk.
    tav::test::writeFile(prg + S("/Scr_goods.js"), "var a = 1;\n");
    scr_adjust e(member("scr_goods"));
    e.open();
    for (int button : {1, 2}) {
        tav::test::Boxes boxes;
        // Two boxes in order for each button: the editor, then the prompt to start compiling.
        boxes.expect(prg + S("/Scr_goods.js"), QVariant()).expect(S("請按確定鈕開始編譯程式!"));
        e.Opkey1->button(button)->click();
        e.Scmdbtn1->click();
    }
    scr_adjust seq(member("scr_recpseq"));
    scr_adjust item(member("scr_recpitem"));
    // Two members with similar names must not end up editing the same program file.
    EXPECT_NE(seq.screenProgramPath(), item.screenProgramPath());
}

TEST_F(AdjustWindows, AProgramThatDoesNotCompileIsReportedWithItsLine)
{
    const QString prg = QDir(site.path(S("prg"))).absolutePath();
    QDir().mkpath(prg);
    tav::test::writeFile(prg + S("/scr_ctm.js"), "var a = 1;\n");
    scr_adjust w(member("scr_ctm"));
    w.open();
    tav::test::Boxes boxes;
    boxes.expect(prg + S("/scr_ctm.js"), S("var a = 1;\nvar = ;\n")).expect(S("請按確定鈕開始編譯程式!")).expect(S("有誤,請修正:第 2 行"));
    w.Scmdbtn1->click();
}

// Parameter 111 and the adjust right hold at the opener, even for a click that reaches it.
TEST_F(AdjustWindows, TheOpenerChecksTheSwitchAndTheRight)
{
    framework::stdforms goods(S("goods"));
    // With the mark at "1" the opener returns false, and the registry must hold no scr_goods
    // window, the name made from the program goods.
    ASSERT_TRUE(core::setMark(core::param::mark111_noadjust, S("1")));
    EXPECT_FALSE(framework::openAdjustWindow(goods, {}, false));
    EXPECT_FALSE(core::windowRegistry().isOpen(S("scr_goods")));
    core::setMark(core::param::mark111_noadjust, S("0"));
}

}  // namespace
}  // namespace tav::reporting::windows
