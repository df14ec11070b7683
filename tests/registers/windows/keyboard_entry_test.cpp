// The register windows by the keyboard alone, opened through the registry in the program's
// main window: a whole input register entry of fifty lines typed and saved without the mouse,
// its deduction code typed down its column (the code, then Down, line after line); Alt+U
// undoes the output register's entry from every box, button and cell that can hold the
// focus, a cell being typed into included.

#include "../../core/set_mark.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/grids/xbrowse.h"
#include "framework/patterns/record_pattern.h"
#include "framework/typed_keys.h"
#include "platform/store/database.h"
#include "support/boxes.h"
#include "support/every_window.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tav;
using test::press;
using test::typeKeys;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void exec(const QString& sql)
{
    ASSERT_TRUE(store::connection().exec(sql)) << sql.toStdString() << store::connection().lastError().toStdString();
}

QString scalar(const QString& sql) { return store::connection().scalar(sql).toString(); }

class RegisterKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::setMark(31, S("0"));    // dates as 115.04.10
        test::setMark(306, S("0"));   // serial numbering on both sides
        test::setMark(308, S("0"));
        test::setMark(309, S("A"));
        test::setMark(113, S("1"));   // a save asks nothing more
        core::Init(2);
        exec(S("INSERT INTO ga.company (titleno, clsdate, clsdate1) VALUES ('C1', '', '')"));
        exec(S("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
        exec(S("INSERT INTO seqno (inpseqno, outpseqno) VALUES ('A00000', 'A00000')"));
        exec(S("DELETE FROM rpfmt"));
        exec(S("INSERT INTO rpfmt (line_no, recpfmt, rem) VALUES (1, '21', '進項三聯式'), (2, '22', '進項二聯式')"));
        exec(S("DELETE FROM datype"));
        exec(S("INSERT INTO datype (line_no, datatype, rem) VALUES (1, '1', '進貨及費用'), (2, '2', '固定資產')"));
        exec(S("DELETE FROM tax"));
        exec(S("INSERT INTO tax (line_no, taxno, taxname) VALUES (1, '1', '應稅'), (2, '2', '零稅率')"));
        program = std::make_unique<test::ProgramMainWindow>(QSize(1280, 800));
        program->main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&program->main()));
    }
    void TearDown() override { program.reset(); }

    framework::RecordWindow* open(const char* name, int pad)
    {
        const core::Opened o = core::windowRegistry().open(QString::fromLatin1(name), {pad, 1, {}});
        auto* w = qobject_cast<framework::RecordWindow*>(o.window);
        if (w) {
            w->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
        }
        return w;
    }
    static bool focusIn(const QWidget* w)
    {
        const QWidget* f = QApplication::focusWidget();
        return f && w && (f == w || w->isAncestorOf(f));
    }
    // Tab until the focus is in `w`; false when it never gets there.
    static bool tabTo(const QWidget* w)
    {
        for (int i = 0; i < 60 && !focusIn(w); ++i)
            press(Qt::Key_Tab);
        return focusIn(w);
    }

    test::TempSite site;
    std::unique_ptr<test::ProgramMainWindow> program;
};

}  // namespace

TEST_F(RegisterKeyboard, AnInputEntryOfFiftyLinesIsTypedWithItsDeductionCodeDownItsColumn)
{
    framework::RecordWindow* w = open("elsrecp", 4);
    ASSERT_NE(w, nullptr);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(w->pcondflag, framework::COND_NEW);
    ASSERT_TRUE(focusIn(w->controls()->entryWidget(S("fgetkey2")))) << "the serial is the save's: on to the company";
    typeKeys(S("C1"));
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), S("bringinbtn"));
    press(Qt::Key_Tab);              // over the bring-in button beside it
    press(Qt::Key_Return);           // today's entry date kept
    ASSERT_TRUE(focusIn(w->controls()->entryWidget(S("monthno"))));
    press(Qt::Key_A, Qt::ControlModifier);
    typeKeys(S("11504"));
    press(Qt::Key_Return);
    framework::xbrowse* grid = w->grid();
    ASSERT_TRUE(tabTo(grid->Grid1));

    // Line by line, every cell but the deduction: the format, the date, the track, the
    // number, the amount, the tax type (the tax follows), the seller's number.
    const int kLines = 50;
    for (int i = 0; i < kLines; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            press(Qt::Key_Down);     // a new line below the last
            press(Qt::Key_Home);
        }
        press(Qt::Key_Tab);
        typeKeys(S("21"));
        press(Qt::Key_Tab);
        typeKeys(S("115.04.10"));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);          // over the deduction, typed down its column below
        typeKeys(S("AB"));
        press(Qt::Key_Tab);
        typeKeys(QStringLiteral("123456%1").arg(i, 2, 10, QLatin1Char('0')));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        typeKeys(S("1000"));
        press(Qt::Key_Tab);
        typeKeys(S("1"));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);          // over the tax: 5% of the amount
        typeKeys(S("12345676"));
        press(Qt::Key_Return);
        ASSERT_TRUE(focusIn(grid->Grid1));
    }
    ASSERT_EQ(grid->model()->rowCount(), kLines);

    // The deduction code down its column: the first line's cell, then the code and Down.
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Right);
    for (int i = 0; i < kLines; ++i) {
        typeKeys(S("1"));
        press(i + 1 < kLines ? Qt::Key_Down : Qt::Key_Return);
    }
    ASSERT_EQ(grid->model()->rowCount(), kLines) << "Down moved within the lines";
    ASSERT_TRUE(focusIn(grid->Grid1));

    {
        test::Boxes boxes;
        press(Qt::Key_F3);
    }
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    EXPECT_EQ(scalar(S("SELECT billno || '/' || titleno || '/' || monthno || '/' || inpamt || '/' || taxamt FROM elsrecp")),
              S("A00001/C1/11504/50000/2500"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM elsritem WHERE billno = 'A00001'")), S("50"));
    EXPECT_EQ(scalar(S("SELECT count(*) FROM elsritem WHERE datatype = '1' AND recpfmt = '21' AND recphead = 'AB' AND "
                       "amount = 1000 AND tax = 50 AND taxno = '1' AND idno = '12345676' AND recpdate = '2026-04-10'")),
              S("50"));
    EXPECT_EQ(scalar(S("SELECT group_concat(DISTINCT line_no) FROM (SELECT line_no FROM elsritem ORDER BY line_no LIMIT 3)")),
              S("1,2,3"));
    EXPECT_EQ(scalar(S("SELECT min(recpno3) || '-' || max(recpno3) FROM elsritem")), S("12345600-12345649"));
}

TEST_F(RegisterKeyboard, AltUUndoesTheOutputEntryFromEveryPlaceThatHoldsTheFocus)
{
    framework::RecordWindow* w = open("trecp", 3);
    ASSERT_NE(w, nullptr);
    auto undoneFromHere = [&](const std::string& where) {
        SCOPED_TRACE(where);
        test::Boxes boxes;
        press(Qt::Key_U, Qt::AltModifier);
        EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
        EXPECT_EQ(scalar(S("SELECT count(*) FROM trecp")), S("0"));
    };
    // Every stop of Tab in the entry, each in its turn.
    press(Qt::Key_A, Qt::AltModifier);
    QList<QWidget*> stops{QApplication::focusWidget()};
    for (int i = 0; i < 40; ++i) {
        press(Qt::Key_Tab);
        if (focusIn(w->grid()->Grid1) || QApplication::focusWidget() == stops.first())
            break;
        stops << QApplication::focusWidget();
    }
    ASSERT_GE(stops.size(), 5);
    press(Qt::Key_U, Qt::AltModifier);
    for (int k = 0; k < stops.size(); ++k) {
        press(Qt::Key_A, Qt::AltModifier);
        for (int i = 0; i < k; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), stops[k]);
        undoneFromHere(stops[k]->parentWidget()->objectName().toStdString() + "." + stops[k]->objectName().toStdString());
    }
    // Every cell of a line, with a key typed into it.
    const int columns = w->grid()->model()->columnCount();
    for (int c = 1; c < columns; ++c) {
        press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(tabTo(w->grid()->Grid1));
        for (int i = 0; i < c; ++i)
            press(Qt::Key_Right);
        typeKeys(S("1"));
        undoneFromHere(w->grid()->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    }
}
