// The range pickers on a real window over the real tables: the start values by query and
// by the first or last row (parameter 61), an empty table, a box that keeps the window's
// value, and the right-click that copies the begin value into the end box.

#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_w.h"
#include "framework/panels/pchoice_x.h"
#include "framework/window_test.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "support/boxes.h"

#include <QDate>
#include <QTest>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// Puts a date panel and a code panel on one window and checks what their begin and end boxes hold
// after opening. A box's pdispvalue chooses its start value: 1 for the low end, 2 for the high
// end, 0 for none. These settings must be made between construction and open(), which is why SetUp
// only makes the window and each test calls openWindow() when it is ready. Tests that change
// parameter 61 build further windows, since start values are not taken again for a window already
// open.
class RangeWindow : public stdforms {
public:
    RangeWindow() : stdforms(QStringLiteral("testrange"))
    {
        auto* lay = new QVBoxLayout(this);
        dates = new pchoice_x(this);
        codes = new pchoice_w(this);
        lay->addWidget(dates);
        lay->addWidget(codes);
    }
    pchoice_x* dates;
    pchoice_w* codes;
};

class PchoiceTest : public test::WindowTest<RangeWindow> {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        // The largest date is stored first and the smallest last, so taking the first and last
        // stored rows instead of the extremes would swap the two expected values.
        exec(QStringLiteral("INSERT INTO trecp (billno, datadate) VALUES ('B2', '2024-03-05'), ('B1', '2024-01-20'), "
                            "('B3', '2023-12-31')"));
        // Stored order starts with C200 while the smallest key is C100, so the begin box tells the
        // two ways of finding a start value apart. The end box cannot: C300 is both the last row
        // and the largest key.
        exec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname) VALUES ('C200', '乙'), ('C100', '甲'), ('C300', '丙')"));
        make();
        // Only the date boxes are told their table; the code boxes find theirs without it.
        w->dates->xbeginno->pdispselect = QStringLiteral("trecp");
        w->dates->xendno->pdispselect = QStringLiteral("trecp");
        w->dates->xbeginno->pdispvalue = 1;
        w->dates->xendno->pdispvalue = 2;
        w->codes->xbeginno->pdispvalue = 1;
        w->codes->xendno->pdispvalue = 2;
        w->pcondflag = COND_EDIT;
    }
    void TearDown() override
    {
        w.reset();
        // Two tests leave the parameter at "1", and it would otherwise stay so for whatever runs
        // next.
        core::setMark(core::param::mark61_slowcheck, QStringLiteral("0"));
        WindowTest::TearDown();
    }
    void openWindow()
    {
        w->open();
        w->show();
    }
};

TEST_F(PchoiceTest, TheDateRangeStartsWithTheSmallestAndLargestValue)
{
    openWindow();
    EXPECT_EQ(w->dates->Slabel1->text(), QStringLiteral("查詢範圍 從"));
    EXPECT_EQ(w->dates->Slabel2->text(), QStringLiteral("至"));
    EXPECT_EQ(w->dates->xbeginno->text(), core::dateText(QDate(2023, 12, 31)));
    EXPECT_EQ(w->dates->xendno->text(), core::dateText(QDate(2024, 3, 5)));
}

TEST_F(PchoiceTest, ABoxWithoutAStartValueKeepsTheWindowsValue)
{
    // The 0 holds for this box alone, so the end box is still filled. The text set here is not a
    // date from the table, so finding it after opening shows that the box was not written to.
    w->dates->xbeginno->pdispvalue = 0;
    w->dates->xbeginno->setText(QStringLiteral("今天"));
    openWindow();
    EXPECT_EQ(w->dates->xbeginno->text(), QStringLiteral("今天"));
    EXPECT_EQ(w->dates->xendno->text(), core::dateText(QDate(2024, 3, 5)));
}

TEST_F(PchoiceTest, StartValuesAreTakenOnceAtTheWindowsCreation)
{
    openWindow();
    w->hide();
    // The new date would be the largest, so the end box would change to it if showing the window
    // again took the values afresh.
    exec(QStringLiteral("INSERT INTO trecp (billno, datadate) VALUES ('B9', '2030-01-01')"));
    w->show();
    EXPECT_EQ(w->dates->xendno->text(), core::dateText(QDate(2024, 3, 5)));
}

TEST_F(PchoiceTest, CodeRangeByQueryAndByTheTablesOrder)
{
    // Parameter 61 "0": the first and last row of the table in the order it is open in,
    // here stored order, which is not the key's.
    store::DataSession& s = sessionOf(w.get());
    // The table is opened in the window's own session before the window opens, so the panel meets
    // a cursor that is already there and takes its rows in that cursor's order.
    ASSERT_TRUE(s.openTable(QStringLiteral("ctm")));
    openWindow();
    EXPECT_EQ(w->codes->xbeginno->text(), QStringLiteral("C200"));
    EXPECT_EQ(w->codes->xendno->text(), QStringLiteral("C300"));
    // Reading the last row moves the window's own ctm cursor, and it stays there. Code that shares
    // this cursor cannot count on its earlier position.
    EXPECT_EQ(s.cursor(QStringLiteral("ctm"))->value(QStringLiteral("ctmno")).toString(), QStringLiteral("C300"));

    // Parameter 61 "1": the smallest and largest key by a query.
    ASSERT_TRUE(core::setMark(core::param::mark61_slowcheck, QStringLiteral("1")));
    // A second window, because the first already has its values. It has its own boxes and session,
    // so pdispvalue is set again.
    RangeWindow other;
    other.codes->xbeginno->pdispvalue = 1;
    other.codes->xendno->pdispvalue = 2;
    other.open();
    other.show();
    EXPECT_EQ(other.codes->xbeginno->text(), QStringLiteral("C100"));
    EXPECT_EQ(other.codes->xendno->text(), QStringLiteral("C300"));
}

TEST_F(PchoiceTest, AnEmptyTable)
{
    exec(QStringLiteral("DELETE FROM trecp"));
    exec(QStringLiteral("DELETE FROM st.ctm"));
    struct Case {
        const char* slowcheck;
        const char* codes;   // what the code boxes start with
    } cases[] = {{"0", ""}, {"1", " "}};
    // The two ways differ on an empty table: by rows the code boxes get an empty text, by query a
    // single blank. The exact comparison keeps that difference, while the date box need only count
    // as empty.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.slowcheck);
        ASSERT_TRUE(core::setMark(core::param::mark61_slowcheck, QString::fromLatin1(k.slowcheck)));
        RangeWindow r;
        r.dates->xbeginno->pdispselect = QStringLiteral("trecp");
        r.dates->xbeginno->pdispvalue = 1;
        r.codes->xbeginno->pdispvalue = 1;
        r.codes->xendno->pdispvalue = 2;
        r.open();
        r.show();
        EXPECT_TRUE(emptyValue(r.dates->xbeginno->text()));
        EXPECT_EQ(r.codes->xbeginno->text(), QString::fromLatin1(k.codes));
        EXPECT_EQ(r.codes->xendno->text(), QString::fromLatin1(k.codes));
    }
}

TEST_F(PchoiceTest, ARightClickCopiesTheBeginValueIntoTheEndBox)
{
    openWindow();
    struct Case {
        const char* where;
        // A plain function pointer, so each lambda must name QWidget* as its return type; one
        // returning the label's or box's own type would not convert.
        QWidget* (*target)(RangeWindow&);
        bool copies;
    } const cases[] = {
        {"the 至 label", [](RangeWindow& r) -> QWidget* { return r.dates->Slabel2; }, true},
        {"the 從 label", [](RangeWindow& r) -> QWidget* { return r.dates->Slabel1; }, true},
        {"the end box", [](RangeWindow& r) -> QWidget* { return r.dates->xendno; }, true},
        {"the code 至 label", [](RangeWindow& r) -> QWidget* { return r.codes->Slabel2; }, true},
        {"the code end box", [](RangeWindow& r) -> QWidget* { return r.codes->xendno; }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        // All four boxes are set anew for each case. Otherwise an end box filled by an earlier
        // case would let a later one pass without copying anything.
        for (QLineEdit* b : std::initializer_list<QLineEdit*>{w->dates->xbeginno, w->codes->xbeginno})
            b->setText(QStringLiteral("起"));
        for (QLineEdit* e : std::initializer_list<QLineEdit*>{w->dates->xendno, w->codes->xendno})
            e->setText(QStringLiteral("已有值"));
        QWidget* t = k.target(*w);
        QContextMenuEvent e(QContextMenuEvent::Mouse, t->rect().center(), t->mapToGlobal(t->rect().center()));
        // sendEvent delivers the event before it returns, so the end box can be checked at once
        // without running the event loop.
        QApplication::sendEvent(t, &e);
        // The labels and boxes are direct children of their panel, so the target's parent tells
        // which end box should have changed.
        QLineEdit* end = t->parentWidget() == w->dates ? static_cast<QLineEdit*>(w->dates->xendno) : w->codes->xendno;
        EXPECT_EQ(end->text(), k.copies ? QStringLiteral("起") : QStringLiteral("已有值"));
    }
    EXPECT_EQ(w->codes->xbeginno->contextMenuPolicy(), Qt::NoContextMenu);   // nothing on the code begin box
}

}  // namespace
