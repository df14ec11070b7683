// The invoice windows by the keyboard alone, opened through the registry in the program's
// main window: Tab goes through every box of the purchase invoice as it is laid out, the
// grid included, and on from the grid; a whole purchase invoice is typed and saved without
// the mouse; the keys of a fast typist in the track window (New by Alt+A, the period, Tab,
// the first date, Tab, the last date) each reach the box that has the focus in their turn.

#include "invoice_window_site.h"
#include "framework/bars/cmdmenu.h"
#include "framework/grids/xbrowse.h"
#include "framework/patterns/record_pattern.h"
#include "framework/typed_keys.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/every_window.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tav;
using test::exec;
using test::key;
using test::press;
using test::S;
using test::scalar;
using test::text;
using test::typeKeys;

namespace {

class KeyboardEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::startInvoiceWindows({{113, "0"}});
        exec(S("INSERT INTO ga.company (titleno, titlename) VALUES ('T1', '甲公司')"));
        exec(S("INSERT INTO st.sup (supno, supname) VALUES ('S1', '廠商一')"));
        exec(S("INSERT INTO st.goods (goodno, goodname, unit) VALUES ('G1', '螺絲', '個'), ('G2', '螺帽', '個')"));
        program = std::make_unique<test::ProgramMainWindow>(QSize(1280, 800));
        program->main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&program->main()));
    }
    void TearDown() override { program.reset(); }

    // Opens `name` as the menu does and gives it the keyboard.
    framework::RecordWindow* open(const char* name, int pad, int function)
    {
        const core::Opened o = core::windowRegistry().open(QString::fromLatin1(name), {pad, function, {}});
        auto* w = qobject_cast<framework::RecordWindow*>(o.window);
        if (w) {
            w->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
            w->toolbar()->editbtn->setFocus();   // where the keys start: anywhere but the boxes
        }
        return w;
    }
    // The object name of the control that holds the focus (a box: its labelled box's name).
    static QString focused()
    {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return S("nothing");
        if (qobject_cast<framework::ItemGridView*>(f) || qobject_cast<framework::ItemGridView*>(f->parentWidget()))
            return S("grid");
        if (qobject_cast<QRadioButton*>(f))
            return f->parentWidget()->objectName() + QLatin1Char('.') + f->objectName();
        return f->objectName() == QLatin1String("Text1") ? f->parentWidget()->objectName() : f->objectName();
    }

    test::TempSite site;
    std::unique_ptr<test::ProgramMainWindow> program;
};

}  // namespace

TEST_F(KeyboardEntry, TabGoesThroughEveryBoxOfThePurchaseInvoiceAndThroughItsGrid)
{
    framework::RecordWindow* w = open("inprecp", 2, 1);
    ASSERT_NE(w, nullptr);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(w->pcondflag, framework::COND_NEW);
    QStringList order{focused()};
    for (int i = 0; i < 40 && (order.size() < 2 || order.last() != order.first()); ++i) {
        press(Qt::Key_Tab);
        if (focused() != order.last())
            order << focused();
    }
    EXPECT_EQ(order, (QStringList{S("Fgetkey1"), S("Fgetkey3"), S("Getkey2"), S("Fgetkey2"), S("Getkey1"),
                                  S("Opkey2.Option1"), S("Opkey1.Option1"), S("Getkey5"), S("Getkey6"), S("Getkey7"),
                                  S("Getkey8"), S("Getkey9"), S("Scmdbtn1"), S("grid"), S("Fgetkey1")}))
        << "the calendar button is the mouse's; the grid is left for the first box again";

    // Shift+Tab walks the same way back: from the number box to the grid.
    press(Qt::Key_Backtab);
    EXPECT_EQ(focused(), S("grid"));
    press(Qt::Key_Z, Qt::NoModifier);   // nothing but the grid had the keys
    {
        test::Boxes boxes;
        press(Qt::Key_U, Qt::AltModifier);
    }
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
}

// A whole purchase invoice without the mouse: the header box by box (Enter moves on), the
// option groups by their arrows, the lines in the grid (Tab cell to cell, Down for a new
// line, Home to its first cell), F3 to save.
TEST_F(KeyboardEntry, AWholePurchaseInvoiceIsTypedAndSavedByTheKeyboardAlone)
{
    framework::RecordWindow* w = open("inprecp", 2, 1);
    ASSERT_NE(w, nullptr);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(focused(), S("Fgetkey1"));
    typeKeys(S("AB12345678"));
    press(Qt::Key_Return);
    typeKeys(S("S1"));               // the supplier: its name comes with it
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), S("Getkey2"));
    EXPECT_EQ(w->controls()->value(S("Getkey2")).toString().trimmed(), S("廠商一"));
    press(Qt::Key_Return);
    typeKeys(S("T1"));               // the company
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), S("Getkey1"));
    press(Qt::Key_Return);           // today's date kept
    ASSERT_EQ(focused(), S("Opkey2.Option1"));
    press(Qt::Key_Down);             // (2)二聯式
    press(Qt::Key_Up);               // back to (1)三聯式
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), S("Opkey1.Option1"));   // 應稅
    for (int i = 0; i < 4; ++i)      // over the amount, the tax, the total: the lines give them
        press(Qt::Key_Return);
    ASSERT_EQ(focused(), S("Getkey8"));
    typeKeys(S("11501"));
    press(Qt::Key_Return);
    typeKeys(S("11502"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), S("Scmdbtn1"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), S("grid"));

    const struct {
        const char* code;
        const char* qty;
        const char* price;
    } lines[] = {{"G1", "3", "10"}, {"G2", "2", "25"}, {"G1", "1", "100"}};
    for (size_t i = 0; i < std::size(lines); ++i) {
        if (i > 0) {
            press(Qt::Key_Down);     // a new line below the last
            press(Qt::Key_Home);
        }
        press(Qt::Key_Tab);          // over the line number
        typeKeys(S(lines[i].code));
        press(Qt::Key_Tab);          // the name comes with the code
        press(Qt::Key_Tab);
        typeKeys(S(lines[i].qty));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);          // over the unit
        typeKeys(S(lines[i].price));
        press(Qt::Key_Return);
    }
    {
        test::Boxes boxes;
        boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
        press(Qt::Key_F3);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    EXPECT_EQ(scalar(S("SELECT supno || '/' || supname || '/' || titleno || '/' || brecpmoth || '-' || erecpmoth || '/' || "
                       "recptype || taxmark || '/' || amount || '/' || tax || '/' || tamount FROM inprecp WHERE recpno = 'AB12345678'")),
              S("S1/廠商一/T1/11501-11502/11/180/9/189"));
    EXPECT_EQ(scalar(S("SELECT group_concat(line_no || ':' || goodno || ':' || goodname || ':' || tradeqty || 'x' || saleprice || "
                       "'=' || amount, ',') FROM (SELECT * FROM inpritem WHERE recpno = 'AB12345678' ORDER BY line_no)")),
              S("1:G1:螺絲:3x10=30,2:G2:螺帽:2x25=50,3:G1:螺絲:1x100=100"));
}

TEST_F(KeyboardEntry, KeysTypedAheadInTheTrackWindowReachEachBoxInTheirTurn)
{
    test::setMark(31, S("0"));   // dates as 115.01.01
    core::Init(2);
    framework::RecordWindow* w = open("recphead", 6, 8);
    ASSERT_NE(w, nullptr);
    test::typeAhead({key(Qt::Key_A, Qt::AltModifier), text(S("11502")), key(Qt::Key_Tab), text(S("115.01.01")),
                     key(Qt::Key_Tab), text(S("115.02.28"))});
    ASSERT_EQ(w->pcondflag, framework::COND_NEW);
    EXPECT_EQ(w->controls()->value(S("fgetkey1")).toString().trimmed(), S("11502"));
    EXPECT_EQ(w->controls()->value(S("rpbdate")).toString().trimmed(), S("115.01.01"));
    EXPECT_EQ(w->controls()->value(S("rpedate")).toString().trimmed(), S("115.02.28"));
    auto* last = qobject_cast<QLineEdit*>(w->controls()->entryWidget(S("rpedate")));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_TRUE(last->selectedText().isEmpty()) << "what was typed is not selected for the next key to replace";
    test::Boxes boxes;
    press(Qt::Key_U, Qt::AltModifier);
}

TEST_F(KeyboardEntry, KeysTypedAheadInAGridReachEachCellInTheirTurn)
{
    framework::RecordWindow* w = open("inprecp", 2, 1);
    ASSERT_NE(w, nullptr);
    press(Qt::Key_A, Qt::AltModifier);
    framework::xbrowse* grid = w->grid();
    grid->Grid1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // A line as a fast typist types it: each cell's rule (the name, the amount) runs while
    // the next cell is typed into.
    test::typeAhead({key(Qt::Key_Tab), text(S("G1")), key(Qt::Key_Tab), key(Qt::Key_Tab), text(S("3")), key(Qt::Key_Tab),
                     key(Qt::Key_Tab), text(S("10")), key(Qt::Key_Down), key(Qt::Key_Home), key(Qt::Key_Tab), text(S("G2")),
                     key(Qt::Key_Tab), key(Qt::Key_Tab), text(S("2")), key(Qt::Key_Tab), key(Qt::Key_Tab), text(S("25")),
                     key(Qt::Key_Return)});
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->text(0, 1).trimmed() + QLatin1Char('/') + grid->model()->text(0, 2).trimmed(), S("G1/螺絲"));
    EXPECT_EQ(grid->model()->value(0, 3).toDouble(), 3);
    EXPECT_EQ(grid->model()->value(0, 5).toDouble(), 10);
    EXPECT_EQ(grid->model()->value(0, 6).toDouble(), 30);
    EXPECT_EQ(grid->model()->text(1, 1).trimmed() + QLatin1Char('/') + grid->model()->text(1, 2).trimmed(), S("G2/螺帽"));
    EXPECT_EQ(grid->model()->value(1, 3).toDouble(), 2);
    EXPECT_EQ(grid->model()->value(1, 5).toDouble(), 25);
    EXPECT_EQ(grid->model()->value(1, 6).toDouble(), 50);
    EXPECT_EQ(w->header()->value(S("amount")).toDouble(), 80);
    test::Boxes boxes;
    press(Qt::Key_U, Qt::AltModifier);
}
