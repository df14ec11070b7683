// Controls laid out from a declared table, unbound: every class made under its object name
// as a direct child of the window, labels in place, values shown and read back, start
// values, typing held to the width, and a leave rule that keeps the focus.

#include "framework/base/stdforms.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/controls/textget.h"
#include "framework/forms/control_table.h"
#include "support/temp_site.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::framework;

namespace {

// Lays out one table with nine kinds of control on a stdforms window and checks what came of each
// row. The fixture hands the table and a fresh grid to layOutControls and keeps the returned
// ControlSet, through which the tests reach controls by name, read values and set them. Two groups
// stand apart from this table: the leave test declares a small one of its own, and the key-box
// test makes its boxes directly on a window.
const ControlTable kCriteria{
    {.kind = ControlKind::getkey, .name = "getkey1", .label = "名    稱", .width = 10},
    {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "客戶編號",
     .lookup = {.picker = "seekctm", .table = "ctm", .key = "ctmno", .exitcond = true}},
    {.kind = ControlKind::bgetkey, .name = "bgetkey1", .label = "起", .place = {.row = 1, .column = 1}},
    {.kind = ControlKind::stextbox, .name = "datefrom", .label = "日期", .start = QStringLiteral("2026/01/01")},
    {.kind = ControlKind::textget, .name = "rem", .label = "備    註", .place = {.column = 0, .columnSpan = 2}},
    {.kind = ControlKind::opkey, .name = "opkey1", .label = "排序", .items = {"編號", "名稱", "日期"}, .start = 2},
    {.kind = ControlKind::chkbox, .name = "chkbox1", .label = "含作廢", .start = true},
    {.kind = ControlKind::combo, .name = "combo1", .label = "格式", .items = {"A4", "A5"}, .start = QStringLiteral("A5")},
    {.kind = ControlKind::spin, .name = "spin1", .label = "份數", .width = 2, .start = 3},
};

// The order of the members matters: the site is set up before the window and outlives it, and the
// grid is made with w.get(), so w must come first. The window owns the grid as its layout, hence
// the plain pointer.
struct ControlTableTest : ::testing::Test {
    test::TempSite site;
    std::unique_ptr<stdforms> w = std::make_unique<stdforms>(QStringLiteral("testtable"));
    QGridLayout* grid = new QGridLayout(w.get());
    ControlSet* set = nullptr;
    void SetUp() override
    {
        w->pcondflag = COND_EDIT;
        set = layOutControls(w.get(), grid, kCriteria);
    }
};

// qobject_cast gives null both for a name that resolves to nothing and for an object of another
// class, so each check covers name and class together.
TEST_F(ControlTableTest, EveryClassIsMadeUnderItsNameAsAChildOfTheWindow)
{
    EXPECT_NE(qobject_cast<getkey*>(w->resolve("getkey1")), nullptr);
    EXPECT_NE(qobject_cast<fgetkey*>(w->resolve("fgetkey1")), nullptr);
    EXPECT_NE(qobject_cast<bgetkey*>(w->resolve("bgetkey1")), nullptr);
    EXPECT_NE(qobject_cast<stextbox*>(w->resolve("datefrom")), nullptr);
    EXPECT_NE(qobject_cast<textget*>(w->resolve("rem")), nullptr);
    EXPECT_NE(qobject_cast<opkey*>(w->resolve("opkey1")), nullptr);
    EXPECT_NE(qobject_cast<chkbox*>(w->resolve("chkbox1")), nullptr);
    EXPECT_NE(qobject_cast<combo*>(w->resolve("combo1")), nullptr);
    EXPECT_NE(qobject_cast<spin*>(w->resolve("spin1")), nullptr);
    // One control per row of the table: the separate label made for datefrom is not counted.
    EXPECT_EQ(set->controls().size(), kCriteria.size());
    // Asked in capitals, the set still finds getkey1, so case does not matter in a name. The entry
    // widget of a key box is its inner Text1, not the box itself.
    EXPECT_EQ(set->control("GETKEY1"), w->resolve("getkey1"));
    EXPECT_EQ(set->entryWidget("getkey1"), set->control<getkey>("getkey1")->Text1);
}

TEST_F(ControlTableTest, LabelsAndPlacesFollowTheTable)
{
    EXPECT_EQ(set->control<getkey>("getkey1")->Label1->text(), "名    稱");
    EXPECT_EQ(set->control<fgetkey>("fgetkey1")->Label1->text(), "客戶編號");
    EXPECT_EQ(set->control<chkbox>("chkbox1")->text(), "含作廢");
    // Options count from 1, so option(3) is the last of the three items.
    EXPECT_EQ(set->control<opkey>("opkey1")->option(3)->text(), "日期");
    // The label of a plain text box is a widget of its own, found as "label_" and the control's
    // name, whereas the key boxes above carry theirs as Label1.
    auto* dateLabel = w->findChild<slabel*>("label_datefrom");
    ASSERT_NE(dateLabel, nullptr);
    EXPECT_EQ(dateLabel->text(), "日期");
    auto* k = set->control<fgetkey>("fgetkey1");
    EXPECT_EQ(k->pshowform, "seekctm");
    EXPECT_TRUE(k->pexitcond);
    // Row -1 follows the previous control; placed controls keep their cell.
    auto rowOf = [&](QWidget* c) {
        // A control can sit in a grid cell itself or in a layout that fills the cell, so both are
        // looked at, one level deep. The answer is row, column and column span; three times -1
        // means the control is not in the grid.
        int row, column, rs, cs;
        for (int i = 0; i < grid->count(); ++i) {
            QLayoutItem* item = grid->itemAt(i);
            const bool holds = item->widget() == c || (item->layout() && item->layout()->indexOf(c) >= 0);
            if (holds) {
                grid->getItemPosition(i, &row, &column, &rs, &cs);
                return std::array<int, 3>{row, column, cs};
            }
        }
        return std::array<int, 3>{-1, -1, -1};
    };
    // bgetkey1 is placed at row 1, column 1, beside fgetkey1, so datefrom, which names no row,
    // goes on to row 2. rem gives only a column and a span of 2, and its row still follows on, to
    // 3.
    EXPECT_EQ(rowOf(set->control("getkey1")), (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(rowOf(set->control("fgetkey1")), (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(rowOf(set->control("bgetkey1")), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(rowOf(set->control("datefrom")), (std::array<int, 3>{2, 0, 1}));
    EXPECT_EQ(rowOf(set->control("rem")), (std::array<int, 3>{3, 0, 2}));
}

TEST_F(ControlTableTest, StartValuesShowAndValuesReadBack)
{
    EXPECT_EQ(set->value("datefrom").toString(), "2026/01/01");
    EXPECT_EQ(set->value("opkey1").toInt(), 2);
    EXPECT_TRUE(set->value("chkbox1").toBool());
    EXPECT_EQ(set->value("combo1").toString(), "A5");
    EXPECT_EQ(set->value("spin1").toInt(), 3);
    // A width of 2 leaves room for two digits, so the largest number is 99.
    EXPECT_EQ(set->control<spin>("spin1")->maximum(), 99);
    set->setValue("getkey1", QStringLiteral("台北    "));
    EXPECT_EQ(set->value("getkey1").toString(), "台北") << "trailing blanks are not shown";
    set->setValue("rem", QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(set->value("rem").toString(), "第一行\n第二行");
}

TEST_F(ControlTableTest, TypingIsHeldToTheWidthInPositions)
{
    w->show();
    w->activateWindow();
    // Qt gives keyboard focus only inside the active window, so the typing below would prove
    // nothing if this wait failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QLineEdit* box = set->control<getkey>("getkey1")->Text1;
    box->setFocus();
    // Sent as key events so that the text takes the path of typing, not that of setValue. The six
    // characters would need twelve positions at two each; the sixth is refused and the first five
    // stay.
    for (QChar c : QStringLiteral("台北市中山區"))
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(box->text(), "台北市中山") << "ten positions: five Chinese characters";
}

TEST(ControlTableLeave, ARefusingLeaveRuleKeepsTheFocus)
{
    test::TempSite site;
    stdforms w(QStringLiteral("testleave"));
    w.pcondflag = COND_EDIT;
    int asked = 0;
    // The rule is given the control being left and answers true to let the focus go. Here an empty
    // amount refuses, and the counter shows how often the rule was asked.
    const ControlTable table{
        {.kind = ControlKind::stextbox, .name = "amount",
         .leave = [&](QWidget* c) { ++asked; return !ControlSet::valueOf(c).toString().isEmpty(); }},
        {.kind = ControlKind::stextbox, .name = "next"},
    };
    ControlSet* set = layOutControls(&w, new QGridLayout(&w), table);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* amount = set->control("amount");
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_TRUE(amount->hasFocus());
    // The refused Tab asks the rule exactly once: putting the focus back does not ask it again.
    EXPECT_EQ(asked, 1);
    QTest::keyClicks(amount, "12");
    // With "12" in the box the same rule answers true, and Tab moves on to the next control.
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_TRUE(set->control("next")->hasFocus());
}

}  // namespace

namespace {

// One property block serves both key boxes: each exposes every key-box setting by name.
TEST(KeyBoxProperties, BothKeyBoxesExposeEveryKeyBoxSetting)
{
    test::TempSite site;
    stdforms w(QStringLiteral("testprops"));
    fgetkey labelled(&w);
    bgetkey bare(&w);
    for (QObject* box : std::initializer_list<QObject*>{&labelled, &bare}) {
        SCOPED_TRACE(box->metaObject()->className());
        for (const char* name : {"pshowform", "pshowselect", "pshoworder", "pshowkey", "pexitcond", "pshowrow",
                                 "pshowcol", "pmainkey"})
            EXPECT_GE(box->metaObject()->indexOfProperty(name), 0) << name;
        // setProperty answers true only for a property the class declares; an undeclared name
        // would become a dynamic property and give false.
        EXPECT_TRUE(box->setProperty("pshowkey", QStringLiteral("goodno")));
        EXPECT_TRUE(box->setProperty("pmainkey", true));
    }
    // Read from the members themselves, to show that setting by name reaches the same fields that
    // code uses directly.
    EXPECT_EQ(labelled.pshowkey, "goodno");
    EXPECT_TRUE(bare.pmainkey);
}

}  // namespace
