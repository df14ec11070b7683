// The code-table toolbar over the phrase table in a real window with its item grid.

#include "core/param_catalogue.h"
#include "framework/bars/cmdmenu2.h"
#include "framework/base/stdforms.h"
#include "framework/grids/xbrowse.h"
#include "framework/window_test.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "support/boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// A small code-table window. The toolbar and the grid are not given each other; they meet through
// the window and the view phrase_v that both of them name.
class PhraseWindow : public stdforms {
public:
    PhraseWindow() : stdforms(QStringLiteral("phrase"))
    {
        auto* lay = new QVBoxLayout(this);
        toolbar = new cmdmenu2(this);
        toolbar->ptablename = QStringLiteral("phrase_v");
        // The field that decides whether a row lives: one whose phrasename is blank at save is
        // dropped if new and deleted if stored, even when its code is filled in.
        toolbar->pdelkey = QStringLiteral("phrasename");
        grid = new xbrowse(this);
        grid->pbrowselect = QStringLiteral("phrase_v");
        grid->setColumns({{QStringLiteral("phraseno"), QStringLiteral("代號")},
                          {QStringLiteral("phrasename"), QStringLiteral("片  語  內  容")}});
        lay->addWidget(toolbar);
        lay->addWidget(grid);
        // Ties the grid to the window's refresh, so that it reads its cursor again when the window
        // announces one.
        connect(this, &stdforms::refreshed, grid, &xbrowse::refreshControl);
        resize(500, 400);
    }
    // Both controls are children of the window, and Qt deletes them with it.
    cmdmenu2* toolbar;
    xbrowse* grid;
};

class Cmdmenu2Test : public test::WindowTest<PhraseWindow> {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        // The table is emptied first, so the whole-table lists compared in the tests hold just
        // these two phrases and what a test adds.
        exec(QStringLiteral("DELETE FROM phrase"));
        exec(QStringLiteral("INSERT INTO phrase (phraseno, phrasename) VALUES ('01', '貨到付款'), ('02', '月結三十天')"));
        make();
        // The cursor belongs to the window's session, so it can be opened only after make(). Table
        // buffering keeps edits in the cursor until a save, which is why shown() and stored() may
        // differ in between.
        ASSERT_TRUE(w->session().openView(QStringLiteral("phrase_v"), QString(), store::Buffering::Table));
        openShown();
        w->grid->refreshControl();
    }
    // Reads the table by a query of its own, past the window's buffered cursor, and so tells what
    // was really saved. _rid settles the order of rows that share a code.
    static QStringList stored()
    {
        QStringList out;
        QSqlQuery q(store::connection().db());
        q.exec(QStringLiteral("SELECT phraseno, phrasename FROM phrase ORDER BY phraseno, _rid"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        return out;
    }
    QStringList shown()
    {
        QStringList out;
        const GridModel* m = w->grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->text(r, 0) + QLatin1Char('/') + m->text(r, 1);
        return out;
    }
    // Types into a cell of the grid and leaves it.
    void typeCell(int row, int column, const QString& text)
    {
        QTableView* v = w->grid->Grid1;
        const QModelIndex i = v->model()->index(row, column);
        // The click makes the cell current and the double click opens its editor, which is then
        // found as the widget with the focus. The window has to be active for that.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        editor->del();
        editor->insert(text);   // Chinese comes through the input method, not as key codes
        // Return commits the editor's text to the cell, and the events it queues are run before
        // the test goes on.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void clickButton(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

TEST_F(Cmdmenu2Test, ABlankRowLeftByTheGridIsDroppedOnSave)
{
    clickButton(w->toolbar->editbtn);
    EXPECT_EQ(w->pcondflag, COND_EDIT);
    EXPECT_TRUE(w->toolbar->savebtn->isEnabled());
    EXPECT_FALSE(w->toolbar->closebtn->isEnabled());
    // The text is the one the row already had, so the blank third row is all that the save has to
    // deal with.
    typeCell(1, 1, QStringLiteral("月結三十天"));
    QTest::keyClick(w->grid->Grid1, Qt::Key_Down);   // a new blank row below the last
    EXPECT_EQ(w->grid->model()->rowCount(), 3);
    // The expected message is registered before the click, because the save shows it while the
    // click is still being handled.
    test::Boxes boxes;
    boxes.expect(QStringLiteral("存檔完畢"));
    clickButton(w->toolbar->savebtn);
    EXPECT_EQ(w->toolbar->lcLog_Savetype, QStringLiteral("COMMIT"));
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("01/貨到付款"), QStringLiteral("02/月結三十天")}));
    EXPECT_EQ(w->grid->model()->rowCount(), 2);
}

TEST_F(Cmdmenu2Test, AClearedTextDeletesItsRowAndNewRowsAreInserted)
{
    clickButton(w->toolbar->editbtn);
    typeCell(0, 1, QString());
    QTest::keyClick(w->grid->Grid1, Qt::Key_Down);
    QTest::keyClick(w->grid->Grid1, Qt::Key_Down);
    typeCell(2, 0, QStringLiteral("03"));
    typeCell(2, 1, QStringLiteral("現金"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("存檔完畢"));
    w->toolbar->saveByKey();
    // 01 is gone although its code was still filled in: the empty phrasename alone deletes it. 02
    // was not touched and 03 is the appended row.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("02/月結三十天"), QStringLiteral("03/現金")}));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("02/月結三十天"), QStringLiteral("03/現金")}));
}

TEST_F(Cmdmenu2Test, TwoRowsWithOneCodeAreRefusedAndTheGridKeptAsTyped)
{
    clickButton(w->toolbar->editbtn);
    // From row 0 the first Down reaches row 1, and the second passes the last row and appends row
    // 2.
    QTest::keyClick(w->grid->Grid1, Qt::Key_Down);
    QTest::keyClick(w->grid->Grid1, Qt::Key_Down);
    typeCell(2, 0, QStringLiteral("01"));
    typeCell(2, 1, QStringLiteral("重複"));
    // Taken before the save, so the comparison after the refusal covers every cell, the duplicate
    // 01 included.
    const QStringList typed = shown();
    {
        // The inner scope ends this set of expected boxes before another is made for the corrected
        // save.
        test::Boxes boxes;
        boxes.expect(QStringLiteral("代號重複:01"));
        EXPECT_FALSE(w->toolbar->save());
    }
    // A refusal must leave the window in the edit state with saving still enabled, or the typed
    // rows could not be corrected.
    EXPECT_EQ(w->pcondflag, COND_EDIT);
    EXPECT_TRUE(w->toolbar->savebtn->isEnabled());
    EXPECT_EQ(shown(), typed);   // the blank row too
    EXPECT_EQ(w->toolbar->lcLog_Savetype, QStringLiteral("ABORT"));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("01/貨到付款"), QStringLiteral("02/月結三十天")}));
    // Corrected, it saves.
    typeCell(2, 0, QStringLiteral("04"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("存檔完畢"));
    EXPECT_TRUE(w->toolbar->save());
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(Cmdmenu2Test, UndoRestoresTheTableAsStoredWithoutAMessage)
{
    clickButton(w->toolbar->editbtn);
    typeCell(0, 1, QStringLiteral("改了"));
    w->grid->Grid1->setFocus();
    // With the changed cell, a copied and a deleted line, several kinds of change are pending at
    // once, and one undo has to discard them all.
    w->grid->copyLine();
    w->grid->deleteLine();
    QTest::keyClick(w->grid->Grid1, Qt::Key_Down);
    test::Boxes boxes;
    // The key goes to whichever widget has the focus and not to a toolbar button, so the route
    // through the key map is tested too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);   // undo through the key map
    QCoreApplication::processEvents();
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("01/貨到付款"), QStringLiteral("02/月結三十天")}));
    EXPECT_FALSE(w->session().cursor(QStringLiteral("phrase_v"))->hasChanges());
}

TEST_F(Cmdmenu2Test, SaveWithoutChangesAndTheIdleGrid)
{
    clickButton(w->toolbar->editbtn);
    test::Boxes boxes;
    // Saving with nothing pending still reports completion and returns to the idle state.
    boxes.expect(QStringLiteral("存檔完畢"));
    clickButton(w->toolbar->savebtn);
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    EXPECT_FALSE(w->toolbar->savebtn->isEnabled());
    w->grid->Grid1->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w->grid->model()->flags(w->grid->model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(Cmdmenu2Test, RightsAndTheAdjustSwitch)
{
    ASSERT_TRUE(core::setMark(core::param::mark40_login, QStringLiteral("1")));
    ASSERT_TRUE(core::setMark(core::param::mark111_noadjust, QStringLiteral("1")));
    // A second window, made after both marks are set. It gets its rights before activated() is
    // called, and the button checks come last.
    PhraseWindow denied;
    denied.puserright = QStringLiteral("1110111111");
    denied.activated();
    EXPECT_TRUE(stdforms::rightHidden(denied.toolbar->editbtn));
    // isVisibleTo tells whether the button would show if its window did. isVisible would be false
    // for every button here, since this window is never shown.
    EXPECT_FALSE(denied.toolbar->editbtn->isVisibleTo(&denied));
    EXPECT_FALSE(denied.toolbar->showbtn->isVisibleTo(&denied));
    EXPECT_TRUE(denied.toolbar->savebtn->isVisibleTo(&denied));
    denied.toolbar->undo();   // the idle state never brings a hidden button back
    EXPECT_FALSE(denied.toolbar->editbtn->isEnabled());
}

}  // namespace
