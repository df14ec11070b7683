// The pick window pattern built from declarations: a search view listing keys from the
// value on, a declared cancel value, a result list over the caller's selected cursor with a
// computed column, and the answer reaching a caller through the pick call by name.

#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/base/pick_call.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/pick_window.h"
#include "platform/store/cursor.h"
#include "support/boxes.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace tav;
using namespace tav::framework;

namespace {

// Builds pick windows from PickDeclaration values alone and works them through Showgrid1, where
// Command1 is OK and Command2 is cancel. Most tests open the window directly with shown(), act on
// it and then read the answer from pkeyvalue or from the global variable named in handBack. One
// registers a factory and goes through callPicker, which blocks, so its clicks are queued
// beforehand. The clerks are stored out of key order, so the expected lists also show that the
// view sorts them.
class PickWindowTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        exec(QStringLiteral("INSERT INTO waker (wakerno, wakename) VALUES ('C01', '陳'), ('A01', '王'), ('B01', '林'), "
                            "('B02', '李')"));
    }
    // Returned by value, so a test can add a cancel value or hand-back names to its own copy.
    static PickDeclaration clerks()
    {
        PickDeclaration d;
        d.caption = QStringLiteral("經辦人查詢視窗");
        d.source = QStringLiteral("waker_sv");
        d.columns = {{QStringLiteral("wakerno"), QStringLiteral("代     號")},
                     {QStringLiteral("wakename"), QStringLiteral("名    稱")}};
        return d;
    }
    static void doubleClickFirstColumn(PickWindow& w, int row)
    {
        QTableView* grid = w.Showgrid1->Grid1;
        // visualRect gives a place within the viewport, so the mouse events go to the viewport and
        // not to the table view around it.
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // The first entry of `extra` is the value the search starts from. The caller owns the window,
    // so it can still read the answer after the window has closed itself.
    static std::unique_ptr<PickWindow> shown(PickDeclaration d, const QVariantList& extra)
    {
        auto w = std::make_unique<PickWindow>(std::move(d), extra);
        w->open();
        w->show();
        // Later clicks work out their place from the cells' rectangles, which need a window that
        // is shown and laid out.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
};

TEST_F(PickWindowTest, ASearchViewListsTheKeysFromTheValueOnAndAnswersAtFullWidth)
{
    struct Case {
        QString value;
        QStringList keys;
    } cases[] = {
        {QString(15, QLatin1Char(' ')), {"A01", "B01", "B02", "C01"}},   // a blank box lists every row
        {QStringLiteral("B"), {"B01", "B02", "C01"}},
        {QStringLiteral("B02   "), {"B02", "C01"}},                     // trailing blanks do not count
        {QStringLiteral("Z"), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value.toStdString());
        // The value is a lower bound and not a prefix: "B" lists B01 and B02 but also C01, and "Z"
        // lies beyond the last key and lists nothing.
        auto w = shown(clerks(), {k.value, 5, 20});
        EXPECT_EQ(w->windowTitle(), QStringLiteral("經辦人查詢視窗"));
        EXPECT_EQ(w->name(), QStringLiteral("stdforms"));
        GridModel* m = w->Showgrid1->model();
        QStringList keys;
        for (int r = 0; r < m->rowCount(); ++r)
            keys << m->text(r, 0);
        EXPECT_EQ(keys, k.keys);
        QTest::mouseClick(w->Showgrid1->Command1, Qt::LeftButton);
        // No row was clicked, so OK answers the first one, filled with blanks to 10 characters
        // although the grid's text is shorter. With an empty list the answer is 10 blanks.
        EXPECT_EQ(w->pkeyvalue.toString(), k.keys.isEmpty() ? QString(10, QLatin1Char(' ')) : k.keys.first().leftJustified(10));
    }
}

TEST_F(PickWindowTest, TheDeclaredCancelValueIsHandedBack)
{
    // A word and a blank key are both tried, because the value must come back exactly as declared,
    // whatever it looks like.
    for (const QVariant& cancel : {QVariant(QStringLiteral("NOSHOW")), QVariant(QString(10, QLatin1Char(' ')))}) {
        PickDeclaration d = clerks();
        d.cancelValue = cancel;
        auto w = shown(d, {QStringLiteral("A"), 0, 0});
        QTest::mouseClick(w->Showgrid1->Command2, Qt::LeftButton);
        EXPECT_FALSE(w->pshowmark);
        EXPECT_EQ(w->pkeyvalue, cancel);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(PickWindowTest, AResultListShowsTheCallersSelectedCursorWithAComputedColumn)
{
    stdforms caller(QStringLiteral("caller"));
    // The key is declared 10 characters wide, and the answer below comes back at that width: B02
    // and seven blanks.
    store::FieldDef no{QStringLiteral("wakerno"), store::FieldType::Char, 10};
    store::FieldDef name{QStringLiteral("wakename"), store::FieldType::Char, 10, 0, false, true};
    ASSERT_TRUE(caller.session().query(QStringLiteral("SELECT wakerno, wakename FROM waker WHERE wakerno LIKE 'B%' ORDER BY wakerno"),
                                       {}, QStringLiteral("result"), {no, name}));
    // The declaration below names no source; its rows come from whichever cursor the caller has
    // selected, so this must happen before the call.
    caller.session().select(QStringLiteral("result"));

    PickDeclaration d;
    d.caption = QStringLiteral("經辦人資料瀏覽視窗");
    d.rows = PickRows::CallerSelected;
    // The first column is the key that OK answers. The second has no field name: its text comes
    // from the function, which reads wakename from the row it is given, so 林 shows as <林>.
    d.columns = {{QStringLiteral("wakerno"), QStringLiteral("代號")},
                 {QString(), QStringLiteral("名稱"),
                  [](const GridRow& row) { return QStringLiteral("<%1>").arg(row(QStringLiteral("wakename")).toString()); }}};
    d.cancelValue = QString(10, QLatin1Char(' '));
    // callPicker finds the window by this name, so it must be registered before the call.
    core::windowRegistry().add(QStringLiteral("lookwaker"), core::WindowMode::Modal, PickWindow::factory(d));

    bool seen = false;
    // Queued before callPicker, which does not return until the window closes; the event loop of
    // the modal window then runs it. A failed ASSERT in here leaves only the lambda, so `seen`
    // tells the test afterwards whether the window was really reached.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<PickWindow*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        seen = true;
        GridModel* m = w->Showgrid1->model();
        EXPECT_EQ(m->rowCount(), 2);
        EXPECT_EQ(m->text(0, 1), QStringLiteral("<林>"));
        EXPECT_EQ(m->text(1, 1), QStringLiteral("<李>"));
        // The current cell is in the computed column of the second row, yet OK answers that row's
        // key.
        w->Showgrid1->Grid1->setCurrentIndex(m->index(1, 1));
        QTest::mouseClick(w->Showgrid1->Command1, Qt::LeftButton);
    });
    const PickAnswer answer = callPicker(&caller, QStringLiteral("lookwaker"), QString(), 0, 0, false);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(answer.opened);
    EXPECT_EQ(answer.value.toString(), QStringLiteral("B02       "));
    // The caller's cursor is the caller's: still open, no alias of the list left behind.
    EXPECT_TRUE(caller.session().used(QStringLiteral("result")));
    EXPECT_EQ(caller.session().aliases(), QStringList{QStringLiteral("result")});
}

TEST_F(PickWindowTest, ALookedUpNameIsBlankWhenTheCodeHasNoRow)
{
    exec(QStringLiteral("INSERT INTO company (titleno, titlename) VALUES ('T1', '甲公司')"));
    // E01 has a company on file and E02 does not. E02 comes second, so a name carried over from
    // the row before would show up as 甲公司 where a blank is expected.
    exec(QStringLiteral("INSERT INTO elsrecp (billno, titleno) VALUES ('E01', 'T1'), ('E02', 'T9')"));
    PickDeclaration d;
    d.caption = QStringLiteral("進項發票資料建立查詢視窗");
    d.source = QStringLiteral("elsrecp_sv");
    d.columns = {{QStringLiteral("billno"), QStringLiteral("序        號 ")},
                 {QStringLiteral("titleno"), QStringLiteral("公司代號")},
                 lookedUpName(QStringLiteral("公司名稱"), QStringLiteral("titleno"), QStringLiteral("company"),
                              QStringLiteral("titleno"), QStringLiteral("titlename"))};
    auto w = shown(d, {QString(), 0, 0});
    GridModel* m = w->Showgrid1->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->text(0, 2), QStringLiteral("甲公司"));
    EXPECT_EQ(m->text(1, 2), QString());
    // A double-click on the third column does nothing; on the first it chooses.
    QTableView* grid = w->Showgrid1->Grid1;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(0, 2)).center());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->pshowmark);
    // Row 1 is E02, so a row whose name was not found can still be chosen.
    doubleClickFirstColumn(*w, 1);
    EXPECT_EQ(w->pkeyvalue.toString(), QStringLiteral("E02       "));
}

TEST_F(PickWindowTest, OkCanKeepTheLastClickInTheHandBackVariable)
{
    const QString kHandBack = QStringLiteral("cTradeno");
    PickDeclaration d;
    d.caption = QStringLiteral("發票號碼資料瀏覽");
    d.source = QStringLiteral("waker_sv");
    d.columns = {{QStringLiteral("wakerno"), QStringLiteral("序    號")}, {QStringLiteral("wakename"), QStringLiteral("名稱")}};
    d.handBack = kHandBack;
    // With this set, a single click on the first column writes the key to the variable and OK
    // leaves it as it is. So the answer after OK is the bare "B01", while a double-click stores
    // the key at its full 10 characters.
    d.okKeepsLastClick = true;
    auto click = [](PickWindow& w, int row, int column) {
        QTableView* grid = w.Showgrid1->Grid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
    };
    // Rows 1 and 2 are B01 and B02 in the sorted list. A click on a name writes nothing, so OK
    // leaves the earlier value, and cancel overwrites a serial already clicked with NOSHOW.
    struct Case {
        const char* what;
        std::function<void(PickWindow&)> act;
        QString handedBack;
    } cases[] = {
        {"a click on a serial, then OK", [&](PickWindow& w) { click(w, 1, 0); QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton); },
         QStringLiteral("B01")},
        {"a click on a name, then OK: the earlier value",
         [&](PickWindow& w) { click(w, 1, 1); QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton); }, QStringLiteral("earlier")},
        {"a click, then cancel", [&](PickWindow& w) { click(w, 1, 0); QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton); },
         QStringLiteral("NOSHOW")},
        {"a double-click: the serial at its width", [&](PickWindow& w) { doubleClickFirstColumn(w, 2); }, QStringLiteral("B02       ")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The variable outlives the window, so each case starts from a known value. Without this,
        // the click on a name would find the B01 of the case before.
        core::globals().setText(kHandBack, QStringLiteral("earlier"));
        auto w = shown(d, {QString(), 0, 0});
        k.act(*w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(core::globals().text(kHandBack), k.handedBack);
    }
}

// A row chosen by its place hands back that row's further fields too, wherever the grid's
// current row stood.
TEST_F(PickWindowTest, ARowChosenHandsBackItsOwnFurtherFields)
{
    PickDeclaration d = clerks();
    d.handBack = QStringLiteral("cWakerno");
    // Each pair is the global variable first, then the field it is filled from.
    d.alsoHandBack = {{QStringLiteral("cWakename"), QStringLiteral("wakename")}};
    auto w = shown(d, {QString(), 0, 0});
    GridModel* m = w->Showgrid1->model();
    ASSERT_GE(m->rowCount(), 3);
    // The current row is put on A01 while row 2, B02, is chosen. A name taken from the current row
    // would be 王 instead of 李, and so would not match its key.
    w->Showgrid1->Grid1->setCurrentIndex(m->index(0, 0));
    const QString chosenName = m->text(2, 1).trimmed();
    w->Showgrid1->choose(2);
    EXPECT_EQ(core::globals().text(QStringLiteral("cWakename")).trimmed(), chosenName);
    EXPECT_EQ(core::globals().text(QStringLiteral("cWakerno")).trimmed(), m->text(2, 0).trimmed());
}

}  // namespace
