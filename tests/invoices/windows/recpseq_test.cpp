// The bought-range window: the save's number tests, the serial and default last-issue
// dates of a new range, the two-copy row hidden in its place, and a delete that takes the
// range's clerk sub-ranges with it.

#include "../../core/windows/usermark_site.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/fgetkey.h"
#include "invoices/windows/recpseq.h"
#include "invoices/windows/register_windows.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace tav;
using framework::cmdmenu;
using invoices::windows::Recpseq;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QVariant stored(const char* sql) { return store::connection().scalar(S(sql)); }

// Rows a test wants the window to start with, whether ranges or tracks, are stored before this is
// called.
Recpseq* openRecpseq()
{
    invoices::windows::registerWindows(core::windowRegistry());
    return test::AdminSite::openWindow<Recpseq>(S("recpseq"), 1, 3);
}

// Shows the window, active as the user's.
void activate(Recpseq* w)
{
    w->show();
    w->activateWindow();
    // Focus changes reach the boxes only in an active window, so the tests that type or click wait
    // here first.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// Starts a new range and fills it without saving. Only the two ends vary between callers; the last
// issued number stays 12345599, one below the first number 12345600 that the accepted ranges use.
// The values are set directly, so nothing that depends on real key presses is exercised.
void typeRange(Recpseq* w, const char* init3, const char* final3)
{
    w->toolbar()->click(cmdmenu::New);
    for (const auto& [field, value] : {std::pair{"titleno", "T1"}, std::pair{"brecpmoth", "9010"},
                                       std::pair{"erecpmoth", "9010"}, std::pair{"rphead3", "AB"},
                                       std::pair{"init3", init3}, std::pair{"final3", final3},
                                       std::pair{"nowcount3", "12345599"}, std::pair{"nowcount2", "0"}})
        w->setText(S(field), S(value));
}

}  // namespace

TEST(Recpseq, SaveTestsTheNumbersThenTakesTheSerialAndDefaultDates)
{
    test::AdminSite site;
    Recpseq* w = openRecpseq();
    ASSERT_NE(w, nullptr);
    test::Boxes boxes;
    typeRange(w, "12345651", "12345699");
    boxes.expect(S("三聯式發票啟始號碼不對"));
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT count(*) FROM recpseq").toInt(), 0);
    // The refused save leaves the window in new entry with its boxes filled, so the next step
    // corrects one number and saves again.
    EXPECT_EQ(w->pcondflag, framework::COND_NEW);

    w->setText(S("init3"), S("12345600"));
    boxes.expect(S("存檔完畢!是否繼續"), ui::IDNO);
    w->toolbar()->click(cmdmenu::Save);
    // No last-issue date was typed. Month 9010 is October of year 90, and 90 + 1911 = 2001, so
    // both dates default to the first of that month, 2001-10-01.
    EXPECT_EQ(stored("SELECT count(*) FROM recpseq WHERE rpdate3 = '2001-10-01' AND rpdate2 = '2001-10-01' "
                     "AND init3 = '12345600'").toInt(),
              1);
    EXPECT_EQ(stored("SELECT tradeno FROM recpseq").toString(), S("000001"));   // counter serial, prefix "0"
    w->close();
}

TEST(Recpseq, DeletingARangeDeletesItsClerkSubRanges)
{
    test::AdminSite site;
    // R2's sub-range shares line number 1, class and clerk with one of R1's, so a delete that
    // matched on anything but the serial would take it too and fail the last count.
    for (const char* sql : {"INSERT INTO recpseq (tradeno, titleno) VALUES ('R1', 'T1')",
                            "INSERT INTO recpseq (tradeno, titleno) VALUES ('R2', 'T1')",
                            "INSERT INTO recpitem (tradeno, line_no, taxno, wakerno) VALUES ('R1', 1, '3', 'W1')",
                            "INSERT INTO recpitem (tradeno, line_no, taxno, wakerno) VALUES ('R1', 2, '3', 'W2')",
                            "INSERT INTO recpitem (tradeno, line_no, taxno, wakerno) VALUES ('R2', 1, '3', 'W1')"})
        ASSERT_TRUE(store::connection().exec(S(sql))) << sql;
    Recpseq* w = openRecpseq();
    ASSERT_NE(w, nullptr);
    // The delete acts on the range being shown, so the test stops here unless the window opened on
    // R1.
    ASSERT_EQ(w->text(S("fgetkey1")).trimmed(), S("R1"));
    test::Boxes boxes;
    boxes.expect(S("是否確定刪除?"), ui::IDYES);
    w->toolbar()->click(cmdmenu::Delete);
    EXPECT_EQ(stored("SELECT count(*) FROM recpseq WHERE tradeno = 'R1'").toInt(), 0);
    EXPECT_EQ(stored("SELECT count(*) FROM recpitem WHERE tradeno = 'R1'").toInt(), 0);
    EXPECT_EQ(stored("SELECT count(*) FROM recpitem WHERE tradeno = 'R2'").toInt(), 1);
    w->close();
}

TEST(Recpseq, TheTwoCopyRowIsHiddenWhileTwoCopyInvoicesDrawOnTheThreeCopyRow)
{
    test::AdminSite site;
    // R1 is marked as drawing on the three-copy row and R2 is not, so one step of the navigator
    // goes from a hidden row to a shown one.
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO recpseq (tradeno, rfixmark) VALUES ('R1', 1), ('R2', 0)")));
    Recpseq* w = openRecpseq();
    ASSERT_NE(w, nullptr);
    w->show();
    // A widget counts as visible only when its window is shown too, so without the show above the
    // check would be false for both ranges.
    auto twoCopyShown = [w] { return w->controls()->control(S("init2"))->isVisible(); };
    EXPECT_FALSE(twoCopyShown());
    w->navigator()->next();
    EXPECT_TRUE(twoCopyShown());
    w->close();
}

// Ticking the check box hides the whole two-copy row, its labels and calendar button with
// it, and moves nothing else; unticking shows it again in the same place.
TEST(Recpseq, TickingTheMergeBoxHidesTheWholeTwoCopyRowAndMovesNothingElse)
{
    test::AdminSite site;
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO recpseq (tradeno, rfixmark) VALUES ('R2', 0)")));
    Recpseq* w = openRecpseq();
    ASSERT_NE(w, nullptr);
    activate(w);
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::Edit);
    ASSERT_EQ(w->pcondflag, framework::COND_EDIT);
    // Pending layout work is finished before any position is recorded; otherwise a late layout
    // pass could look like a move caused by the tick.
    QCoreApplication::processEvents();
    const QStringList rowParts{S("label_rphead2"), S("rphead2"), S("init2"), S("final2"), S("nowcount2"), S("rpdate2"),
                               S("cale_rpdate2")};
    auto part = [w](const QString& name) { return w->findChild<QWidget*>(name); };
    for (const QString& name : rowParts)
        ASSERT_NE(part(name), nullptr) << name.toStdString();
    // A part can be built from inner widgets that findChildren also returns, so descendants count
    // as the row. isAncestorOf is false for the widget itself, hence the separate comparison.
    auto inRow = [&](const QWidget* x) {
        for (const QString& name : rowParts)
            if (x == part(name) || part(name)->isAncestorOf(x))
                return true;
        return false;
    };
    // Where every other visible part of the window stands.
    auto places = [&] {
        // Positions are taken relative to the window, not the direct parent, so a container that
        // shifts shows up as a move of everything within it.
        std::map<const QWidget*, QRect> out;
        for (const QWidget* x : w->findChildren<QWidget*>())
            if (x->isVisible() && !inRow(x))
                out[x] = QRect(x->mapTo(w, QPoint(0, 0)), x->size());
        return out;
    };
    const auto before = places();
    const QSize size = w->size();
    auto* merge = w->controls()->control<QCheckBox>(S("rfixmark"));
    // The range starts with mark 0, so the first click ticks the box and the second unticks it.
    // Both rounds are compared with the same starting picture, so the untick must restore it
    // exactly.
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        // A check box answers clicks on its mark and label, not over its full width, so the click
        // goes 8 pixels from the left edge at half height instead of the centre.
        QTest::mouseClick(merge, Qt::LeftButton, {}, QPoint(8, merge->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_EQ(merge->isChecked(), ticked);
        for (const QString& name : rowParts)
            EXPECT_EQ(part(name)->isVisible(), !ticked) << name.toStdString();
        EXPECT_EQ(w->size(), size);
        const auto after = places();
        // The walk goes over the earlier places, so a widget that disappeared along with the row
        // is reported by its name.
        for (const auto& [x, at] : before) {
            const auto found = after.find(x);
            ASSERT_NE(found, after.end()) << x->objectName().toStdString() << " hidden";
            EXPECT_EQ(found->second, at) << x->metaObject()->className() << " " << x->objectName().toStdString() << " moved";
        }
    }
    w->toolbar()->click(cmdmenu::Abort);
    w->close();
}

TEST(Recpseq, SerialsByDateRefuseAnEmptyCreationDate)
{
    test::AdminSite site;
    // Set before the window is opened. In this mode the serial is built from the creation date,
    // which is why an empty date has to stop the save.
    core::setMark(core::param::mark300_setnomode, S("2"));
    Recpseq* w = openRecpseq();
    ASSERT_NE(w, nullptr);
    test::Boxes boxes;
    typeRange(w, "12345600", "12345649");
    // Emptied explicitly, after typeRange has started the new range, so no date filled in by the
    // window can remain.
    w->setText(S("datadate"), QString());
    boxes.expect(S("建檔日期未輸入"));
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT count(*) FROM recpseq").toInt(), 0);
    w->setText(S("datadate"), core::dateText(QDate(2007, 2, 28)));
    boxes.expect(S("存檔完畢!是否繼續"), ui::IDNO);
    w->toolbar()->click(cmdmenu::Save);
    const QString serial = stored("SELECT tradeno FROM recpseq").toString();
    // Only the tail is compared: 28 February gives 0228 and the first serial of that date 01,
    // which leaves the form of the year open.
    EXPECT_TRUE(serial.endsWith(S("022801"))) << serial.toStdString();   // year, 0228 and serial 01
    w->close();
}

// The track lists: every track of the row's class, narrowed to the range's end month while
// the list has the focus; typed letters stay as typed.
TEST(Recpseq, TrackListsHoldTheirClassAndNarrowToTheEndMonthWhileFocused)
{
    test::AdminSite site;
    // The later month goes in first, so AB before EF in the expected list cannot be the order of
    // insertion. CD is the one track of class 2 and must stay out of the three-copy list.
    for (const char* sql : {"INSERT INTO rphitem (monthno, line_no, taxtype, recphead) VALUES ('9604', 1, '3', 'EF')",
                            "INSERT INTO rphitem (monthno, line_no, taxtype, recphead) VALUES ('9602', 1, '3', 'AB')",
                            "INSERT INTO rphitem (monthno, line_no, taxtype, recphead) VALUES ('9602', 2, '2', 'CD')"})
        ASSERT_TRUE(store::connection().exec(S(sql))) << store::connection().lastError().toStdString();
    Recpseq* w = openRecpseq();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    test::Boxes boxes;
    auto items = [w](const char* name) {
        auto* list = w->controls()->control<QComboBox>(S(name));
        QStringList out;
        for (int i = 0; list && i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    };
    EXPECT_EQ(items("rphead3"), (QStringList{"AB", "EF"}));
    EXPECT_EQ(items("rphead2"), (QStringList{"CD"}));
    w->toolbar()->click(cmdmenu::New);
    w->setText(S("erecpmoth"), S("9604"));
    // XY is no track on file. Refilling a combo box can change its current text, so letters that
    // match no item show whether the typed value survives both refills.
    w->setText(S("rphead3"), S("XY"));
    auto* three = w->controls()->control<QComboBox>(S("rphead3"));
    // Taking the focus is what narrows the list: with end month 9604, AB of 9602 drops out and EF
    // remains.
    three->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(items("rphead3"), (QStringList{"EF"}));
    EXPECT_EQ(w->text(S("rphead3")), S("XY"));
    // Leaving for another box brings back every track of the class, again without touching the
    // text.
    w->controls()->entryWidget(S("init3"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(items("rphead3"), (QStringList{"AB", "EF"}));
    EXPECT_EQ(w->text(S("rphead3")), S("XY"));
    w->toolbar()->click(cmdmenu::Abort);
    w->close();
}

// Types `text` over a box of the window and leaves it for the creation-date box.
static void typeAndLeave(Recpseq* w, const char* box, const char* text)
{
    QWidget* e = w->controls()->entryWidget(S(box));
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on and is
    // still reported as failed.
    ASSERT_TRUE(framework::focusController().moveFocusTo(e)) << box;
    auto* line = qobject_cast<QLineEdit*>(e);
    ASSERT_NE(line, nullptr) << box;
    // The old text is selected and deleted first, so the result does not depend on where the
    // cursor stood. Real key events are sent because setText would pass by the box's own key
    // handling.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, S(text));
    // The code is looked up when the box is left, so this move raises any box; an expected message
    // must be lined up before the helper is called.
    framework::focusController().moveFocusTo(w->controls()->entryWidget(S("datadate")));
}

TEST(Recpseq, TheCompanyBoxShowsTheNameOfAKnownCodeAndSaysAnUnknownOneButKeepsIt)
{
    test::AdminSite site;
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO company (titleno, titlename) VALUES ('T1', '台北總公司')")));
    Recpseq* w = openRecpseq();
    ASSERT_NE(w, nullptr);
    activate(w);
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::New);
    typeAndLeave(w, "titleno", "T1");
    EXPECT_EQ(w->text(S("titlename")).trimmed(), S("台北總公司"));
    boxes.expect(S("資料不在檔內"));
    typeAndLeave(w, "titleno", "T9");
    // The message is a warning, not a refusal: T9 stays in the box and the focus may move on.
    EXPECT_EQ(w->text(S("titleno")).trimmed(), S("T9"));
    // The name shown for T1 must be cleared, or the unknown code would stand beside another
    // company's name.
    EXPECT_EQ(w->text(S("titlename")).trimmed(), QString());
    EXPECT_FALSE(w->controls()->entryWidget(S("titlename"))->hasFocus());
    w->close();
}

TEST(Recpseq, FirstAndLastNumbersTakeEightDigitsOnly)
{
    test::AdminSite site;
    Recpseq* w = openRecpseq();
    ASSERT_NE(w, nullptr);
    activate(w);
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::New);
    for (const char* box : {"init3", "final3", "init2", "final2"}) {
        auto* line = qobject_cast<QLineEdit*>(w->controls()->entryWidget(S(box)));
        ASSERT_NE(line, nullptr) << box;
        ASSERT_TRUE(framework::focusController().moveFocusTo(line)) << box;
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        // The letter is dropped and the digits close up to 123456789, nine of them; the ninth is
        // cut off, leaving 12345678.
        QTest::keyClicks(line, S("12A3456789"));
        EXPECT_EQ(w->text(S(box)).trimmed(), S("12345678")) << box;
    }
    w->close();
}

TEST(Recpseq, ATrackChosenWithTheMouseIsTaken)
{
    test::AdminSite site;
    for (const char* sql : {"INSERT INTO rphead (monthno) VALUES ('11512')",
                            "INSERT INTO rphitem (monthno, line_no, taxtype, recphead) VALUES ('11512', 1, '3', 'AB')",
                            "INSERT INTO rphitem (monthno, line_no, taxtype, recphead) VALUES ('11512', 2, '3', 'CD')"})
        ASSERT_TRUE(store::connection().exec(S(sql))) << sql;
    Recpseq* w = openRecpseq();
    ASSERT_NE(w, nullptr);
    activate(w);
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::New);
    // Focusing the list narrows it to the end month, so the month is set first to the one both
    // tracks belong to; otherwise CD might not be there to click.
    w->setText(S("erecpmoth"), S("11512"));
    auto* list = w->controls()->control<QComboBox>(S("rphead3"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(framework::focusController().moveFocusTo(list));
    // The popup has to be open before the click, since the row's rectangle is taken from the view
    // as laid out on screen.
    list->showPopup();
    QAbstractItemView* view = list->view();
    const int row = list->findText(S("CD"));
    ASSERT_GE(row, 0);
    // Item views receive mouse events on their viewport, and visualRect gives coordinates in that
    // same viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    EXPECT_EQ(list->currentText(), S("CD"));
    // The list is refilled when it loses the focus, so the window's value is read once more
    // afterwards to see that the choice outlasts it.
    framework::focusController().moveFocusTo(w->controls()->entryWidget(S("datadate")));
    EXPECT_EQ(w->text(S("rphead3")).trimmed(), S("CD"));
    w->close();
}
