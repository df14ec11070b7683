// The tracks window: a saved period's tracks carry its key and dates; a period typed with an
// odd month is kept with a warning of its end month; a new period that
// another workstation saved meanwhile is refused by the save itself; the window opens near
// the top left of the workspace.

#include "../../core/windows/usermark_site.h"
#include "core/init.h"
#include "framework/bars/cmdmenu.h"
#include "framework/controls/fgetkey.h"
#include "framework/forms/control_table.h"
#include "framework/grids/xbrowse.h"
#include "invoices/windows/recphead.h"
#include "invoices/windows/register_windows.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/every_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyleOptionViewItem>
#include <QTest>
#include <memory>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;
using invoices::windows::Recphead;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QVariant stored(const char* sql) { return store::connection().scalar(S(sql)); }

Recphead* openRecphead()
{
    invoices::windows::registerWindows(core::windowRegistry());
    return test::AdminSite::openWindow<Recphead>(S("recphead"), 6, 8);
}

// New with a period key, its dates and two tracks.
void typePeriod(Recphead* w, const char* key)
{
    w->toolbar()->click(cmdmenu::New);
    w->controls()->control<framework::fgetkey>(S("fgetkey1"))->setValue(S(key));
    for (const auto& [box, date] : {std::pair{"rpbdate", QDate(2007, 1, 1)}, std::pair{"rpedate", QDate(2007, 2, 28)}})
        qobject_cast<QLineEdit*>(w->controls()->entryWidget(S(box)))->setText(core::dateText(date));
    store::Cursor* tracks = w->session().cursor(S("rphitem_v"));
    for (const auto& [line, letters] : {std::pair{1, "AB"}, std::pair{2, "CD"}}) {
        tracks->append();
        tracks->replace(S("line_no"), line);
        tracks->replace(S("taxtype"), S("3"));
        tracks->replace(S("recphead"), S(letters));
    }
}

}  // namespace

TEST(Recphead, SavedTracksCarryTheirPeriodsKeyAndDates)
{
    test::AdminSite site;
    Recphead* w = openRecphead();
    ASSERT_NE(w, nullptr);
    test::Boxes boxes;
    typePeriod(w, "9602");
    boxes.expect(S("存檔完畢!是否繼續"), ui::IDNO);
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT count(*) FROM rphead WHERE monthno = '9602'").toInt(), 1);
    EXPECT_EQ(stored("SELECT count(*) FROM rphitem WHERE monthno = '9602' AND rpbdate = '2007-01-01' "
                     "AND rpedate = '2007-02-28'").toInt(),
              2);
    w->close();
}

TEST(Recphead, ANewPeriodSavedMeanwhileElsewhereIsRefusedAtSave)
{
    test::AdminSite site;
    Recphead* w = openRecphead();
    ASSERT_NE(w, nullptr);
    test::Boxes boxes;
    typePeriod(w, "9604");
    // Another workstation saves the same period after the key box's test.
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO rphead (monthno) VALUES ('9604')")));
    boxes.expect(S("存檔不成功"));
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT count(*) FROM rphead WHERE monthno = '9604'").toInt(), 1);
    EXPECT_EQ(stored("SELECT count(*) FROM rphitem").toInt(), 0);
    w->close();
}

// Entering the line-number cell of a row still numbered 0 gives it its row number, in the
// new and edit states only; the class is chosen from "3" and "2".
TEST(Recphead, EnteringTheLineCellNumbersANewRowAndTheClassIsAList)
{
    test::AdminSite site;
    Recphead* w = openRecphead();
    ASSERT_NE(w, nullptr);
    test::Boxes boxes;
    typePeriod(w, "9602");
    store::Cursor* tracks = w->session().cursor(S("rphitem_v"));
    tracks->append();
    tracks->replace(S("recphead"), S("EF"));
    framework::xbrowse* grid = w->grid();
    grid->refreshControl();
    QAbstractItemModel* model = grid->Grid1->model();
    ASSERT_EQ(model->rowCount(), 3);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(model->index(2, 0).data().toDouble(), 0);
    grid->Grid1->setFocus(Qt::MouseFocusReason);
    grid->Grid1->setCurrentIndex(model->index(2, 2));
    grid->Grid1->setCurrentIndex(model->index(2, 0));
    EXPECT_EQ(model->index(2, 0).data().toDouble(), 3);
    grid->Grid1->setCurrentIndex(model->index(0, 1));
    grid->Grid1->setCurrentIndex(model->index(0, 0));
    EXPECT_EQ(model->index(0, 0).data().toDouble(), 1);   // a numbered row keeps its number

    std::unique_ptr<QWidget> editor(grid->Grid1->itemDelegate()->createEditor(grid->Grid1->viewport(),
                                                                              QStyleOptionViewItem(), model->index(0, 1)));
    auto* list = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), S("3"));
    EXPECT_EQ(list->itemText(1), S("2"));
    w->toolbar()->click(cmdmenu::Abort);
    w->close();
}

// Leaving the period box with the odd first month of a period warns that the tracks are
// found under its even end month, and keeps the text as typed; any other key passes quietly.
TEST(Recphead, AnOddMonthInThePeriodBoxWarnsOfTheEndMonthAndStaysAsTyped)
{
    test::AdminSite site;
    Recphead* w = openRecphead();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const struct {
        const char* typed;
        const char* warning;   // a stop box's text; "": none
    } cases[] = {
        {"11501", "所屬年月 11501 是單月：字軌依每期的結束月份(雙月)查找，本期請輸入 11502"},
        {"9009", "所屬年月 9009 是單月：字軌依每期的結束月份(雙月)查找，本期請輸入 9010"},
        {"10011", "所屬年月 10011 是單月：字軌依每期的結束月份(雙月)查找，本期請輸入 10012"},
        {"11502", ""},
        {"9012", ""},
        {"ABC", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        test::Boxes boxes;
        w->toolbar()->click(cmdmenu::New);
        QWidget* key = w->controls()->entryWidget(S("fgetkey1"));
        key->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), key);
        QTest::keyClicks(key, S(c.typed));
        if (*c.warning)
            boxes.expect(S(c.warning));
        QTest::keyClick(key, Qt::Key_Tab);
        EXPECT_EQ(boxes.shown(), *c.warning ? QStringList{S("W") + S(c.warning)} : QStringList());
        EXPECT_NE(QApplication::focusWidget(), key) << "the box is left";
        EXPECT_EQ(w->controls()->value(S("fgetkey1")).toString().trimmed(), S(c.typed));
        EXPECT_EQ(w->header()->value(S("monthno")).toString().trimmed(), S(c.typed));
        w->toolbar()->click(cmdmenu::Abort);
    }
    w->close();
}

// In a main window of 1280 x 800, opened after the sales invoice as the clerk opens them, the
// track window opens a title bar's height down and to the right of the first window, whole
// and away from the workspace's right edge.
TEST(Recphead, TheTrackWindowOpensBelowTheWindowBeforeItNotAgainstTheRightEdge)
{
    test::AdminSite site;
    test::ProgramMainWindow main(QSize(1280, 800));
    const core::Opened first = core::windowRegistry().open(S("outrecp"), {1, 1, {}});
    ASSERT_NE(first.window, nullptr);
    Recphead* w = openRecphead();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QRect room = sub->mdiArea()->viewport()->rect();
    const QRect before = first.window->parentWidget()->geometry();
    const QRect placed = sub->geometry();
    EXPECT_TRUE(room.contains(placed));
    EXPECT_GT(placed.left(), before.left());
    EXPECT_GT(placed.top(), before.top());
    EXPECT_LT(placed.left(), 100) << "near the top left";
    EXPECT_LT(placed.right(), room.right() - 100) << "against the right edge";
}
