// The pull windows of the stock documents: the starting ranges that cover every note, the
// fixed-width answer, cancel, and a date that is no date.

#include "../../core/set_mark.h"
#include "../../core/windows/usermark_site.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_w.h"
#include "framework/panels/pchoice_x.h"
#include "invoices/shipment_pull.h"
#include "invoices/windows/stock_pull_windows.h"
#include "support/boxes.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tav;
using invoices::windows::StockPullWindow;

namespace {

// Drives the four pull windows through their own controls: a test puts rows into the tables, makes
// a window from its declaration, shows it, keeps or changes the bounds, clicks a button and
// compares the text left in pkeyvalue. kKinds holds what differs between the windows. The answer
// is read by position: two note numbers of 10, two goods numbers of 20 and two dates of 10 make
// 80, and outrecpform adds a department of 2 and a kind of 20. Rows go in before the window is
// made, because its starting bounds come from them.
QString S(const char* s) { return QString::fromUtf8(s); }

// A failed ASSERT leaves this helper alone; the calling test runs on with the failure recorded.
void exec(const QString& sql)
{
    ASSERT_TRUE(store::connection().exec(sql)) << sql.toStdString() << store::connection().lastError().toStdString();
}

struct Kind {
    const char* window;
    const char* caption;
    const char* dateLabel;
    const char* noteLabel;
    const char* picker;
    // Pasted into the SQL text after "st.", so it must be a plain table name.
    const char* notes;
    // With no notes stored, true expects today in both date boxes and false expects them empty.
    bool todayWithoutNotes;
    int answerSize;
};

const Kind kKinds[] = {
    {"outrecpform", "銷貨資料轉入視窗", "銷貨期間 從", "銷貨單號 從", "seekoutp", "outp", false, 102},
    {"obrecpform", "銷貨退回資料轉入視窗", "銷退期間 從", "銷退單號 從", "seekoutpback", "outback", true, 80},
    {"ipbrecpform", "進貨退回資料轉入視窗", "進退期間 從", "進退單號 從", "seekibp", "inpback", false, 80},
    {"inprecpform", "進貨資料轉入視窗", "進貨期間 從", "進貨單號 從", "seekinp", "inp", true, 80},
};

// Gives null when no declaration has exactly this name.
std::unique_ptr<StockPullWindow> make(const char* name)
{
    for (const auto& d : invoices::windows::stockPullDecls())
        if (d.name == QLatin1String(name))
            return std::make_unique<StockPullWindow>(d);
    return nullptr;
}

class StockPullWindows : public ::testing::Test {
protected:
    test::AdminSite site;
    void SetUp() override
    {
        // Set before any window is made: the expected dates are written year first with four
        // digits, as 2007/01/05.
        core::setMark(core::param::mark31_datefmt, S("2"));
        core::Init(2);
    }
};

}  // namespace

TEST_F(StockPullWindows, StartAtEveryNoteAndAnswerTheRangesUnchanged)
{
    // Stored out of order, so G1 and G9 can only come from comparing the numbers, not from the
    // first and last row.
    exec(S("INSERT INTO st.goods (goodno) VALUES ('G2'), ('G1'), ('G9')"));
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.window);
        // The lowest number is dated latest: the dates still span every note.
        exec(S("INSERT INTO st.%1 (tradeno, tradedate) VALUES ('N1', '2007-03-01'), ('N5', '2007-01-05'), "
               "('N3', '2007-02-01')").arg(QLatin1String(k.notes)));
        auto w = make(k.window);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), S(k.caption));
        EXPECT_EQ(w->Pchoice_x1->Slabel1->text(), S(k.dateLabel));
        EXPECT_EQ(w->Pchoice_w1->Slabel1->text(), S(k.noteLabel));
        EXPECT_EQ(w->Pchoice_w3->Slabel1->text(), S("貨品代號 從"));
        EXPECT_EQ(w->Pchoice_w1->xbeginno->pshowform, S(k.picker));
        EXPECT_EQ(w->Pchoice_w3->xendno->pshowform, S("seekgood"));
        w->show();
        EXPECT_EQ(w->Pchoice_x1->xbeginno->text(), S("2007/01/05"));
        EXPECT_EQ(w->Pchoice_x1->xendno->text(), S("2007/03/01"));
        w->Command1->click();
        // The parts make 80 positions; leftJustified leaves them alone for a size of 80 and adds
        // 22 blanks for 102, where no department or kind was chosen.
        EXPECT_EQ(w->pkeyvalue.toString(),
                  (S("N1        N5        ") + S("G1").leftJustified(20) + S("G9").leftJustified(20) + S("2007/01/052007/03/01"))
                      .leftJustified(k.answerSize));
        exec(S("DELETE FROM st.%1").arg(QLatin1String(k.notes)));
    }
}

TEST_F(StockPullWindows, WithoutNotesTheDatesAreTodayOrEmptyAsEachWindowHasThem)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.window);
        auto w = make(k.window);
        w->show();
        const QString want = k.todayWithoutNotes ? core::dateText(QDate::currentDate()) : QString();
        EXPECT_EQ(w->Pchoice_x1->xbeginno->text(), want);
        EXPECT_EQ(w->Pchoice_x1->xendno->text(), want);
        EXPECT_EQ(w->Pchoice_w1->xbeginno->text(), QString());
        w->Command1->click();
        const QString a = w->pkeyvalue.toString();
        ASSERT_EQ(a.size(), k.answerSize);
        // An empty date still fills its 10 positions with blanks, so later parts keep their
        // places.
        EXPECT_EQ(a.mid(60, 20), (want.leftJustified(10) + want.leftJustified(10)));
    }
}

TEST_F(StockPullWindows, TypedBoundsAreTrimmedAndCancelAnswersNoshow)
{
    auto w = make("inprecpform");
    w->show();
    w->Pchoice_w1->xbeginno->setText(S("  R1"));
    w->Pchoice_w1->xendno->setText(QString());
    w->Pchoice_x1->xbeginno->setText(S("2007/01/31"));
    w->Command1->click();
    const QString a = w->pkeyvalue.toString();
    // R1 takes 8 blanks of padding and the emptied upper bound 10 more, which makes the 20
    // positions.
    EXPECT_EQ(a.left(20), S("R1").leftJustified(20));
    EXPECT_EQ(a.mid(60, 10), S("2007/01/31"));

    auto c = make("obrecpform");
    c->show();
    c->Command2->click();
    EXPECT_EQ(c->pkeyvalue.toString(), S("NOSHOW"));
}

TEST_F(StockPullWindows, ADateThatIsNoDateKeepsTheWindowOpen)
{
    test::Boxes boxes;
    // Announced before the click that raises the message.
    boxes.expect(S("日期輸入錯誤"));
    auto w = make("ipbrecpform");
    w->show();
    // This window starts with empty dates when there are no notes, so the typed text is the one
    // bad bound.
    w->Pchoice_x1->xendno->setText(S("2007/13/45"));
    w->Command1->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pkeyvalue.toString(), QString());
}

TEST_F(StockPullWindows, TheShipmentPullAnswersItsKindAndDepartmentAfterTheRanges)
{
    exec(S("INSERT INTO st.tkind (tkindno, tkindname) VALUES ('2', '門市'), ('1', '批發')"));
    exec(S("INSERT INTO ga.dept (deptno, deptname) VALUES ('B1', '業務部'), ('A1', '管理部')"));
    exec(S("INSERT INTO st.outp (tradeno, tradedate) VALUES ('S1', '2007-02-01')"));
    struct Case {
        const char* kind;   // chosen from the list or typed
        int dept;           // entry of the department list (0 blank)
        const char* wantKind;
        const char* wantDept;
    };
    // The last kind is not in st.tkind: typed text is answered as it stands. Entry 2 is B1, since
    // the list runs by number and not in stored order.
    const Case cases[] = {{"", 0, "", "  "}, {"批發", 1, "批發", "A1"}, {"寄賣", 2, "寄賣", "B1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantKind);
        auto w = make("outrecpform");
        w->show();
        auto* kind = w->controls()->control<QComboBox>(S("combo5"));
        auto* dept = w->controls()->control<QComboBox>(S("combo2"));
        ASSERT_TRUE(kind && dept);
        EXPECT_EQ(kind->itemText(1), S("批發"));   // in the kinds' number order
        EXPECT_EQ(kind->itemText(2), S("門市"));
        EXPECT_EQ(dept->itemText(1), S("A1 管理部"));
        EXPECT_TRUE(kind->isEditable());
        kind->setEditText(S(c.kind));
        dept->setCurrentIndex(c.dept);
        w->Command1->click();
        const QString a = w->pkeyvalue.toString();
        ASSERT_EQ(a.size(), 102);
        EXPECT_EQ(a.left(20), S("S1        S1        "));
        EXPECT_EQ(a.mid(80, 2), S(c.wantDept));
        EXPECT_EQ(a.mid(82), S(c.wantKind).leftJustified(20));
        // Reading the answer back ties the positions to the parser; a blank department must come
        // back empty.
        const invoices::ShipmentCriteria back = invoices::parseShipmentAnswer(a);
        EXPECT_EQ(back.firstDate, QDate(2007, 2, 1));
        EXPECT_EQ(back.deptno, S(c.wantDept).trimmed());
    }
}
