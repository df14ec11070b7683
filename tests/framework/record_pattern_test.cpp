// A record window made of a declaration alone: one bound box of every field type and an
// item grid, driven through New, Edit, Save, Undo, Delete, the navigator's moves and a
// re-query. Every move, re-query and revert shows the row in every box; a save writes every
// box; a value that does not fit its field stops the save with a message.

#include "core/init.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/textget.h"
#include "framework/forms/field_binding.h"
#include "framework/grids/xbrowse.h"
#include "framework/patterns/record_pattern.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "probe_record.h"
#include "support/boxes.h"

#include <QLineEdit>
#include <QTest>

using namespace tav;
using namespace tav::framework;

namespace {

// The whole window.
const RecordDecl kProbe{
    .name = "probe",
    .caption = "測試單據",
    .header = "probe_v",
    .mainkey = "code",
    .items = {{.view = "probeitem_v",
               .columns = {{"line_no", "項次"}, {"goodname", "品名"}, {"qty", "數量"}},
               .browmark = "0111"}},
    .controls = {
        {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "編號", .field = "code",
         .lookup = {.picker = "seekprobe", .table = "probe", .order = "proben", .key = "code", .mainkey = true}},
        {.kind = ControlKind::getkey, .name = "getkey1", .label = "名稱", .field = "name"},
        {.kind = ControlKind::getkey, .name = "amount", .label = "金額", .field = "amount"},
        {.kind = ControlKind::stextbox, .name = "day", .label = "日期", .field = "day"},
        {.kind = ControlKind::spin, .name = "count", .label = "件數", .field = "count", .width = 4},
        {.kind = ControlKind::chkbox, .name = "done", .label = "結案", .field = "done"},
        {.kind = ControlKind::textget, .name = "note", .label = "備註", .field = "note",
         .place = {.column = 0, .columnSpan = 2}},
    },
};

// The boxes at one moment. Amount and day are kept as text, so a wrong number of decimals or a
// wrong date form fails the comparison too.
struct Shown {
    QString code, name, amount, day;
    int count;
    bool done;
    QString note;
    bool operator==(const Shown&) const = default;
};

// Lets GoogleTest print a mismatch as readable values. kA002 comes out as A002|乙公司|0.00||0|0|
// where the empty day and note leave nothing beside their bars.
std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << s.code.toStdString() << "|" << s.name.toStdString() << "|" << s.amount.toStdString() << "|"
              << s.day.toStdString() << "|" << s.count << "|" << s.done << "|" << s.note.toStdString();
}

// Each test gets its own open window standing on A001. The expected values rest on the rows
// inserted here, so a change to them must be carried into kA001 to kA003.
struct RecordWindowTest : test::ProbeSite {
    std::unique_ptr<RecordWindow> w;
    void SetUp() override
    {
        test::ProbeSite::SetUp();
        // A001 has every field filled and a note of two lines, A002 has zeros and an empty note,
        // A003 has an empty date and no item lines.
        exec("INSERT INTO probe (code, name, amount, day, count, done, note) VALUES "
             "('A001', '甲公司', 12.5, '2026-03-04', 7, 1, '第一行\n第二行'), "
             "('A002', '乙公司', 0, '2026-05-06', 0, 0, ''), "
             "('A003', '丙公司', 99.99, '', 12, 1, '丙')");
        exec("INSERT INTO probeitem (code, line_no, goodname, qty) VALUES ('A001', 1, '鉛筆', 3), ('A001', 2, '橡皮', 1), "
             "('A002', 1, '紙', 500)");
        w = std::make_unique<RecordWindow>(kProbe);
        w->open();
        w->show();
        w->activateWindow();
        // Key clicks and focus checks need an active window. A failed ASSERT in SetUp makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The braces fill Shown by position, so the order here must follow the order of its members.
    Shown shown() const
    {
        ControlSet* c = w->controls();
        return {c->value("fgetkey1").toString(), c->value("getkey1").toString(), c->value("amount").toString(),
                c->value("day").toString(),      c->value("count").toInt(),      c->value("done").toBool(),
                c->value("note").toString()};
    }
    static QString day(int y, int m, int d) { return core::dateText(QDate(y, m, d)); }
    // Column 1 is goodname, the second column declared in kProbe, as the model counts from zero. A
    // grid without rows gives an empty list.
    QStringList gridNames() const
    {
        QStringList out;
        GridModel* m = w->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->text(r, 1).trimmed();
        return out;
    }
    // Focus goes through the controller, so the box being left can refuse first; then keys arrive
    // one at a time, so a box can refuse single characters. QTest::keyClicks turns each character
    // into Latin-1, so Chinese text cannot go this way.
    void type(const QString& name, const QString& text)
    {
        QWidget* box = w->controls()->entryWidget(name);
        ASSERT_TRUE(focusController().moveFocusTo(box)) << name.toStdString();
        // Selecting everything makes the first key replace the old content instead of adding to
        // it.
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->selectAll();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(box))
            m->selectAll();
        QTest::keyClicks(box, text);
    }
    // For saves that must succeed. The answer is lined up before the click, because the question
    // comes up while the click is being handled; No sends the window back to idle.
    void save()
    {
        test::Boxes boxes;
        boxes.expect("存檔完畢!是否繼續", ui::IDNO);
        w->toolbar()->click(cmdmenu::Save);
    }
};

// The stored 12.5 is shown as 12.50 and 0 as 0.00. The day is blank in the first two only until
// withDay fills it in; in kA003 blank is what the box must show.
const Shown kA001{"A001", "甲公司", "12.50", "", 7, true, "第一行\n第二行"};
const Shown kA002{"A002", "乙公司", "0.00", "", 0, false, ""};
const Shown kA003{"A003", "丙公司", "99.99", "", 12, true, "丙"};

Shown withDay(Shown s, const QString& d)
{
    s.day = d;
    return s;
}

// The moves go A001, A002, A003, A002, A001. A003 follows a filled row, so a date or grid lines
// left over from A002 would be caught.
TEST_F(RecordWindowTest, EveryMoveShowsTheRowInEveryBoxAndTheItemGrid)
{
    EXPECT_EQ(shown(), withDay(kA001, day(2026, 3, 4)));
    EXPECT_EQ(gridNames(), (QStringList{"鉛筆", "橡皮"}));
    w->navigator()->next();
    EXPECT_EQ(shown(), withDay(kA002, day(2026, 5, 6)));
    EXPECT_EQ(gridNames(), (QStringList{"紙"}));
    w->navigator()->last();
    EXPECT_EQ(shown(), kA003) << "the empty date shows blank";
    EXPECT_TRUE(gridNames().isEmpty());
    w->navigator()->previous();
    EXPECT_EQ(shown(), withDay(kA002, day(2026, 5, 6)));
    w->navigator()->first();
    EXPECT_EQ(shown(), withDay(kA001, day(2026, 3, 4)));
}

TEST_F(RecordWindowTest, ARequeryShowsWhatAnotherWorkstationSaved)
{
    // Written straight to the tables while the window is open, so only a fresh read can bring the
    // new values into the boxes.
    exec("UPDATE probe SET name = '甲改', amount = 1, day = '2027-01-02', count = 3, done = 0, note = '新' "
         "WHERE code = 'A001'");
    exec("UPDATE probeitem SET goodname = '原子筆' WHERE code = 'A001' AND line_no = 1");
    w->navigator()->first();   // the header view is re-queried before the move
    EXPECT_EQ(shown(), (Shown{"A001", "甲改", "1.00", day(2027, 1, 2), 3, false, "新"}));
    EXPECT_EQ(gridNames(), (QStringList{"原子筆", "橡皮"}));
}

TEST_F(RecordWindowTest, EditAndSaveWritesEveryBoxAndAnItemCell)
{
    w->toolbar()->click(cmdmenu::Edit);
    ASSERT_EQ(w->pcondflag, COND_EDIT);
    type("getkey1", "New name");
    type("amount", "34.25");
    type("day", day(2026, 12, 31));
    // The spin and the tick box are set through their own controls and not by keys; the save must
    // pick up these values as well.
    w->controls()->control<spin>("count")->setValue(42);
    w->controls()->control<chkbox>("done")->setChecked(false);
    type("note", "line");
    w->grid()->Grid1->setFocus();   // entering the grid opens its cells in Edit
    GridModel* m = w->grid()->model();
    // Counted from zero, this is the goodname of the second line, read back below as line_no 2.
    ASSERT_TRUE(m->setData(m->index(1, 1), QStringLiteral("擦子")));
    save();
    // The whole row as one string in its stored form, with an ISO date and 0 for the unticked box.
    // Joining a NULL with || gives NULL, so a column left NULL fails too.
    EXPECT_EQ(scalar("SELECT name || '|' || amount || '|' || day || '|' || count || '|' || done || '|' || note "
                     "FROM probe WHERE code = 'A001'")
                  .toString(),
              "New name|34.25|2026-12-31|42|0|line");
    EXPECT_EQ(scalar("SELECT goodname FROM probeitem WHERE code = 'A001' AND line_no = 2").toString(), "擦子");
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_EQ(shown(), (Shown{"A001", "New name", "34.25", day(2026, 12, 31), 42, false, "line"}));
}

// All boxes but the key are changed first, so one that Undo passes over would show in the
// comparison.
TEST_F(RecordWindowTest, UndoShowsTheStoredRowAgainInEveryBox)
{
    w->toolbar()->click(cmdmenu::Edit);
    type("getkey1", "changed");
    type("amount", "5");
    type("day", day(2020, 1, 1));
    w->controls()->control<spin>("count")->setValue(1);
    w->controls()->control<chkbox>("done")->setChecked(false);
    type("note", "x");
    w->toolbar()->click(cmdmenu::Abort);
    EXPECT_EQ(shown(), withDay(kA001, day(2026, 3, 4)));
    EXPECT_EQ(scalar("SELECT name FROM probe WHERE code = 'A001'").toString(), "甲公司");
}

TEST_F(RecordWindowTest, NewStartsBlankAndSaveInsertsEveryBox)
{
    w->toolbar()->click(cmdmenu::New);
    EXPECT_EQ(shown(), (Shown{"", "", "0.00", "", 0, false, ""}));
    EXPECT_TRUE(gridNames().isEmpty());
    type("fgetkey1", "B001");
    type("getkey1", "Ding");
    type("amount", "7.5");
    type("day", day(2026, 7, 8));
    w->controls()->control<spin>("count")->setValue(9);
    w->controls()->control<chkbox>("done")->setChecked(true);
    type("note", "memo");
    save();
    // The amount is stored as 7.5 while the box shows 7.50 after the save; the two checks look at
    // the two forms.
    EXPECT_EQ(scalar("SELECT name || '|' || amount || '|' || day || '|' || count || '|' || done || '|' || note "
                     "FROM probe WHERE code = 'B001'")
                  .toString(),
              "Ding|7.5|2026-07-08|9|1|memo");
    EXPECT_EQ(shown(), (Shown{"B001", "Ding", "7.50", day(2026, 7, 8), 9, true, "memo"}));
}

TEST_F(RecordWindowTest, DeleteShowsTheNextRowInEveryBox)
{
    test::Boxes boxes;
    boxes.expect("是否確定刪除?", ui::IDYES);
    w->toolbar()->click(cmdmenu::Delete);
    EXPECT_EQ(scalar("SELECT count(*) FROM probe WHERE code = 'A001'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM probeitem WHERE code = 'A001'").toInt(), 0);
    EXPECT_EQ(shown(), withDay(kA002, day(2026, 5, 6)));
    EXPECT_EQ(gridNames(), (QStringList{"紙"}));
}

TEST_F(RecordWindowTest, AValueThatDoesNotFitItsFieldStopsTheSaveAndLosesNothing)
{
    w->toolbar()->click(cmdmenu::Edit);
    type("getkey1", "kept");
    // Digits and slashes are let in as they are typed, but there is no month 13, so the value is
    // caught only at the save.
    type("day", "2026/13/45");
    {
        // The braces end this set of boxes before save() below makes its own.
        test::Boxes boxes;
        boxes.expect("日期須輸入日期,如 ");   // the box named and what it takes
        w->toolbar()->click(cmdmenu::Save);
    }
    EXPECT_EQ(w->pcondflag, COND_EDIT) << "still editing";
    EXPECT_EQ(w->controls()->value("getkey1").toString(), "kept");
    EXPECT_TRUE(w->controls()->entryWidget("day")->hasFocus());
    EXPECT_EQ(scalar("SELECT name FROM probe WHERE code = 'A001'").toString(), "甲公司");
    // Only the date is typed again; the name from before the refused save must still reach the
    // row.
    type("day", day(2026, 1, 2));
    save();
    EXPECT_EQ(scalar("SELECT name || '|' || day FROM probe WHERE code = 'A001'").toString(), "kept|2026-01-02");
}

TEST_F(RecordWindowTest, DateAndNumberBoxesTakeOnlyWhatFitsAndSayWhatTheyTakeWhenLeft)
{
    w->toolbar()->click(cmdmenu::Edit);
    auto* dayBox = qobject_cast<QLineEdit*>(w->controls()->entryWidget("day"));
    auto* amountBox = qobject_cast<QLineEdit*>(w->controls()->entryWidget("amount"));
    ASSERT_TRUE(dayBox && amountBox);
    // As typed: letters and Chinese text never enter a date box, nor more than a date's length.
    type("day", "2026/0x1/0a2");
    // The x and the a were refused on typing, which left 2026/01/02; text put in without key
    // clicks must not change that.
    dayBox->insert(QStringLiteral("十二月"));
    EXPECT_EQ(dayBox->text(), QStringLiteral("2026/01/02"));
    type("day", "2026/01/02/2026/01/02");
    EXPECT_EQ(dayBox->text().size(), 10);
    // A number box takes a number within the field's digits: N(12,2), nine integers, two decimals.
    type("amount", "1x23.4567");
    // The x is dropped, 123.45 uses up the two decimals, and the 6 and 7 are refused.
    EXPECT_EQ(amountBox->text(), QStringLiteral("123.45"));
    type("amount", "12345678901");
    EXPECT_EQ(amountBox->text(), QStringLiteral("123456789"));

    // What still does not fit as the box is left is told with the form expected; the focus stays.
    type("day", "2026/13/45");
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("日期須輸入日期,如 ") + core::dateText(QDate::currentDate()));
        // The message comes up inside this call, which answers false because the box may not be
        // left.
        EXPECT_FALSE(focusController().moveFocusTo(w->controls()->entryWidget("getkey1")));
    }
    EXPECT_TRUE(dayBox->hasFocus());
    type("day", day(2026, 1, 2));
    EXPECT_TRUE(focusController().moveFocusTo(w->controls()->entryWidget("getkey1")));
}

TEST_F(RecordWindowTest, ToolbarAndNavigatorReadOneSetOfRecordSettings)
{
    // Addresses are compared, not contents: with two equal copies, a setting changed through one
    // would not reach the other.
    EXPECT_EQ(&w->toolbar()->settings(), &w->navigator()->settings());
    EXPECT_EQ(w->settings().ptablename, "probe_v");
    EXPECT_TRUE(w->settings().potom);
    EXPECT_EQ(w->settings().itemViews(), QStringList{"probeitem_v"});
    EXPECT_EQ(w->navigator()->pmainkey, "code");
    EXPECT_EQ(w->toolbar()->pmainfield, "code");
    EXPECT_TRUE(w->controls()->control<fgetkey>("fgetkey1")->pmainkey);
}

// Idle boxes take no input: a value set by code outside New and Edit changes no row.
TEST_F(RecordWindowTest, OutsideNewAndEditNothingIsWrittenToTheRow)
{
    w->controls()->setValue("getkey1", QStringLiteral("not written"));
    EXPECT_FALSE(w->header()->hasChanges());
    // Moving away and back shows the row afresh, so a value that had slipped into it would appear
    // here.
    w->navigator()->next();
    w->navigator()->first();
    EXPECT_EQ(shown().name, "甲公司");
}

}  // namespace
