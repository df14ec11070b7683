// Wait windows belong to the work that shows them: the report runner's progress note is gone
// before each later box, dialog or window, on the success, refusal and error paths, and when
// the program waits for the user again.

#include "core/report_site.h"
#include "core/window_registry.h"
#include "core/xreport.h"
#include "framework/base/stdforms.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/wait_window.h"
#include "reporting/windows/register_windows.h"
#include "support/boxes.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kNote = S("C報表資料整理中,請稍後!....");

// The main window that the notes stand in, for the length of a test.
struct MainWindow {
    QWidget window;
    MainWindow()
    {
        window.resize(800, 523);
        window.show();
        ui::setMainWindow(&window);
    }
    ~MainWindow()
    {
        ui::clearWaitWindow();
        ui::setMainWindow(nullptr);
    }
};

// One turn of the event loop that waits for input, as the program's loop does between works.
void waitForTheUser()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

struct PathCase {
    const char* path;
    std::function<void(test::ReportSite&)> arrange;
    int kind;
    const char* report;
    const char* box;   // the later box or dialog
};

}  // namespace

TEST(WaitWindows, TheRunnersNoteIsGoneBeforeEachLaterBoxOnEveryPath)
{
    const PathCase cases[] = {
        {"success: the platform preview", [](test::ReportSite&) {}, core::RUN_PREVIEW, "rsales", "預覽列印:rsales"},
        {"error: no layout", [](test::ReportSite&) {}, core::RUN_PRINTER, "nosuch", "報表格式檔不存在:nosuch"},
        {"refusal: an unsaved row",
         [](test::ReportSite& r) {
             store::Cursor* edited = r.session.openTable(r.def, S("edited"), store::Buffering::Row);
             ASSERT_NE(edited, nullptr);
             ASSERT_TRUE(edited->goTop());
             ASSERT_TRUE(edited->replace(S("amount"), 99.0));
             ASSERT_TRUE(r.session.select(S("edited")));
         },
         core::RUN_PRINTER, "rsales", "目前記錄尚未存檔"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        test::ReportSite r(10);
        MainWindow main;
        c.arrange(r);
        test::Boxes boxes;
        boxes.expect(S(c.box), 1);
        core::xReport2(r.caller, c.kind, S(c.report));
        ASSERT_EQ(boxes.shown().value(0), kNote) << "the work showed its note first";
        EXPECT_EQ(boxes.waitsAtPrompts(), QStringList{QString()}) << "no wait window over the later box";
        EXPECT_TRUE(ui::waitWindowText().isEmpty());
    }
}

TEST(WaitWindows, NoneStandsOverTheWindowThatTheWorkOpens)
{
    test::ReportSite r(10);
    MainWindow main;
    reporting::windows::registerWindows(core::windowRegistry());
    QString waitWhileOpen = S("(never looked)");
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window->objectName() != S("Form1"))
            return;
        timer.stop();
        waitWhileOpen = ui::waitWindowText();
        if (auto* form = qobject_cast<framework::stdforms*>(window))
            form->release();
    });
    timer.start();
    test::Boxes boxes;
    core::xReport2(r.caller, core::RUN_FILE, S("rsales"));
    EXPECT_EQ(boxes.shown(), QStringList{kNote});
    EXPECT_EQ(waitWhileOpen, QString()) << "the previewer opened with the note cleared";
}

TEST(WaitWindows, ANoteLastsTheWorkAndGoesWhenTheProgramWaitsForTheUser)
{
    MainWindow main;
    for (const char* note : {"C處理中", "D檢查完成"}) {
        SCOPED_TRACE(note);
        test::Boxes boxes;
        ui::msgbox(S(note));
        EXPECT_EQ(ui::waitWindowText(), S(note).mid(1)) << "shown while the work goes on";
        QCoreApplication::processEvents();   // the work keeping its window painted
        EXPECT_EQ(ui::waitWindowText(), S(note).mid(1));
        waitForTheUser();
        EXPECT_TRUE(ui::waitWindowText().isEmpty());
    }
}
