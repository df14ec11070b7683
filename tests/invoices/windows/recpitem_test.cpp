// The clerk sub-range window: sub-ranges outside their row are refused, the saved ones
// carry their range's serial, company and months, and delete removes the sub-ranges only.

#include "../../core/windows/usermark_site.h"
#include "framework/bars/cmdmenu.h"
#include "framework/controls/bgetkey.h"
#include "framework/grids/xbrowse.h"
#include "invoices/windows/recpitem.h"
#include "invoices/windows/register_windows.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <memory>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;
using invoices::windows::Recpitem;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QVariant stored(const char* sql) { return store::connection().scalar(S(sql)); }

// Stores one bought range, R1 of company T1, with numbers 12345600 to 12345699 for months 9601 to
// 9602, before the window is opened on it. The test site must already stand, because the insert
// goes to the current store connection.
Recpitem* openRecpitem()
{
    EXPECT_TRUE(store::connection().exec(
        S("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3) "
          "VALUES ('R1', 'T1', '9601', '9602', 'AB', '12345600', '12345699', '12345599')")));
    invoices::windows::registerWindows(core::windowRegistry());
    return test::AdminSite::openWindow<Recpitem>(S("recpitem"), 6, 9);
}

// The row goes in through the window's own cursor, so it stays an unsaved edit until Save is
// clicked, and callers click Edit first. The range's serial, company and months are left unset
// here, which lets the tests see whether the save fills them.
void addSubRange(Recpitem* w, int line, const char* taxno, const char* first, const char* last)
{
    store::Cursor* rows = w->session().cursor(S("recpitem_v"));
    rows->append();
    rows->replace(S("line_no"), line);
    rows->replace(S("taxno"), S(taxno));
    rows->replace(S("brecpno"), S(first));
    rows->replace(S("erecpno"), S(last));
    rows->replace(S("wakerno"), S("W1"));
}

}  // namespace

TEST(Recpitem, SubRangesAreTestedAgainstTheirRowAndCarryTheirRange)
{
    test::AdminSite site;
    Recpitem* w = openRecpitem();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(framework::stdforms::rightHidden(w->toolbar()->newbtn));
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::Edit);
    addSubRange(w, 1, "3", "12345600", "12345649");
    // The first piece ends at 12345649 and this one starts right after it, but its end, 12345700,
    // is one past the range's last number, 12345699.
    addSubRange(w, 2, "3", "12345650", "12345700");
    boxes.expect(S("範圍超過"));
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT count(*) FROM recpitem").toInt(), 0);

    store::Cursor* rows = w->session().cursor(S("recpitem_v"));
    ASSERT_TRUE(rows->locate([](const store::Cursor& c) { return c.value(S("line_no")).toInt() == 2; }));
    // 12345699 equals the range's last number, so the upper bound itself is allowed.
    rows->replace(S("erecpno"), S("12345699"));
    addSubRange(w, 3, "", "1", "2");   // no class: dropped untested
    boxes.expect(S("存檔完畢!是否繼續"), ui::IDNO);
    w->toolbar()->click(cmdmenu::Save);
    // The two rows can match only if the save copied serial, company and both months from the
    // range, since addSubRange wrote none of them.
    EXPECT_EQ(stored("SELECT count(*) FROM recpitem WHERE tradeno = 'R1' AND titleno = 'T1' AND brecpmonth = '9601' "
                     "AND erecpmonth = '9602'").toInt(),
              2);
    EXPECT_EQ(stored("SELECT count(*) FROM recpitem").toInt(), 2);

    boxes.expect(S("確定刪除本筆資料"), ui::IDYES);
    w->toolbar()->click(cmdmenu::Delete);
    EXPECT_EQ(stored("SELECT count(*) FROM recpitem").toInt(), 0);
    EXPECT_EQ(stored("SELECT count(*) FROM recpseq").toInt(), 1);
    w->close();
}

// A delete the store refuses says what it met and leaves every sub-range stored.
TEST(Recpitem, AFailedDeleteSaysItsCauseAndKeepsTheSubRanges)
{
    test::AdminSite site;
    Recpitem* w = openRecpitem();
    ASSERT_NE(w, nullptr);
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::Edit);
    addSubRange(w, 1, "3", "12345600", "12345649");
    boxes.expect(S("存檔完畢!是否繼續"), ui::IDNO);
    w->toolbar()->click(cmdmenu::Save);
    // Made after the save, so only the delete can meet it. The trigger aborts the statement with
    // the text 'refused', which must reappear inside the failure box below.
    ASSERT_TRUE(store::connection().exec(
        S("CREATE TEMP TRIGGER refuse BEFORE DELETE ON main.recpitem BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    boxes.expect(S("確定刪除本筆資料"), ui::IDYES);
    boxes.expect(S("存檔不成功,請重存!(資料寫入失敗: refused)"));
    w->toolbar()->click(cmdmenu::Delete);
    EXPECT_EQ(stored("SELECT count(*) FROM recpitem").toInt(), 1);
    // The window's rows are checked beside the table: a failed delete must not empty the cursor
    // while the store still holds the sub-range.
    EXPECT_EQ(w->session().cursor(S("recpitem_v"))->rowCount(), 1);
    w->close();
}

// The grid: the class and the sale type are chosen from lists, the clerk's name is shown
// beside his code.
TEST(Recpitem, GridOffersClassAndSaleTypeListsAndShowsTheClerksName)
{
    test::AdminSite site;
    // Sale type 02 is stored before 01, so the order 01, 02 expected of the list further down
    // cannot come from the order of insertion.
    for (const char* sql : {"INSERT INTO waker (wakerno, wakename) VALUES ('W1', '王經辦')",
                            "INSERT INTO saletype (typeno, tname) VALUES ('02', '批發')",
                            "INSERT INTO saletype (typeno, tname) VALUES ('01', '零售')"})
        ASSERT_TRUE(store::connection().exec(S(sql))) << store::connection().lastError().toStdString();
    Recpitem* w = openRecpitem();
    ASSERT_NE(w, nullptr);
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::Edit);
    addSubRange(w, 1, "3", "12345600", "12345649");
    framework::xbrowse* grid = w->grid();
    // The row was appended through the cursor, so the grid is refreshed before its model is read.
    grid->refreshControl();
    QAbstractItemModel* model = grid->Grid1->model();
    // The fixed column indexes used below (1, 4, 5 and 7) mean something only while the grid has
    // these eight columns, hence the hard stop.
    ASSERT_EQ(model->columnCount(), 8);
    EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), S("經辦人名稱"));
    EXPECT_EQ(model->index(0, 5).data().toString().trimmed(), S("王經辦"));

    struct Case {
        int column;
        QStringList values;
        QString secondColumn;   // the first row's second column; empty: a list of one column
    } cases[] = {{1, {"2", "3"}, QString()}, {7, {"01", "02"}, S("零售")}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        // The editor is asked of the delegate directly, without opening the cell. The unique_ptr
        // deletes it although the viewport is its parent; a deleted widget leaves its parent's
        // list, so it is not deleted twice.
        std::unique_ptr<QWidget> editor(grid->Grid1->itemDelegate()->createEditor(
            grid->Grid1->viewport(), QStyleOptionViewItem(), model->index(0, k.column)));
        auto* list = qobject_cast<QComboBox*>(editor.get());
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isEditable());
        QStringList values;
        for (int i = 0; i < list->count(); ++i)
            values << list->itemText(i);
        EXPECT_EQ(values, k.values);
        if (!k.secondColumn.isEmpty()) {
            EXPECT_EQ(list->model()->index(0, 1).data().toString(), k.secondColumn);
        }
    }

    // The clerk cell is the clerk key box: a code not on file is refused, a clerk accepted.
    std::unique_ptr<QWidget> clerk(grid->Grid1->itemDelegate()->createEditor(grid->Grid1->viewport(),
                                                                             QStyleOptionViewItem(), model->index(0, 4)));
    auto* box = qobject_cast<framework::bgetkey*>(clerk.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pshowform, S("seekwaker"));
    box->setText(S("W9"));
    boxes.expect(S("此資料不在檔內"));
    EXPECT_FALSE(box->keyBox().check());
    box->setText(S("W1"));
    EXPECT_TRUE(box->keyBox().check());
    w->toolbar()->click(cmdmenu::Abort);
    w->close();
}
