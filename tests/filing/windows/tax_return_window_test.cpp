// The return windows on a new site: the invoice months by the date style and the filing
// kind, the company's title cut to the field, the live subtotals as boxes are entered and
// left, the load and the calculation buttons, the save's serial checks, search and browse;
// the fixed-assets box after its caption on both forms.
#include "tax_return_window_site.h"

#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/getkey.h"
#include "framework/controls/slabel.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/every_window.h"
#include "support/two_workstations.h"

#include <QTemporaryDir>

#include <QPushButton>

namespace tav::filing::test {
namespace {

using framework::cmdmenu;
using windows::kind401;
using windows::kind403;
using windows::TaxReturnWindow;

QString S(const char* s) { return QString::fromUtf8(s); }

class ReturnWindowTest : public TaxReturnWindowSite {};

TEST_F(ReturnWindowTest, TheInvoiceMonthsFollowTheDateStyleAndTheCompanysFilingKind)
{
    struct Case {
        const char* datefmt;
        const char* company;
        const char* year;
        const char* month;
        const char* begin;   // as the boxes hold them after the period is left; "" unchanged
        const char* end;
    } cases[] = {
        {"0", "C1", "109", "04", "10903", "10904"},   // two-monthly
        {"0", "C2", "109", "04", "10904", "10904"},   // monthly
        {"0", "C1", "90", "01", "9001", "9002"},
        {"1", "C1", "90", "01", "", ""},              // a Gregorian year below 100
        {"1", "C1", "2020", "05", "10905", "10906"},
        {"0", "C1", "109", "13", "", ""},
        {"0", "C1", "109", "0", "", ""},
        {"0", "C1", "109", "A1", "", ""},
        {"0", "", "109", "04", "", ""},               // no company yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.datefmt) + " " + c.company + " " + c.year + "/" + c.month);
        tav::test::setMark(31, QString::fromLatin1(c.datefmt));
        auto w = show(kind403());
        tav::test::Boxes boxes;
        w->toolbar()->click(cmdmenu::New);
        typeAndLeave(*w, "titleno", QString::fromLatin1(c.company));
        typeAndLeave(*w, "recpdatey", QString::fromLatin1(c.year));
        typeAndLeave(*w, "recpdatem", QString::fromLatin1(c.month));
        EXPECT_EQ(w->header()->value("brecpmoth").toString().trimmed(), QString::fromLatin1(c.begin));
        EXPECT_EQ(w->header()->value("erecpmoth").toString().trimmed(), QString::fromLatin1(c.end));
        w->toolbar()->click(cmdmenu::Abort);
    }
}

TEST_F(ReturnWindowTest, ThePeriodTypedBeforeTheCompanyFillsNothingUntilItIsLeftAgain)
{
    auto w = show(kind401());
    tav::test::Boxes boxes;
    w->toolbar()->click(cmdmenu::New);
    typeAndLeave(*w, "recpdatey", "115");
    typeAndLeave(*w, "recpdatem", "03");
    EXPECT_EQ(w->header()->value("brecpmoth").toString().trimmed(), QString());
    typeAndLeave(*w, "titleno", "C1");
    EXPECT_EQ(w->header()->value("brecpmoth").toString().trimmed(), QString());
    ASSERT_TRUE(enter(*w, "recpdatem"));
    leave(*w, "recpdatem");
    EXPECT_EQ(w->header()->value("brecpmoth").toString().trimmed(), S("11503"));
    EXPECT_EQ(w->header()->value("erecpmoth").toString().trimmed(), S("11504"));
    w->toolbar()->click(cmdmenu::Abort);
}

TEST_F(ReturnWindowTest, TheCompanysTitleIsKeptToFortyPositionsWhileTheNameBoxShowsItWhole)
{
    const QString title = S("臺灣北部電子零件製造股份有限公司附設研究發展中心第一分部");   // 29 characters, 58 positions
    exec("UPDATE ga.company SET titlename = ? WHERE titleno = 'C1'", {title});
    auto w = show(kind403());
    tav::test::Boxes boxes;
    w->toolbar()->click(cmdmenu::New);
    typeAndLeave(*w, "appno", "R1");
    typeAndLeave(*w, "titleno", "C1");
    EXPECT_EQ(w->controls()->value("companyname").toString(), title);
    ASSERT_TRUE(enter(*w, "datadate"));   // the creation date entered empty takes today
    EXPECT_EQ(w->header()->value("datadate").toDate(), QDate::currentDate());
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT titlename FROM business WHERE appno = 'R1'").toString(), title.left(20));

    // A code no company has is refused; a blank one leaves the title blank.
    w->toolbar()->click(cmdmenu::Edit);
    boxes.expect(S("此資料不在檔內"));
    typeAndLeave(*w, "titleno", "ZZ");
    EXPECT_TRUE(w->box("titleno")->hasFocus());
    typeAndLeave(*w, "titleno", "");
    EXPECT_EQ(w->header()->value("titlename").toString().trimmed(), QString());
    w->toolbar()->click(cmdmenu::Abort);
}

TEST_F(ReturnWindowTest, LiveSubtotalsRunOnEnteringAndLeavingWithoutCascading)
{
    tav::test::Boxes boxes;
    auto w403 = show(kind403());
    w403->toolbar()->click(cmdmenu::New);
    typeAndLeave(*w403, "on1", "100");
    EXPECT_EQ(value(*w403, "on21"), 100);
    EXPECT_EQ(value(*w403, "ot25"), 0);   // set by leaving on21, which was not entered
    typeAndLeave(*w403, "on21", "7");     // a typed sum stands on the 403 ...
    EXPECT_EQ(value(*w403, "on21"), 7);
    EXPECT_EQ(value(*w403, "ot25"), 7);   // ... and the total follows it
    ASSERT_TRUE(enter(*w403, "on21"));    // entering it sums it again
    EXPECT_EQ(value(*w403, "on21"), 100);

    // Entering the ratio: the total first, then the ratio; a negative one is warned of.
    typeAndLeave(*w403, "on4", "50");     // on24 = 50, ot25 becomes 150 when the ratio is entered
    typeAndLeave(*w403, "ot26", "80");
    boxes.expect(S("計算時不得扣抵比率時為負數"));
    ASSERT_TRUE(enter(*w403, "irat50"));
    EXPECT_EQ(value(*w403, "ot25"), 150);
    EXPECT_EQ(value(*w403, "irat50"), -42);   // (50 - 80) / (150 - 80) = -42.8 %
    leave(*w403, "irat50");
    w403->toolbar()->click(cmdmenu::Abort);

    // The 401 sums its own totals again when they are left.
    auto w401 = show(kind401());
    w401->toolbar()->click(cmdmenu::New);
    typeAndLeave(*w401, "on1", "100");
    typeAndLeave(*w401, "on21", "7");
    EXPECT_EQ(value(*w401, "on21"), 100);
    EXPECT_EQ(value(*w401, "ot25"), 100);
    typeAndLeave(*w401, "on23", "1010");
    EXPECT_EQ(value(*w401, "on23"), 0);
    typeAndLeave(*w401, "on7", "1010");
    typeAndLeave(*w401, "ip47", "5");
    EXPECT_EQ(value(*w401, "ip47"), 0);
    EXPECT_EQ(value(*w401, "ta113"), 51);  // 1010 x 0.05 + 0, to the nearest unit
    w401->toolbar()->click(cmdmenu::Abort);
}

TEST_F(ReturnWindowTest, TheButtonsDoNothingWhileBrowsing)
{
    exec("INSERT INTO business (appno, titleno, recpdatey, recpdatem, on1) VALUES ('R1', 'C1', '115', '04', 100)");
    auto w = show(kind403());
    tav::test::Boxes boxes;   // no prompt, no message
    w->loadButton()->click();
    w->calculateButton()->click();
    w->calendarButton()->click();
    EXPECT_EQ(value(*w, "on21"), 0);
    EXPECT_EQ(w->header()->rowState(), store::RowState::Unchanged);
}

class ReturnLoadWindow : public TaxReturnWindowSite {
protected:
    void SetUp() override
    {
        TaxReturnWindowSite::SetUp();
        exec("INSERT INTO trecp (billno, monthno, titleno) VALUES ('O1', '11504', 'C1')");
        exec("INSERT INTO trecitem (billno, line_no, recpfmt, taxno, amount, tax, idno) VALUES "
             "('O1', 1, '32', '1', 10, 0, ''), ('O1', 2, '32', '1', 10, 0, ''), ('O1', 3, '31', '1', 1000, 50, '12345675')");
        exec("INSERT INTO elsrecp (billno, monthno, titleno) VALUES ('I1', '11504', 'C1')");
        exec("INSERT INTO elsritem (billno, line_no, recpfmt, datatype, amount, tax) VALUES "
             "('I1', 1, '28', '1', 200, 10), ('I1', 2, '21', '1', 300, 15)");
        exec("INSERT INTO busi401 (appno, titleno, recpdatey, recpdatem, ta115) VALUES ('P1', 'C1', '115', '02', 777)");
    }
    // A new 401 return of the company and period with a customs certificate typed.
    std::unique_ptr<TaxReturnWindow> newReturn()
    {
        auto w = show(kind401());
        w->toolbar()->click(cmdmenu::New);
        typeAndLeave(*w, "appno", "R1");
        typeAndLeave(*w, "titleno", "C1");
        typeAndLeave(*w, "recpdatey", "115");
        typeAndLeave(*w, "recpdatem", "04");
        typeAndLeave(*w, "ip78", "40");
        return w;
    }
};

TEST_F(ReturnLoadWindow, ALoadFillsTheBoxesAndASecondOneInTheSameEditGivesTheSame)
{
    tav::test::Boxes boxes;
    auto w = newReturn();
    const char* const boxesOfLoad[] = {"on1", "on2", "on9", "on10", "on21", "on22", "ip28", "ip29", "ip44", "ip45",
                                       "ip78", "ip79", "ta101", "ta107", "ta108", "ta110", "ta111", "ta115"};
    QList<qint64> first;
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        answerPrompt("115", "02");
        w->loadButton()->click();
        QList<qint64> now;
        for (const char* b : boxesOfLoad)
            now << value(*w, b);
        if (press == 0)
            first = now;
        EXPECT_EQ(now, first);
    }
    EXPECT_EQ(value(*w, "on9"), 19);      // the pool of 20 turned once
    EXPECT_EQ(value(*w, "on10"), 1);
    EXPECT_EQ(w->controls()->value("on9").toString().trimmed(), S("19"));   // and shown on its page
    EXPECT_EQ(w->controls()->value("ta108").toString().trimmed(), S("777"));
    EXPECT_EQ(value(*w, "on1"), 1000);
    EXPECT_EQ(value(*w, "ip78"), 240);    // typed 40 and the register's 200, once
    EXPECT_EQ(value(*w, "ip79"), 10);
    EXPECT_EQ(value(*w, "ta108"), 777);   // the named previous return's carried credit
    EXPECT_EQ(value(*w, "ta111"), 51 - 25 - 777 > 0 ? 51 - 25 - 777 : 0);
    EXPECT_EQ(value(*w, "ta112"), 777 + 25 - 51);
    for (const QString& f : boxesAbsentFrom401())
        EXPECT_EQ(value(*w, f.toLatin1().constData()), 0) << f.toStdString();
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT on9 || '/' || ip78 || '/' || ta108 FROM busi401 WHERE appno = 'R1'").toString(), S("19/240/777"));
}

TEST_F(ReturnLoadWindow, AfterASaveALoadOntoBoxesHoldingValuesAsksFirst)
{
    tav::test::Boxes boxes;
    auto w = newReturn();
    answerPrompt("", "");
    w->loadButton()->click();
    EXPECT_EQ(value(*w, "ta108"), 0);   // a blank previous period: no carried credit
    w->toolbar()->click(cmdmenu::Save);

    w->toolbar()->click(cmdmenu::Edit);
    ASSERT_EQ(w->pcondflag, framework::COND_EDIT);
    typeAndLeave(*w, "on9", "5");
    boxes.expect(S("申報書已有金額"), ui::IDNO);
    w->loadButton()->click();
    EXPECT_EQ(value(*w, "on9"), 5);     // No: nothing loaded
    EXPECT_EQ(value(*w, "ip78"), 240);

    boxes.expect(S("申報書已有金額"), ui::IDYES);
    answerPrompt("115", "02");
    w->loadButton()->click();
    EXPECT_EQ(value(*w, "on9"), 19);
    answerPrompt("115", "02");
    w->loadButton()->click();           // a second load of this edit asks no more
    EXPECT_EQ(value(*w, "ta108"), 777);
    w->toolbar()->click(cmdmenu::Abort);
    EXPECT_EQ(stored("SELECT on9 || '/' || ta108 FROM busi401 WHERE appno = 'R1'").toString(), S("19/0"));
}

// The customs certificates: 40 typed and a format-28 line of 200 / 10 in the registers give
// 240 / 10 at the first load, at a second one of the same edit, after an undo and at the
// first load after the save; what the load added is kept with the row.
TEST_F(ReturnLoadWindow, ALoadAfterASaveCountsTheCustomsCertificateOnce)
{
    exec("DELETE FROM elsritem WHERE recpfmt <> '28'");
    tav::test::Boxes boxes;
    auto w = newReturn();
    auto expectCustoms = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(value(*w, "ip78"), 240);
        EXPECT_EQ(value(*w, "ip79"), 10);
        EXPECT_EQ(value(*w, "ta107"), 10);
    };
    answerPrompt("", "");
    w->loadButton()->click();
    expectCustoms("first load");
    answerPrompt("", "");
    w->loadButton()->click();
    expectCustoms("second load of the edit");
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT ip78 || '/' || ip79 || '/' || _ip78 || '/' || _ip79 FROM busi401 WHERE appno = 'R1'").toString(),
              S("240/10/200/10"));

    w->toolbar()->click(cmdmenu::Edit);
    boxes.expect(S("申報書已有金額"), ui::IDYES);
    answerPrompt("", "");
    w->loadButton()->click();
    expectCustoms("first load after the save");
    w->toolbar()->click(cmdmenu::Abort);   // the undo takes the load's part back with the row
    expectCustoms("undone");

    w->toolbar()->click(cmdmenu::Edit);
    boxes.expect(S("申報書已有金額"), ui::IDYES);
    answerPrompt("", "");
    w->loadButton()->click();
    expectCustoms("loaded again after the undo");
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT ip78 || '/' || ip79 || '/' || ta107 FROM busi401 WHERE appno = 'R1'").toString(), S("240/10/10"));
}

// Lines that the load leaves out (a blank deduction code) or counts by default (a zero-rate
// sale without a way of export, as not through customs) are counted in one box after it;
// the figures stay as the rules give them.
TEST_F(ReturnLoadWindow, TheLoadTellsHowManyLinesItLeftOutAndWhy)
{
    exec("INSERT INTO elsritem (billno, line_no, recpfmt, datatype, amount, tax) VALUES "
         "('I1', 3, '21', '', 1000, 50), ('I1', 4, '21', ' ', 2000, 100), ('I1', 5, '22', '', 105, 5)");
    exec("INSERT INTO trecitem (billno, line_no, recpfmt, taxno, amount, tax, idno, outtype) VALUES "
         "('O1', 4, '31', '2', 700, 0, '', 0), ('O1', 5, '31', '2', 300, 0, '', 1), ('O1', 6, '35', '2', 50, 0, '', 0)");
    tav::test::Boxes boxes;
    auto w = newReturn();
    boxes.expect(S("另有 3 筆進項資料扣抵代號空白,未載入"));
    answerPrompt("115", "02");
    w->loadButton()->click();
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().last(),
              S("S另有 3 筆進項資料扣抵代號空白,未載入\n有 2 筆零稅率銷項資料沒有外銷方式,以非經海關出口計入"));
    EXPECT_EQ(value(*w, "ip28"), 300);   // the coded line only
    EXPECT_EQ(value(*w, "on7"), 750);
    EXPECT_EQ(value(*w, "on15"), 300);
    w->toolbar()->click(cmdmenu::Abort);
}

TEST_F(ReturnLoadWindow, The401RefusesALoadWithAnExemptLineAndTheCalculationButtonComputes)
{
    exec("INSERT INTO trecitem (billno, line_no, recpfmt, taxno, amount, tax, idno) VALUES ('O1', 4, '31', '3', 5, 0, '')");
    tav::test::Boxes boxes;
    auto w = newReturn();
    typeAndLeave(*w, "on1", "333");
    boxes.expect(S("資料內有免稅額，請使用403格式"));
    answerPrompt("115", "02");
    w->loadButton()->click();
    EXPECT_EQ(value(*w, "on1"), 333);
    EXPECT_EQ(value(*w, "ta108"), 777);
    w->calculateButton()->click();
    EXPECT_EQ(value(*w, "on21"), 333);
    EXPECT_EQ(value(*w, "ot25"), 333);
    w->toolbar()->click(cmdmenu::Abort);
}

TEST_F(ReturnWindowTest, SaveRefusesABlankSerialAndOneSavedMeanwhileKeepingWhatWasTyped)
{
    auto w = show(kind403());
    tav::test::Boxes boxes;
    w->toolbar()->click(cmdmenu::New);
    typeAndLeave(*w, "on1", "100");
    boxes.expect(S("序號不可空白"));
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w->pcondflag, framework::COND_NEW);

    typeAndLeave(*w, "appno", "R9");
    exec("INSERT INTO business (appno) VALUES ('R9')");   // another workstation, after the box was left
    boxes.expect(S("此編號已存在檔內"));
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w->pcondflag, framework::COND_NEW);
    EXPECT_EQ(value(*w, "on1"), 100);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM business WHERE appno = 'R9'").toInt(), 1);

    // The key box refuses the serial now that it is saved; another one saves.
    boxes.expect(S("此編號已存在檔內"));
    typeAndLeave(*w, "appno", "R9");
    typeAndLeave(*w, "appno", "R10");
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    EXPECT_EQ(stored("SELECT on1 + on21 FROM business WHERE appno = 'R10'").toInt(), 200);
    // A return saved with only its serial holds 0 in every amount.
    w->toolbar()->click(cmdmenu::New);
    typeAndLeave(*w, "appno", "R11");
    w->toolbar()->click(cmdmenu::Save);
    QStringList sum;
    for (const QString& f : returnNumberFields())
        sum << QStringLiteral("ABS(%1)").arg(f);
    EXPECT_EQ(store::connection().scalar(QStringLiteral("SELECT %1 FROM business WHERE appno = 'R11'").arg(sum.join('+'))).toInt(), 0);
}

TEST_F(ReturnWindowTest, ACancelledSearchEndsOnTheLastReturnAndABrowseWithoutAChoiceOnTheFirst)
{
    exec("INSERT INTO busi401 (appno, titleno) VALUES ('A1', 'C1'), ('B1', 'XX'), ('C9', 'C2')");
    auto w = show(kind401());
    tav::test::Boxes boxes;
    struct Case {
        const char* window;
        const char* answer;
        const char* lands;
    } cases[] = {
        {"appnosfmt1", "B1", "B1"},          {"appnosfmt1", "NOSHOW    ", "C9"},
        {"lookbusi401brs", "A1", "A1"},       {"lookbusi401brs", nullptr, "A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + (c.answer ? c.answer : "(none)"));
        QStringList listed;
        core::windowRegistry().add(QString::fromLatin1(c.window), core::WindowMode::Modeless, [&](const core::WindowArgs&) {
            // The browse lists every return with its company's title (none for a missing company).
            if (store::Cursor* rows = w->session().cursor(core::globals().text("cTfilebrs")))
                for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip(1))
                    listed << rows->value("appno").toString().trimmed() + ":" + rows->value("titlenamea").toString().trimmed();
            if (c.answer)
                core::globals().setText("cAppno", QString::fromLatin1(c.answer));
            return nullptr;
        });
        w->navigator()->endbtn->click();
        if (QString::fromLatin1(c.window).startsWith("look"))
            w->navigator()->browbtn->click();
        else
            w->toolbar()->click(cmdmenu::Search);
        EXPECT_EQ(w->controls()->value("fgetkey1").toString().trimmed(), QString::fromLatin1(c.lands));
        if (QString::fromLatin1(c.window).startsWith("look")) {
            listed.sort();
            EXPECT_EQ(listed, QStringList({S("A1:兩月公司"), S("B1:"), S("C9:每月公司")}));
            EXPECT_FALSE(w->session().cursor(core::globals().text("cTfilebrs")));   // closed afterwards
        }
    }
}

}  // namespace
}  // namespace tav::filing::test

namespace tav::filing::test {
namespace {

// Child: args site root, barrier folder, workstation name. Types a new 403 return "R777" in
// the window and saves it when both workstations are there; says "saved" or "refused".
TEST(ReturnWindowChild, SaveOneSerial)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(tav::test::openSite(args->at(0)));
    tav::test::setMark(113, QStringLiteral("1"));
    core::Init(2);
    ui::Answerer answers;   // the refused one's box is answered, never shown
    windows::TaxReturnWindow w(windows::kind403());
    w.open();
    w.show();
    w.toolbar()->click(framework::cmdmenu::New);
    ASSERT_TRUE(w.header()->replace("appno", QStringLiteral("R777")));
    ASSERT_TRUE(w.header()->replace("on1", 100));
    w.refreshForm();
    ASSERT_TRUE(tav::test::FileBarrier(args->at(1), QStringLiteral("save"), 2).arriveAndWait(args->at(2)));
    w.toolbar()->click(framework::cmdmenu::Save);
    const bool saved = w.pcondflag == framework::COND_IDLE && answers.shown().isEmpty();
    if (!saved) {
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_TRUE(answers.shown().first().contains(QStringLiteral("此編號已存在檔內"))
                    || answers.shown().first().contains(QStringLiteral("存檔不成功")));
    }
    tav::test::childSay(saved ? QStringLiteral("saved") : QStringLiteral("refused"));
}

TEST_F(ReturnWindowTest, TwoWorkstationsSavingOneSerialAtOnceOneIsRefused)
{
    QTemporaryDir barrier;
    ASSERT_NO_FATAL_FAILURE(tav::test::expectOneWinsOneRefused("ReturnWindowChild.SaveOneSerial", {site.root(), barrier.path()},
                                                               "saved", "refused"));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM business WHERE appno = 'R777'").toInt(), 1);
}

}  // namespace
}  // namespace tav::filing::test

namespace tav::filing::test {
namespace {

// The fixed-assets box of both forms stands after its caption "固定資產", whole and on one row
// with it, in the default main window and in one of 1280 x 800; the 401 heads the two with
// "內含銷售".
TEST_F(TaxReturnWindowSite, TheFixedAssetsBoxFollowsItsCaptionWholeOnBothForms)
{
    for (const QSize size : {QSize(800, 523), QSize(1280, 800)})
        for (const char* name : {"business", "busi401"}) {
            SCOPED_TRACE(std::string(name) + " in " + std::to_string(size.width()));
            tav::test::ProgramMainWindow main(size);
            const core::Opened o = core::windowRegistry().open(QString::fromLatin1(name), {5, 1, {}});
            auto* w = qobject_cast<TaxReturnWindow*>(o.window);
            ASSERT_NE(w, nullptr);
            QCoreApplication::processEvents();
            auto* box = w->controls()->control<framework::getkey>(QStringLiteral("ot27"));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->Label1->text(), QString::fromUtf8("固定資產"));
            const auto at = [w](const QWidget* x) { return QRect(x->mapTo(w, QPoint(0, 0)), x->size()); };
            const QRect caption = at(box->Label1), text = at(box->Text1);
            EXPECT_EQ(box->Text1->visibleRegion().boundingRect(), box->Text1->rect()) << "the box is cut off";
            EXPECT_TRUE(w->rect().contains(text));
            EXPECT_LE(caption.right(), text.left()) << "the box follows its caption";
            EXPECT_EQ(caption.center().y(), text.center().y());
            if (QLatin1String(name) == QLatin1String("busi401")) {
                const framework::slabel* head = nullptr;
                for (const framework::slabel* l : w->findChildren<framework::slabel*>())
                    if (l->text() == QString::fromUtf8("內含銷售"))
                        head = l;
                ASSERT_NE(head, nullptr);
                EXPECT_LT(at(head).right(), caption.left());
                EXPECT_LE(std::abs(at(head).center().y() - caption.center().y()), 2);
            }
            w->release();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

}  // namespace
}  // namespace tav::filing::test
