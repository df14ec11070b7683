// The key pickers and the stock-document pull pickers, opened by name from a calling window
// on a filled database: the rows listed from the value on, the columns that choose on a
// double-click or Enter and those that do not, OK, cancel, the padding of the answer, the
// names looked up in the caller's tables and the amounts of the documents.

#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/base/pick_call.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/pick_window.h"
#include "framework/register_windows.h"
#include "lookup/windows/pull_pickers.h"
#include "lookup/windows/register_windows.h"
#include "support/boxes.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace tav;
using namespace tav::framework;

namespace {

// Keys in stored order, not in key order; one holds a quote.
const QStringList kKeys = {QStringLiteral("S0002"), QStringLiteral("S000123"), QStringLiteral("A0001"),
                           QStringLiteral("O'1"), QStringLiteral("S0001")};

// One row of kPickers: what fill() needs to fill the picker's table, and what the tests expect of
// its window. minMax says whether the window has a maximize button; a column count above 2 marks
// the pickers whose further columns are tested for doing nothing.
struct Picker {
    const char* name;
    const char* caption;
    const char* table;     // filled with kKeys in `key`, a name in `second`
    const char* key;
    const char* second;
    int width;             // the answer's width
    int columns;
    bool minMax;
};

// seekuser stands apart with a key twenty wide and a maximize button; the others answer ten
// characters. The four with six columns are the ones that get the extra double-clicks.
const Picker kPickers[] = {
    {"seeksales", "業務選擇視窗", "st.sales", "salesno", "salesname", 10, 2, false},
    {"seekuser", "密碼設定選擇視窗", "usermark", "logno", "logname", 20, 2, true},
    {"seekinp", "廠商進貨單查詢視窗", "st.inp", "tradeno", "supno", 10, 6, false},
    {"seekibp", "廠商退貨單查詢視窗", "st.inpback", "tradeno", "supno", 10, 6, false},
    {"seekoutp", "客戶銷貨單查詢視窗", "st.outp", "tradeno", "ctmno", 10, 6, false},
    {"seekoutpback", "客戶銷退單查詢視窗", "st.outback", "tradeno", "ctmno", 10, 6, false},
};

// Leaves the tables unfilled in SetUp(): a test calls fill() for the picker at hand or inserts its
// own rows, and then opens windows through pick(). This lets the amounts test count on exactly
// three rows.
class PickersTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        lookup::windows::registerWindows(core::windowRegistry());
        framework::registerWindows(core::windowRegistry());   // seekphra
    }
    // Stores the five keys in the order of kKeys, so a list in key order must have been sorted.
    // The second column gets P0 to P4. The tests call it once per picker, ahead of their openings,
    // since a second call would store the same keys again.
    void fill(const Picker& p)
    {
        for (int i = 0; i < kKeys.size(); ++i)
            exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(QLatin1String(p.table), QLatin1String(p.key), QLatin1String(p.second)),
                 {kKeys[i], QStringLiteral("P%1").arg(i)});
    }
    // Opens `name` from the caller with `value` and runs `drive` on the open window; the
    // window is cancelled afterwards when `drive` left it open.
    PickAnswer pick(const QString& name, const QString& value, const std::function<void(PickWindow&)>& drive)
    {
        bool seen = false;
        bool stayedOpen = false;
        // callPicker() blocks while the window is open, so the work on it is queued first; the
        // zero timer fires in the event loop that the modal window runs.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<PickWindow*>(QApplication::activeModalWidget());
            // A failed ASSERT returns only from this lambda. seen then stays false, so the check
            // after callPicker() reports it as well.
            ASSERT_TRUE(w);
            seen = true;
            w->activateWindow();
            // A widget gets the keyboard focus only in an active window, and enter() relies on
            // that focus.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            drive(*w);
            // Noted before the cancel click, which would hide whether drive had closed the window
            // itself.
            stayedOpen = w->isVisible();
            // Without this click a window left open would keep callPicker() from returning.
            if (stayedOpen)
                QTest::mouseClick(w->Showgrid1->Command2, Qt::LeftButton);
        });
        PickAnswer a = callPicker(&caller, name, value, 5, 20, false);
        EXPECT_TRUE(seen);
        EXPECT_TRUE(a.opened);
        // A cancel made by drive and the one made here both answer NOSHOW; this flag is what tells
        // them apart for the test.
        lastStayedOpen = stayedOpen;
        return a;
    }
    // Reads the model and not the painted grid, so rows scrolled out of sight are included.
    static QStringList keys(PickWindow& w)
    {
        QStringList out;
        for (int r = 0; r < w.Showgrid1->model()->rowCount(); ++r)
            out << w.Showgrid1->model()->text(r, 0);
        return out;
    }
    // The point is in the coordinates of the viewport, so the mouse events must be sent there and
    // not to the grid. It does not scroll, so the cell has to be in view already.
    static QPoint cell(PickWindow& w, int row, int column)
    {
        QTableView* g = w.Showgrid1->Grid1;
        return g->visualRect(g->model()->index(row, column)).center();
    }
    // The single click comes first and makes the cell current, as the start of a user's
    // double-click does.
    static void doubleClick(PickWindow& w, int row, int column)
    {
        QTableView* g = w.Showgrid1->Grid1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell(w, row, column));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell(w, row, column));
    }
    // Return acts on the current cell, so the index is set before the key is sent; the key goes to
    // the grid itself, which holds the focus.
    static void enter(PickWindow& w, int row, int column)
    {
        QTableView* g = w.Showgrid1->Grid1;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, column));
        QTest::keyClick(g, Qt::Key_Return);
    }
    stdforms caller{QStringLiteral("caller")};
    // Belongs to the latest pick() only and is overwritten by the next one.
    bool lastStayedOpen = false;
};

// Traces the start by character order: S00012 lies above S0001 and below S000123, which continues
// it, so the list begins at S000123 and ends with S0002. The same five values are tried on each
// picker after a single fill().
TEST_F(PickersTest, EachListsTheKeysFromTheValueOnInKeyOrder)
{
    struct Start {
        QString value;
        QStringList keys;
    } starts[] = {
        {QString(), {"A0001", "O'1", "S0001", "S000123", "S0002"}},   // an empty box lists every row
        {QStringLiteral("S0001"), {"S0001", "S000123", "S0002"}},      // numbers that continue it too
        {QStringLiteral("O'"), {"O'1", "S0001", "S000123", "S0002"}},  // a quote finds what it says
        {QStringLiteral("S00012"), {"S000123", "S0002"}},               // between two keys: the higher
        {QStringLiteral("ZZ"), {}},                                     // above every key: the empty list
    };
    for (const Picker& p : kPickers) {
        SCOPED_TRACE(p.name);
        fill(p);
        for (const Start& s : starts) {
            SCOPED_TRACE(s.value.toStdString());
            const PickAnswer a = pick(QLatin1String(p.name), s.value, [&](PickWindow& w) {
                EXPECT_EQ(w.windowTitle(), QString::fromUtf8(p.caption));
                EXPECT_EQ(w.name(), QStringLiteral("stdforms"));
                EXPECT_EQ(w.Showgrid1->model()->columnCount(), p.columns);
                // The flag is masked out and turned into a bool to compare with minMax; of the six
                // pickers only seekuser expects it.
                EXPECT_EQ(bool(w.windowFlags() & Qt::WindowMaximizeButtonHint), p.minMax);
                EXPECT_EQ(keys(w), s.keys);
                QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);   // OK: the first row
            });
            // OK on an empty list answers a blank key, not "NOSHOW".
            EXPECT_EQ(a.value.toString(), (s.keys.isEmpty() ? QString() : s.keys.first()).leftJustified(p.width));
        }
    }
}

// Opens with an empty value, so all five keys are listed and row 1 is O'1, whose quote must come
// back unchanged. An action that chooses nothing leaves the window to pick(), whose cancel gives
// NOSHOW, the same answer as the cancel case.
TEST_F(PickersTest, TheChoosingColumnsAnswerThePaddedKeyAndTheOthersDoNothing)
{
    struct Act {
        const char* what;
        std::function<void(PickWindow&)> act;
        bool chooses;   // the second row (A0001, O'1: "O'1") is answered
    } acts[] = {
        {"double-click in column 1", [](PickWindow& w) { doubleClick(w, 1, 0); }, true},
        {"double-click in column 2", [](PickWindow& w) { doubleClick(w, 1, 1); }, true},
        {"Enter in column 1", [](PickWindow& w) { enter(w, 1, 0); }, true},
        {"Enter in column 2", [](PickWindow& w) { enter(w, 1, 1); }, false},
        {"OK on the second row",
         [](PickWindow& w) {
             // The cell lies in column 2, where Enter does nothing, yet OK must still answer the
             // key of that row.
             w.Showgrid1->Grid1->setCurrentIndex(w.Showgrid1->model()->index(1, 1));
             QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
         },
         true},
        {"cancel", [](PickWindow& w) { QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton); }, false},
    };
    for (const Picker& p : kPickers) {
        SCOPED_TRACE(p.name);
        fill(p);
        for (const Act& k : acts) {
            SCOPED_TRACE(k.what);
            const PickAnswer a = pick(QLatin1String(p.name), QString(), k.act);
            EXPECT_EQ(a.value.toString(), k.chooses ? QStringLiteral("O'1").leftJustified(p.width) : QStringLiteral("NOSHOW"));
        }
        if (p.columns > 2) {   // the pull pickers: a double-click on columns 3 to 6 does nothing
            // Columns count from 0 here, so 2 to 5 are the third to the sixth; the message adds 1
            // to name them as the screen does.
            for (int column = 2; column < p.columns; ++column) {
                pick(QLatin1String(p.name), QString(), [&](PickWindow& w) { doubleClick(w, 1, column); });
                // The answer would be NOSHOW even if the double-click had cancelled the window, so
                // the test asks whether it was still open.
                EXPECT_TRUE(lastStayedOpen) << "column " << column + 1;
            }
        }
    }
}

// Three documents per table cover a known party, an unknown one and amounts around a half. With
// the mask 999,999.99 the amount 1234.5 shows as 1,234.50 behind two blanks, except in seekoutp,
// which shows whole units whatever the mask: 1234.5 becomes 1235, 12.5 becomes 13 and 12.4 becomes
// 12.
TEST_F(PickersTest, ThePullPickersShowTheLookedUpPartyTheAmountAndTheInvoiceNumber)
{
    exec(QStringLiteral("INSERT INTO st.sup (supno, supname) VALUES ('S1', '甲廠商')"));
    exec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname) VALUES ('C1', '乙客戶')"));
    // Set before a window opens, and with two decimals, so that the whole units of seekoutp stand
    // out from the other three.
    core::globals().setText(QStringLiteral("camopic"), QStringLiteral("999,999.99"));
    struct Case {
        const char* name;
        const char* table;
        const char* party;
        QString known;      // the party's name
        QString big;        // column 5 of 1234.5
        QString half;       // column 5 of 12.5
        QString below;      // column 5 of 12.4
    } cases[] = {
        {"seekinp", "st.inp", "S1", QStringLiteral("甲廠商"), QStringLiteral("  1,234.50"), QStringLiteral("     12.50"),
         QStringLiteral("     12.40")},
        {"seekibp", "st.inpback", "S1", QStringLiteral("甲廠商"), QStringLiteral("  1,234.50"), QStringLiteral("     12.50"),
         QStringLiteral("     12.40")},
        {"seekoutp", "st.outp", "C1", QStringLiteral("乙客戶"), QStringLiteral("      1235"), QStringLiteral("        13"),
         QStringLiteral("        12")},
        {"seekoutpback", "st.outback", "C1", QStringLiteral("乙客戶"), QStringLiteral("  1,234.50"), QStringLiteral("     12.50"),
         QStringLiteral("     12.40")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both st.inp and st.inpback contain inp and name a supplier; st.outp and st.outback do
        // not and name a customer.
        const QString party = QLatin1String(k.table).contains(QLatin1String("inp")) ? QStringLiteral("supno") : QStringLiteral("ctmno");
        // D1 and D3 take the known party from the two bound values, D2 the code X9, which has no
        // row in the party's table.
        exec(QStringLiteral("INSERT INTO %1 (tradeno, tradedate, %2, tamount, recpno) VALUES "
                            "('D1', '2024-03-05', ?, 1234.5, 'AB12345678'), ('D2', '2024-03-06', 'X9', 12.5, ''), "
                            "('D3', '2024-03-07', ?, 12.4, '')")
                 .arg(QLatin1String(k.table), party),
             {QLatin1String(k.party), QLatin1String(k.party)});
        pick(QLatin1String(k.name), QString(), [&](PickWindow& w) {
            GridModel* m = w.Showgrid1->model();
            // Must be an ASSERT: with fewer rows the lambda ends here instead of reading rows that
            // are not there.
            ASSERT_EQ(m->rowCount(), 3);
            EXPECT_EQ(m->text(0, 2), QLatin1String(k.party));
            EXPECT_EQ(m->text(0, 3), k.known);
            EXPECT_EQ(m->text(1, 3), QString());   // a party missing from its table: a blank name
            EXPECT_EQ(m->text(2, 3), k.known);
            EXPECT_EQ(m->text(0, 4), k.big);
            EXPECT_EQ(m->text(1, 4), k.half);
            EXPECT_EQ(m->text(2, 4), k.below);
            EXPECT_EQ(m->text(0, 5), QStringLiteral("AB12345678"));   // already carried into an invoice: listed
            EXPECT_EQ(m->value(1, 1).toDate(), QDate(2024, 3, 6));
        });
    }
}

// The halves show the rule: 12.5 gives 13 and -2.5 gives -3, where rounding half to even would
// give 12 and -2. The result is set to the right in ten characters, so 13 has eight blanks in
// front.
TEST_F(PickersTest, TheWholeAmountIsRoundedHalfAwayFromZeroInTenPositions)
{
    struct Case {
        double amount;
        QString text;
    } cases[] = {{12.5, QStringLiteral("        13")}, {12.4, QStringLiteral("        12")}, {0.0, QStringLiteral("         0")},
                 {-2.5, QStringLiteral("        -3")}, {1.005, QStringLiteral("         1")}};
    for (const Case& k : cases)
        EXPECT_EQ(lookup::windows::wholeAmount(k.amount), k.text) << k.amount;
}

// Unlike the pickers above, where a value beyond the last key gives an empty list, this one must
// show both phrases for an empty box and for zz alike.
TEST_F(PickersTest, ThePhrasePickerListsEveryPhraseWhateverTheBoxHolds)
{
    exec(QStringLiteral("INSERT INTO phrase (phraseno, phrasename) VALUES ('02', '謝謝'), ('01', '您好')"));
    for (const QString& value : {QString(), QStringLiteral("zz")}) {
        const PickAnswer a = pick(QStringLiteral("seekphra"), value, [](PickWindow& w) {
            EXPECT_EQ(w.Showgrid1->model()->rowCount(), 2);
            doubleClick(w, 0, 0);
        });
        // Only that a row was chosen is checked, not which phrase or how it is padded.
        EXPECT_TRUE(a.chosen());
    }
}

}  // namespace
