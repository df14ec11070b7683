// The print frame's right-click opens the page-range dialog by name through the window
// registry: the dialog's answer becomes the pages of the print run.

#include "core/window_registry.h"
#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "framework/base/stdforms.h"
#include "reporting/windows/getppage.h"
#include "reporting/windows/register_windows.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// Opens a program window holding a print frame, right-clicks its print button, and checks which
// page pairs reach the frame's run hook. The dialog runs inside the right-click call, so a timer
// queued beforehand works its buttons. Whether the dialog confirms all pages, confirms a range or
// is cancelled, the hook's recorded list is the evidence.
void rightClick(QWidget* w)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(w, &e);
}

TEST(PrintFramePageRange, TheRightClickOpensTheRegisteredPageRangeDialog)
{
    test::TempSite site;
    reporting::windows::registerWindows(core::windowRegistry());
    struct Case {
        const char* name;
        std::function<void(reporting::windows::getppage&)> act;
        bool prints;
        int first, last;
    } cases[] = {
        {"all pages", [](reporting::windows::getppage& d) { d.Command1->click(); }, true, 0, 0},
        {"a range",
         [](reporting::windows::getppage& d) {
             // The range option is chosen before the text is set and confirmed; the padded "    3-
             // 7" must reach the hook as the numbers 3 and 7.
             d.Option2->click();
             d.Text1->setText(QStringLiteral("    3-    7"));
             d.Command1->click();
         },
         true, 3, 7},
        {"cancelled", [](reporting::windows::getppage& d) { d.Command2->click(); }, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framework::stdforms window(QStringLiteral("pgoods"));
        auto* frame = new framework::prtseter(&window);
        (new QVBoxLayout(&window))->addWidget(frame);
        QList<std::pair<int, int>> runs;
        frame->setRunHook([&](int kind, int first, int last, const QString&) {
            EXPECT_EQ(kind, framework::RUN_PRINTER);
            runs << std::pair{first, last};
        });
        window.open();
        window.show();
        bool seen = false;
        // Must be queued before the right-click, which returns once the dialog has closed. The
        // ASSERT leaves just this lambda, so `seen` carries the failure out to the test.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<reporting::windows::getppage*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            seen = true;
            c.act(*d);
        });
        rightClick(frame->prtbtn);
        EXPECT_TRUE(seen);
        // Confirming all pages gives exactly one run with 0 and 0; cancelling gives no run.
        if (c.prints)
            EXPECT_EQ(runs, (QList<std::pair<int, int>>{{c.first, c.last}}));
        else
            EXPECT_TRUE(runs.isEmpty());
        window.release();
    }
}

}  // namespace
