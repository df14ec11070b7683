// The print frame on a real print window: the run hook's kinds and pages, the page-range
// answers, the switches and rights, the hand-off to the report runner's stand-in.

#include "core/param_catalogue.h"
#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "framework/base/stdforms.h"
#include "framework/window_test.h"
#include "support/boxes.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// A print window whose run hook hands its report to xReport2, as print windows do.
class GoodsPrintWindow : public stdforms {
public:
    GoodsPrintWindow() : stdforms(QStringLiteral("pgoods"))
    {
        auto* lay = new QVBoxLayout(this);
        frame = new prtseter(this);
        lay->addWidget(frame);
        // The hook passes on the kind, pages and export program as the frame gives them. The
        // window adds itself and the report's name.
        frame->setRunHook([this](int kind, int first, int last, const QString& exportProgram) {
            xReport2(*this, kind, QStringLiteral("rpgoods"), first, last, exportProgram);
        });
    }
    prtseter* frame;
};

struct PrtseterTest : test::BareSite {
    // The hand-offs seen through the report hand-off's seam.
    QList<ReportCall> calls;
    // Declared after calls, so it is destroyed first and its callback cannot write into a list
    // that is already gone.
    HandoffObserver seam{[this](const ReportCall& call, const core::ReportCaller&) { calls << call; }};
    static void rightClick(QWidget* w)
    {
        // The context menu event is sent directly instead of relying on a simulated mouse press to
        // cause one. sendEvent returns after delivery, so the calls can be checked right away.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(w, &e);
    }
};

TEST_F(PrtseterTest, ButtonsRunTheHookWithTheirKinds)
{
    GoodsPrintWindow w;
    w.open();
    w.show();
    // The runner has no report cursor in this window: it says so at each hand-off.
    test::Boxes boxes;
    for (QPushButton* b : {w.frame->prvbtn, w.frame->trsbtn, w.frame->prtbtn, w.frame->exportbtn}) {
        // Expected before the click, because the message comes up while the click is still being
        // handled.
        boxes.expect(QStringLiteral("沒有選定報表資料"));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The order follows the button list above. A plain click gives pages 0 and 0, and only the
    // export carries a program name: "ex_" before the form's own name, pgoods.
    const QList<ReportCall> expected{{RUN_PREVIEW, "rpgoods", 0, 0, ""},
                                     {RUN_FILE, "rpgoods", 0, 0, ""},
                                     {RUN_PRINTER, "rpgoods", 0, 0, ""},
                                     {RUN_EXPORT, "rpgoods", 0, 0, "ex_pgoods"}};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(w.frame->runboy->isVisible());
    EXPECT_FALSE(w.frame->runbtn->isVisible());
}

TEST_F(PrtseterTest, PageRangeAnswersOfTheRightClick)
{
    // Pages 0 and 0 stand for no range. "ALL", an empty answer, "-" and "12" come to that and
    // still print. "0-5" keeps 5 as its last page, and "NOPRT" alone prints nothing.
    struct Case {
        const char* answer;
        bool prints;
        int first, last;
    } cases[] = {{"3-7", true, 3, 7}, {"ALL", true, 0, 0}, {"NOPRT", false, 0, 0},
                 {"", true, 0, 0},   // left other than by its two buttons
                 {"    1-100", true, 1, 100}, {"0-5", true, 0, 5}, {"-", true, 0, 0}, {"12", true, 0, 0}};
    GoodsPrintWindow w;
    w.open();
    w.show();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer);
        // The list belongs to the fixture and would otherwise still hold the previous case's call.
        calls.clear();
        test::Boxes boxes;
        boxes.expect(QStringLiteral("請輸入頁數範圍"), QString::fromLatin1(k.answer));
        // The runner's message follows the page question only when the run goes on, so it is not
        // expected for "NOPRT".
        if (k.prints)
            boxes.expect(QStringLiteral("沒有選定報表資料"));
        rightClick(w.frame->prtbtn);
        if (!k.prints) {
            EXPECT_TRUE(calls.isEmpty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.first(), (ReportCall{RUN_PRINTER, "rpgoods", k.first, k.last, ""}));
    }
}

TEST_F(PrtseterTest, SwitchesAndRights)
{
    // The rights string is read by position. A "0" in the sixth place hides the export button,
    // while a string with just its first "1" hides export, adjust and print together. The marks
    // switch off export or adjust even when the rights grant them.
    struct Case {
        const char* what;
        const char* mark108;
        const char* mark111;
        const char* rights;
        bool exportShown, adjustShown, printShown;
    } cases[] = {
        {"all granted", "0", "0", "1111111111", true, true, true},
        {"export denied", "0", "0", "1111101111", false, true, true},
        {"export switched off", "!", "0", "1111111111", false, true, true},
        {"adjust switched off", "0", "1", "1111111111", true, false, true},
        {"only entry", "0", "0", "1000000000", false, false, false},
    };
    ASSERT_TRUE(core::setMark(core::param::mark40_login, QStringLiteral("1")));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(core::setMark(core::param::mark108_noexport, QString::fromLatin1(k.mark108)));
        ASSERT_TRUE(core::setMark(core::param::mark111_noadjust, QString::fromLatin1(k.mark111)));
        // Each case gets a new window, opened after the marks are set. The rights are replaced
        // after open(), and activated() is then called by hand before the buttons are checked.
        GoodsPrintWindow w;
        w.open();
        w.puserright = QString::fromLatin1(k.rights);
        w.activated();
        // The window is never shown in this test, so isVisible() would be false throughout.
        // isVisibleTo(&w) tells whether the button would appear once the window did.
        EXPECT_EQ(w.frame->exportbtn->isVisibleTo(&w), k.exportShown);
        EXPECT_EQ(w.frame->prgsetbtn->isVisibleTo(&w), k.adjustShown);
        EXPECT_EQ(w.frame->prtbtn->isVisibleTo(&w), k.printShown);
        EXPECT_TRUE(w.frame->exitbtn->isVisibleTo(&w));
    }
}

TEST(PageRange, ReadingTheAnswer)
{
    EXPECT_FALSE(pageRangeOf(QStringLiteral("NOPRT")).print);
    // Blanks around the numbers and the dash do not matter: " 2 - 9 " reads as pages 2 to 9.
    const PageRange r = pageRangeOf(QStringLiteral(" 2 - 9 "));
    EXPECT_TRUE(r.print);
    EXPECT_EQ(r.first, 2);
    EXPECT_EQ(r.last, 9);
}

}  // namespace
