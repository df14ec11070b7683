// The help-text editor over the help table itself: it opens on the first entry in number
// order, a new entry saved, a number that exists refused by its key box, and the search
// through the help-text query (the first entry when it hands nothing back).

#include "core/globals.h"
#include "framework/bars/cmdmenu.h"
#include "framework/controls/fgetkey.h"
#include "framework/patterns/query_window.h"
#include "master/windows/helpkv.h"
#include "records_site.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tav;
using master::windows::Helpkv;

namespace {

// Opens the editor over two entries inserted with H02 ahead of H01, so that standing on H01 shows
// ordering by number and not by insertion.
class HelpkvTest : public test::RecordsSite {
protected:
    void SetUp() override
    {
        RecordsSite::SetUp();
        exec(QStringLiteral("INSERT INTO helpkv (context, topic, details, helpno) VALUES (2, '發票列印', '列印說明', 'H02'), "
                            "(1, '發票作廢', '作廢說明', 'H01')"));
        w = openWindow<Helpkv>(QStringLiteral("helpkv"), 10, 2);
        ASSERT_TRUE(w);
        w->show();
        // Qt reports a focus widget only while a window of the application is active. The key box
        // test reads the focus and types real keys, so activation is waited for here.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QString shown(const char* name) const { return w->controls()->value(QString::fromLatin1(name)).toString().trimmed(); }
    // Clicks Search and answers the query window from a timer, because the click does not return
    // while that modal window is open. The callback must confirm or cancel it to let the click
    // finish.
    void search(const std::function<void(framework::QueryWindow&)>& answer)
    {
        bool answered = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* q = qobject_cast<framework::QueryWindow*>(QApplication::activeModalWidget());
            if (!q || answered)
                return;
            // Marked first, so a tick arriving during the callback cannot answer again.
            answered = true;
            answer(*q);
        });
        timer.start();
        w->toolbar()->click(framework::cmdmenu::Search);
        EXPECT_TRUE(answered);
    }
    Helpkv* w = nullptr;
};

TEST_F(HelpkvTest, ANewEntryIsSavedAndTheSearchFindsIt)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("操作說明建立管理系統"));
    EXPECT_EQ(shown("helpno"), QStringLiteral("H01"));
    EXPECT_EQ(shown("details"), QStringLiteral("作廢說明"));

    w->toolbar()->click(framework::cmdmenu::New);
    auto* key = w->controls()->control<framework::fgetkey>(QStringLiteral("helpno"));
    key->setValue(QStringLiteral("H03"));
    w->controls()->setValue(QStringLiteral("topic"), QStringLiteral("客戶資料"));
    // The line break checks that details takes multi-line text and stores it unchanged.
    w->controls()->setValue(QStringLiteral("details"), QStringLiteral("客戶建檔\n第二行"));
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完畢!是否繼續"), ui::IDNO);
        w->toolbar()->click(framework::cmdmenu::Save);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT details FROM helpkv WHERE helpno = 'H03'")).toString(), QStringLiteral("客戶建檔\n第二行"));

    // The window stands on the new H03 after the save, so reaching H02 must come from the search.
    // The cancelled search then goes to H01 and does not stay on H02.
    search([](framework::QueryWindow& q) {
        q.controls()->setValue(QStringLiteral("helpno"), QStringLiteral("H02"));
        q.confirm();
    });
    EXPECT_EQ(shown("topic"), QStringLiteral("發票列印"));
    search([](framework::QueryWindow& q) { q.cancel(); });
    EXPECT_EQ(shown("helpno"), QStringLiteral("H01"));
}

TEST_F(HelpkvTest, ANumberThatExistsIsRefusedByTheKeyBox)
{
    w->toolbar()->click(framework::cmdmenu::New);
    auto* key = w->controls()->control<framework::fgetkey>(QStringLiteral("helpno"));
    // Real focus and key events are used here in place of setValue, because the refusal comes when
    // the user tries to leave the box.
    key->Text1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), key->Text1);
    QTest::keyClicks(key->Text1, QStringLiteral("H02"));
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("此編號已存在檔內"));
        // Tab tries to move on with H02, which is already in the table; the box is told and the
        // focus must stay where it was.
        QTest::keyClick(key->Text1, Qt::Key_Tab);
    }
    EXPECT_TRUE(key->Text1->hasFocus());
    test::Boxes boxes;
    w->toolbar()->click(framework::cmdmenu::Abort);
    // Still the two entries from SetUp, so neither the refused number nor the aborted record left
    // a row behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM helpkv")).toInt(), 2);
}

}  // namespace
