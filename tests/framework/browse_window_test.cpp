// The incremental-search browse pattern built from a declaration over a caller's browse
// cursor: the first sort and its mark, a change of sort, the quick search with near
// positioning, the hand-back into the caller's variable and a cancel that leaves it alone.

#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/base/pick_call.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/browse_window.h"
#include "platform/store/cursor.h"
#include "support/boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tav;
using namespace tav::framework;

namespace {

// Global that receives the chosen key. It is filled with ten blanks, the width of recpno, before a
// window opens, so a key left by an earlier run cannot pass for a result.
const QString kHandBack = QStringLiteral("cRecpno");

// Gives each test a caller form holding the three-row cursor _brs and a window registered as
// lookx. browse() opens that window modally from the caller, and the tests work it through its own
// controls.
class BrowseWindowTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        store::FieldDef no{QStringLiteral("recpno"), store::FieldType::Char, 10};
        store::FieldDef name{QStringLiteral("ctmname"), store::FieldType::Char, 20, 0, false, true};
        store::FieldDef mark{QStringLiteral("outmark"), store::FieldType::Integer};
        // The rows come in the order 2, 1, 3 by key, so the ascending list expected on opening has
        // to come from the window's sort and not from the query.
        ASSERT_TRUE(caller.session().query(
            QStringLiteral("SELECT column1 AS recpno, column2 AS ctmname, column3 AS outmark FROM (VALUES "
                           "('AB00000002', '丙公司', 0), ('AB00000001', '甲公司', 1), ('CD00000001', '乙公司', 0))"),
            {}, QStringLiteral("_brs"), {no, name, mark}));
        // The declaration names no cursor, so the window has to take the one selected in the
        // caller's session; the first test finds its alias in pfuture1.
        caller.session().select(QStringLiteral("_brs"));
        core::windowRegistry().add(QStringLiteral("lookx"), core::WindowMode::Modal, BrowseWindow::factory(declaration()));
        core::globals().setText(kHandBack, QString(10, QLatin1Char(' ')));
    }
    static BrowseDeclaration declaration()
    {
        BrowseDeclaration d;
        d.caption = QStringLiteral("銷貨發票資料瀏覽");
        d.handBack = kHandBack;
        // The third column has no field behind it. Its text is computed from outmark: 1 gives 是
        // and anything else 否, so only AB00000001 shows 是.
        d.columns = {{QStringLiteral("recpno"), QStringLiteral("發票號碼")},
                     {QStringLiteral("ctmname"), QStringLiteral("發票抬頭")},
                     {QString(), QStringLiteral("作廢"), [](const GridRow& row) {
                          return row(QStringLiteral("outmark")).toInt() == 1 ? QStringLiteral("是") : QStringLiteral("否");
                      }}};
        // Each sort pairs the caption offered in Combo1 with the index of a column, and that index
        // is what markedColumn() reports while the sort is chosen.
        d.sorts = {{QStringLiteral("發票號碼"), 0}, {QStringLiteral("發票抬頭"), 1}};
        return d;
    }
    // Opens the browse window from the caller and runs `drive` on it while it is open.
    void browse(const std::function<void(BrowseWindow&)>& drive)
    {
        bool seen = false;
        // openFrom does not return while the modal window is open, so the driver is queued first
        // and runs from the window's own event loop. Capturing by reference holds because browse()
        // is still waiting then.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<BrowseWindow*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda. seen then stays false, and the check after
            // openFrom reports that the drive never ran.
            ASSERT_TRUE(w);
            seen = true;
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            drive(*w);
            // A drive that has not closed the window itself ends in a cancel; otherwise openFrom
            // would keep waiting.
            if (w->isVisible())
                QTest::mouseClick(w->Showgrid1->Command2, Qt::LeftButton);
        });
        EXPECT_TRUE(openFrom(&caller, QStringLiteral("lookx")).ok);
        EXPECT_TRUE(seen);
    }
    static QStringList column(BrowseWindow& w, int c)
    {
        QStringList out;
        for (int r = 0; r < w.Showgrid1->model()->rowCount(); ++r)
            out << w.Showgrid1->model()->text(r, c);
        return out;
    }
    static void search(BrowseWindow& w, const QString& text)
    {
        // The search hangs on Text1 losing the focus, not on its text changing, so the focus is
        // put in before it is moved to the grid. This works only in an active window, which
        // browse() waits for.
        w.GETKEY1->Text1->setFocus();
        w.GETKEY1->Text1->setText(text);
        w.Showgrid1->Grid1->setFocus();   // the focus leaves the box: the quick search
    }
    static int currentRow(BrowseWindow& w)
    {
        const QModelIndex i = w.Showgrid1->Grid1->currentIndex();
        // -1 stands for no current row, as after a search for a text above every key.
        return i.isValid() ? i.row() : -1;
    }
    stdforms caller{QStringLiteral("outrecp")};
};

TEST_F(BrowseWindowTest, OpensSortedOnTheKeyWithOnlyTheKeyColumnMarked)
{
    browse([](BrowseWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("銷貨發票資料瀏覽"));
        EXPECT_EQ(w.pcondflag, COND_EDIT);
        EXPECT_EQ(w.pfuture1.toString(), QStringLiteral("_brs"));
        EXPECT_EQ(column(w, 0), (QStringList{"AB00000001", "AB00000002", "CD00000001"}));
        EXPECT_EQ(column(w, 2), (QStringList{"是", "否", "否"}));
        EXPECT_EQ(w.markedColumn(), 0);
        // The sort made on opening does not count as a change; choosing another one in the next
        // test does.
        EXPECT_FALSE(w.sortChanged());
        EXPECT_EQ(currentRow(w), 0);
    });
}

TEST_F(BrowseWindowTest, AChangeOfSortReordersAndMovesTheMark)
{
    browse([](BrowseWindow& w) {
        w.Combo1->setCurrentText(QStringLiteral("發票抬頭"));
        EXPECT_EQ(w.markedColumn(), 1);
        EXPECT_TRUE(w.sortChanged());
        // Unicode order would put 丙 (U+4E19) before 乙 (U+4E59), so this list also tells the two
        // orders apart.
        EXPECT_EQ(column(w, 1), (QStringList{"乙公司", "丙公司", "甲公司"}));   // BIG5 order
        EXPECT_EQ(currentRow(w), 0);
        EXPECT_EQ(w.Showgrid1->Grid1->currentIndex().column(), 1);
        // A text that is no choice marks nothing and keeps the last order.
        w.Combo1->setEditText(QStringLiteral("其他"));
        EXPECT_EQ(w.markedColumn(), -1);
        EXPECT_EQ(column(w, 1), (QStringList{"乙公司", "丙公司", "甲公司"}));
        // The quick search still goes by the order in force, the names.
        search(w, QStringLiteral("丙"));
        // Among the names, the first one not below 丙 is 丙公司 in row 1. Compared with the invoice
        // numbers, 丙 would lie past CD00000001 and leave no current row.
        EXPECT_EQ(currentRow(w), 1);
    });
}

TEST_F(BrowseWindowTest, TheQuickSearchFindsTheFirstKeyNotBelowTheText)
{
    struct Case {
        QString text;
        int row;        // -1: past the last key
        QString handedBack;
    } cases[] = {
        {QStringLiteral("AB00000002"), 1, QStringLiteral("AB00000002")},
        {QStringLiteral("  CD "), 2, QStringLiteral("CD00000001")},
        {QStringLiteral("B"), 2, QStringLiteral("CD00000001")},   // between two keys: the higher
        {QStringLiteral("ZZ"), -1, QString(10, QLatin1Char(' '))},   // above every key: blank
        {QString(), 0, QStringLiteral("AB00000001")},               // empty: the first row
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        // Each case starts from blanks, or the key handed back by the case before could hide a
        // failed hand-back.
        core::globals().setText(kHandBack, QString(10, QLatin1Char(' ')));
        browse([&](BrowseWindow& w) {
            // For "  CD " the outer blanks must not count: CD leads to CD00000001 in row 2,
            // whereas a leading blank would sort below every key and stop at row 0.
            search(w, k.text);
            EXPECT_EQ(currentRow(w), k.row);
            QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(core::globals().text(kHandBack), k.handedBack);
    }
}

TEST_F(BrowseWindowTest, CancelLeavesTheHandBackAndPkeyvalueAlone)
{
    browse([](BrowseWindow& w) {
        // The search first moves to a real key, so the cancel has something it could wrongly hand
        // back.
        search(w, QStringLiteral("CD"));
        QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton);
        EXPECT_EQ(w.pkeyvalue.toString(), QString());
    });
    EXPECT_EQ(core::globals().text(kHandBack), QString(10, QLatin1Char(' ')));
    EXPECT_TRUE(caller.session().used(QStringLiteral("_brs")));   // the caller closes its cursor
}

}  // namespace
