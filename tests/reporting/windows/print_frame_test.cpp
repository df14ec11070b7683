// A print window's print frame handing its report cursor to the report runner: the print
// button to a PDF printer, the page range of its right-click, the previewer of "報表轉檔".

#include "core/param_catalogue.h"
#include "core/printer_choice.h"
#include "core/report_site.h"
#include "core/window_registry.h"
#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "reporting/windows/kvpreview.h"
#include "reporting/windows/register_windows.h"
#include "support/boxes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// Drives a print frame inside a small print window and checks what comes out at the far end: PDF
// files, setup prompts and preview windows. The window shares the site's data session, and its
// frame's run hook passes the run kind, page range and export program on to the report runner for
// the layout rsales. Clicks that open a modal window do not return until it closes, so the tests
// arm a timer or an expected answer first.
QString S(const char* s) { return QString::fromUtf8(s); }

class PrintWindow : public framework::stdforms {
public:
    explicit PrintWindow(store::DataSession& session) : stdforms(QStringLiteral("prsales"))
    {
        shareSession(session);
        auto* lay = new QVBoxLayout(this);
        frame = new framework::prtseter(this);
        lay->addWidget(frame);
        // The hook captures `this`; the frame is a child of the window, so it does not outlive the
        // window the hook points to.
        frame->setRunHook([this](int kind, int first, int last, const QString& exportProgram) {
            framework::xReport2(*this, kind, QStringLiteral("rsales"), first, last, exportProgram);
        });
    }
    framework::prtseter* frame;
};

}  // namespace

TEST(PrintFrame, PrintsThroughTheRunner)
{
    test::ReportSite r(300);
    PrintWindow w(r.session);
    w.open();
    w.show();
    const QString all = r.site.path(S("all.pdf"));
    // The program printer is shared state: the PDF format set here still holds for the range print
    // below, which changes just the file name.
    core::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    core::programPrinter().setOutputFileName(all);
    {
        test::Boxes boxes;
        w.frame->prtbtn->click();
    }
    const int pages = test::pdfPages(all);
    // The range 2-4 requested below must lie inside the report, so a shorter one would make the
    // later count meaningless.
    ASSERT_GE(pages, 5);
    EXPECT_TRUE(test::pdfText(all).contains(QStringLiteral("nTotpage=%1").arg(pages)));   // counted by a file run

    const QString range = r.site.path(S("range.pdf"));
    core::programPrinter().setOutputFileName(range);
    test::Boxes boxes;
    boxes.expect(S("請輸入頁數範圍"), S("2-4"));
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w.frame->prtbtn->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(w.frame->prtbtn, &e);
    // Both ends of the range are printed: 2-4 gives pages 2, 3 and 4.
    EXPECT_EQ(test::pdfPages(range), 3);
}

TEST(PrintFrame, PrinterSetUpByParameter85)
{
    test::ReportSite r(1);
    PrintWindow w(r.session);
    w.open();
    w.show();
    // The mark is changed while the window stays open, and the next click must follow it: "1"
    // brings up 版面設定, "0" brings up 印表機設定.
    for (const auto& [mark, prompt] : {std::pair{"1", "版面設定"}, std::pair{"0", "印表機設定"}}) {
        ASSERT_TRUE(core::setMark(core::param::mark85_pagesetup, S(mark)));
        test::Boxes boxes;
        boxes.expect(S(prompt), false);
        w.frame->prtsetbtn->click();
    }
}

TEST(PrintFrame, FileButtonOpensThePreviewer)
{
    test::ReportSite r(50);
    reporting::windows::registerWindows(core::windowRegistry());
    PrintWindow w(r.session);
    w.open();
    w.show();
    int pages = 0;
    // Queued before the click so that it fires in the previewer's own event loop. Quitting there
    // lets the click return; if no previewer is found, `pages` stays 0 and the final check fails.
    QTimer::singleShot(0, [&] {
        if (auto* p = qobject_cast<reporting::windows::kvpreview*>(QApplication::activeModalWidget())) {
            pages = p->pageCount();
            p->findChild<QToolButton*>(S("cmdQuit"))->click();
        }
    });
    test::Boxes boxes;
    w.frame->trsbtn->click();
    EXPECT_GE(pages, 1);
}

TEST(PrintFrame, ThePlatformPreviewTakesTheKeysAboveTheModalPrintWindow)
{
    test::ReportSite r(200);
    PrintWindow w(r.session);
    w.open();
    // An application-modal window blocks input to windows that are not its descendants, so the
    // preview must be its child to receive keys.
    w.setWindowModality(Qt::ApplicationModal);   // as the registry runs a print window
    w.show();
    QWidget* modal = nullptr;
    QWidget* active = nullptr;
    int ticks = 0;
    QWidget* parent = nullptr;
    bool maximised = false;
    int before = -1, after = -1;
    QTimer timer;
    timer.setInterval(10);
    // Polls every 10 ms for up to 200 ticks, about two seconds. If the preview is modal but never
    // becomes active, the checks still run and the comparison of `active` with `modal` reports it.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // Shown, it becomes the active window as soon as the window system has passed it on.
        if ((!preview || QApplication::activeWindow() != preview) && ++ticks < 200)
            return;
        timer.stop();
        if (!preview) {   // not modal: closed here so that the test fails instead of waiting
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QPrintPreviewDialog*>(top))
                    shown->reject();
            return;
        }
        // Everything is copied out here because the preview is dismissed before the click returns,
        // and the expectations run after that.
        modal = QApplication::activeModalWidget();
        active = QApplication::activeWindow();
        parent = preview->parentWidget();
        maximised = preview->windowState() & Qt::WindowMaximized;
        auto* view = preview->findChild<QPrintPreviewWidget*>();
        before = view->currentPage();
        // The key goes to the native window rather than to the view, so it reaches the view by the
        // window's own focus handling, as a real key press would.
        QTest::keyClick(preview->windowHandle(), Qt::Key_PageDown);
        after = view->currentPage();
        preview->reject();
    });
    timer.start();
    test::Boxes boxes;
    // The real dialog has to appear here, since the timer looks for a QPrintPreviewDialog.
    boxes.expect(S("預覽列印:rsales"), ui::Answerer::showIt());
    w.frame->prvbtn->click();
    ASSERT_NE(modal, nullptr) << "the preview never became the modal window";
    EXPECT_EQ(active, modal) << "it takes the keys";
    EXPECT_EQ(parent, &w) << "it stands over the print window";
    EXPECT_TRUE(maximised);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 2) << "page-down reached the preview";
}
