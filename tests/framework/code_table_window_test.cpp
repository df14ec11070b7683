// The code-table pattern built from a declaration: the salespeople's table opened by name
// with its rights cell, edited in the grid, saved without the row left blank, undone.

#include "core/window_registry.h"
#include "framework/bars/cmdmenu2.h"
#include "framework/framework_site.h"
#include "framework/grids/xbrowse.h"
#include "framework/patterns/code_table_window.h"
#include "support/boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tav;
using namespace tav::framework;

namespace {

// Opens the sales window through the registry by its name, as a menu would, instead of
// constructing it. Registration, factory and declaration are thus tested together with the
// editing.
class CodeTableWindowTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        // S02 goes in before S01, so the ascending list expected in the grid cannot come from the
        // order of insertion.
        exec(QStringLiteral("INSERT INTO sales (salesno, salesname) VALUES ('S02', '林'), ('S01', '王')"));
        CodeTableDeclaration d;
        d.name = QStringLiteral("sales");
        d.caption = QStringLiteral("業務基本資料建立");
        d.view = QStringLiteral("sales_v");
        // A row left without a salesno is dropped at save, which is what happens to the blank line
        // added in the test.
        d.delkey = QStringLiteral("salesno");
        d.columns = {{QStringLiteral("salesno"), QStringLiteral("業務代號")},
                     {QStringLiteral("salesname"), QStringLiteral("業 務 名 稱")}};
        core::windowRegistry().add(QStringLiteral("sales"), core::WindowMode::Modeless, CodeTableWindow::factory(d));
        // The 6 and the 10 come back in the window as two-digit texts, 06 and 10, which the test
        // joins to 0610.
        const core::Opened opened = core::windowRegistry().open(QStringLiteral("sales"), {6, 10, {}});
        ASSERT_TRUE(opened.ok);
        // The registry hands out a general window pointer. The cast proves that the declared
        // factory made it and gives access to the toolbar and the grid.
        w = qobject_cast<CodeTableWindow*>(opened.window);
        ASSERT_TRUE(w);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override
    {
        // The window is closed before the base class takes down the site it was opened on, and
        // queued events are run while that site still stands.
        core::windowRegistry().closeAll();
        QCoreApplication::processEvents();
        FrameworkSite::TearDown();
    }
    QStringList shown() const
    {
        QStringList out;
        for (int r = 0; r < w->xbrowse1->model()->rowCount(); ++r)
            out << w->xbrowse1->model()->text(r, 0) + QLatin1Char('/') + w->xbrowse1->model()->text(r, 1);
        return out;
    }
    static QStringList stored()
    {
        QStringList out;
        // Asks the table for three fixed codes and skips one that has no row, so S03 would appear
        // in the list only if something had stored it.
        for (const QString& no : {"S01", "S02", "S03"})
            if (const QVariant name = scalar(QStringLiteral("SELECT salesname FROM sales WHERE salesno = ?"), {no}); name.isValid())
                out << no + QLatin1Char('/') + name.toString();
        return out;
    }
    void typeCell(int row, int column, const QString& text)
    {
        QTableView* v = w->xbrowse1->Grid1;
        const QModelIndex i = v->model()->index(row, column);
        // The cell has to be current and its editor open before the focus widget can be taken for
        // that editor.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        editor->del();
        editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Borrowed from the registry, which closes it in TearDown; null until SetUp has opened the
    // window.
    CodeTableWindow* w = nullptr;
};

TEST_F(CodeTableWindowTest, TheDeclaredWindowListsEditsAndSavesItsTable)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("業務基本資料建立"));
    EXPECT_EQ(w->pmenucol + w->pmenurow, QStringLiteral("0610"));
    EXPECT_FALSE(w->cmdmenu1->seabtn->isVisible());
    EXPECT_FALSE(w->cmdmenu1->prnbtn->isVisible());
    EXPECT_EQ(shown(), (QStringList{"S01/王", "S02/林"}));
    // The grid is read-only until the edit button puts the window into the edit state.
    EXPECT_FALSE(w->xbrowse1->model()->flags(w->xbrowse1->model()->index(0, 1)) & Qt::ItemIsEditable);

    QTest::mouseClick(w->cmdmenu1->editbtn, Qt::LeftButton);
    EXPECT_EQ(w->pcondflag, COND_EDIT);
    typeCell(1, 1, QStringLiteral("李"));
    QTest::keyClick(w->xbrowse1->Grid1, Qt::Key_Down);   // a blank row: dropped at save
    EXPECT_EQ(w->xbrowse1->model()->rowCount(), 3);
    {
        // The expected box lives only for this save; the undo further down runs without one.
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完畢"));
        QTest::mouseClick(w->cmdmenu1->savebtn, Qt::LeftButton);
    }
    EXPECT_EQ(w->pcondflag, COND_IDLE);
    // 林 has become 李 in S02, and the third row seen above has reached neither the table nor the
    // grid.
    EXPECT_EQ(stored(), (QStringList{"S01/王", "S02/李"}));
    EXPECT_EQ(shown(), (QStringList{"S01/王", "S02/李"}));

    QTest::mouseClick(w->cmdmenu1->editbtn, Qt::LeftButton);
    // The undo has to return to the state of the last save, with 李 in S02, and not to the rows
    // inserted in SetUp. 陳 never reaches the table.
    typeCell(0, 1, QStringLiteral("陳"));
    QTest::mouseClick(w->cmdmenu1->abortbtn, Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{"S01/王", "S02/李"}));
    EXPECT_EQ(stored(), (QStringList{"S01/王", "S02/李"}));
}

}  // namespace
