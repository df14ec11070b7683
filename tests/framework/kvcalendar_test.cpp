// The calendar window `kvcalendar` as a text box's calendar: it opens on the box's date
// (today when the box holds none) and answers the chosen day, a cancel leaving the box as
// it was.

#include "core/init.h"
#include "core/window_registry.h"
#include "framework/base/stdforms.h"
#include "framework/controls/stextbox.h"
#include "framework/patterns/kvcalendar.h"
#include "framework/register_windows.h"
#include "framework/window_test.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// Drives a modal calendar from inside its own event loop. A double-click on the box does not
// return until the calendar closes, so a timer set up beforehand finds the window, notes its
// caption and selected day, picks another day and presses one of the two buttons. What it saw
// comes back through captured locals, which are checked once the double-click returns. The
// calendar comes from the global window registry, which the fixture fills before the window is
// made and empties at the end.
class DateWindow : public stdforms {
public:
    DateWindow() : stdforms(QStringLiteral("testdate"))
    {
        auto* lay = new QVBoxLayout(this);
        box = new stextbox(this);
        box->penablecalendar = true;
        lay->addWidget(box);
    }
    stextbox* box;
};

struct CalendarTest : test::WindowTest<DateWindow, test::BareSite> {
    void SetUp() override
    {
        // The registry outlives a test, so it is replaced by an empty one before registering, and
        // TearDown empties it again for the tests that follow.
        core::windowRegistry() = core::WindowRegistry();
        registerWindows(core::windowRegistry());
        // The edit state is set between making and opening, so the window is already in it when it
        // opens.
        make().pcondflag = COND_EDIT;
        openShown();
    }
    void TearDown() override
    {
        test::WindowTest<DateWindow, test::BareSite>::TearDown();
        core::windowRegistry() = core::WindowRegistry();
    }
};

TEST_F(CalendarTest, ItOpensOnTheBoxsDateAndAnswersTheChosenDayOrNothing)
{
    struct Case {
        QString before;
        QDate opensOn;
        bool choose;
        QString after;
    };
    const QDate today = QDate::currentDate();
    const QString picked = core::dateText(QDate(2026, 2, 14));
    const Case cases[] = {
        {core::dateText(QDate(2025, 12, 31)), QDate(2025, 12, 31), true, picked},
        {core::dateText(QDate(2025, 12, 31)), QDate(2025, 12, 31), false, core::dateText(QDate(2025, 12, 31))},
        {QString(), today, true, picked},
        {QStringLiteral("no date"), today, false, QStringLiteral("no date")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + (c.choose ? " chosen" : " cancelled"));
        w->box->setText(c.before);
        w->box->setFocus();
        bool ran = false;
        QDate opensOn;
        QString caption;
        QTimer timer;
        timer.setInterval(5);
        // The timer repeats because a tick may come before the calendar is the active modal
        // window; such a tick does nothing. Once one has acted, `ran` stops later ticks from
        // pressing a button again.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* cal = qobject_cast<kvcalendar*>(QApplication::activeModalWidget());
            if (!cal || ran)
                return;
            ran = true;
            caption = cal->windowTitle();
            opensOn = cal->Calendar1->selectedDate();
            // The new day is selected in the cancelled cases as well, so they show that a
            // selection alone does not reach the box.
            cal->Calendar1->setSelectedDate(QDate(2026, 2, 14));
            (c.choose ? cal->Command1 : cal->Command2)->click();
        });
        timer.start();
        QTest::mouseDClick(w->box, Qt::LeftButton);
        // Without this check a calendar that never opened could go unnoticed in the box's text,
        // which a cancel leaves unchanged anyway.
        ASSERT_TRUE(ran);
        EXPECT_EQ(caption, QStringLiteral("萬年曆"));
        EXPECT_EQ(opensOn, c.opensOn);
        EXPECT_EQ(w->box->text(), c.after);
    }
}

}  // namespace
