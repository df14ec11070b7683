// The code-list editors opened by name from the menu: a kind and a salesperson edited in
// their grids, rows that share a key written one at a time, a stored row with a blank key
// deleted at the next save, the phrase number given to a blank row at its number cell.

#include "framework/bars/cmdmenu2.h"
#include "framework/grids/xbrowse.h"
#include "framework/patterns/code_table_window.h"
#include "records_site.h"
#include "support/boxes.h"

#include "platform/store/database.h"

#include <QApplication>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tav;
using framework::CodeTableWindow;

namespace {

class CodeListsTest : public test::RecordsSite {
protected:
    CodeTableWindow* open(const char* name, int pad, int function)
    {
        auto* w = openWindow<CodeTableWindow>(QString::fromLatin1(name), pad, function);
        EXPECT_TRUE(w);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static QStringList shown(CodeTableWindow* w)
    {
        QStringList out;
        for (int r = 0; r < w->xbrowse1->model()->rowCount(); ++r)
            out << w->xbrowse1->model()->text(r, 0).trimmed() + QLatin1Char('/') + w->xbrowse1->model()->text(r, 1).trimmed();
        return out;
    }
    static QStringList stored(const char* sql)
    {
        QStringList out;
        QSqlQuery q(store::connection().db());
        EXPECT_TRUE(q.exec(QString::fromUtf8(sql)));
        while (q.next())
            out << q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString().trimmed();
        return out;
    }
    static void typeCell(CodeTableWindow* w, int row, int column, const QString& text)
    {
        QTableView* v = w->xbrowse1->Grid1;
        const QModelIndex i = v->model()->index(row, column);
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
    static void save(CodeTableWindow* w)
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完畢"));
        QTest::mouseClick(w->cmdmenu1->savebtn, Qt::LeftButton);
    }
};

TEST_F(CodeListsTest, KindsThatShareANameAreWrittenOneAtATimeAndABlankKindGoesAtTheNextSave)
{
    exec(QStringLiteral("INSERT INTO st.kind (line_no, kindno) VALUES ('A', '五金'), ('B', '五金'), ('C', '')"));
    CodeTableWindow* w = open("kind", 6, 4);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("產品類別建立系統"));
    EXPECT_EQ(w->xbrowse1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("類 別 名 稱"));
    EXPECT_EQ(shown(w), (QStringList{"C/", "A/五金", "B/五金"}));

    QTest::mouseClick(w->cmdmenu1->editbtn, Qt::LeftButton);
    typeCell(w, 2, 1, QStringLiteral("電子"));   // the second of the two kinds that share a name
    typeCell(w, 1, 0, QStringLiteral("1"));
    save(w);
    // Only the row edited changed; the stored row with a blank kind is gone, untouched as it was.
    EXPECT_EQ(stored("SELECT line_no, kindno FROM st.kind ORDER BY _rid"), (QStringList{"1/五金", "B/電子"}));

    QTest::mouseClick(w->cmdmenu1->editbtn, Qt::LeftButton);
    typeCell(w, 1, 1, QStringLiteral("五金"));   // a name typed twice is stored twice
    save(w);
    EXPECT_EQ(stored("SELECT line_no, kindno FROM st.kind ORDER BY _rid"), (QStringList{"1/五金", "B/五金"}));
}

TEST_F(CodeListsTest, ASalespersonEditedAddedAndABlankRowLeftOut)
{
    exec(QStringLiteral("INSERT INTO st.sales (salesno, salesname) VALUES ('S01', '王'), ('S01', '林')"));
    CodeTableWindow* w = open("sales", 6, 10);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("業務基本資料建立"));
    QTest::mouseClick(w->cmdmenu1->editbtn, Qt::LeftButton);
    typeCell(w, 0, 1, QStringLiteral("陳"));                 // Enter moves on to the second row
    QTest::keyClick(w->xbrowse1->Grid1, Qt::Key_Down);   // a new row
    ASSERT_EQ(w->xbrowse1->model()->rowCount(), 3);
    typeCell(w, 2, 0, QStringLiteral("S02"));
    typeCell(w, 2, 1, QStringLiteral("張"));
    QTest::keyClick(w->xbrowse1->Grid1, Qt::Key_Down);   // one more, left blank
    save(w);
    EXPECT_EQ(stored("SELECT salesno, salesname FROM st.sales ORDER BY _rid"), (QStringList{"S01/陳", "S01/林", "S02/張"}));
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
}

TEST_F(CodeListsTest, ABlankPhraseNumberIsTheRowsPlaceWhenItsCellIsEntered)
{
    exec(QStringLiteral("INSERT INTO phrase (phraseno, phrasename) VALUES ('00003', '謝謝惠顧'), ('', '貨到付款'), ('', '免運費'), "
                        "('00009', '')"));
    CodeTableWindow* w = open("phrase", 10, 4);
    EXPECT_EQ(shown(w), (QStringList{"/貨到付款", "/免運費", "00003/謝謝惠顧", "00009/"}));
    QTest::mouseClick(w->cmdmenu1->editbtn, Qt::LeftButton);
    QTableView* v = w->xbrowse1->Grid1;
    v->setFocus();
    v->setCurrentIndex(v->model()->index(1, 1));   // the text cell: no number
    EXPECT_EQ(w->xbrowse1->model()->text(1, 0).trimmed(), QString());
    v->setCurrentIndex(v->model()->index(1, 0));   // its number cell: the row's place
    EXPECT_EQ(w->xbrowse1->model()->text(1, 0), QStringLiteral("00002"));
    v->setCurrentIndex(v->model()->index(2, 0));   // a number already there stays
    EXPECT_EQ(w->xbrowse1->model()->text(2, 0), QStringLiteral("00003"));
    save(w);
    // The grid was entered at the first row's number; the row without a text goes.
    EXPECT_EQ(stored("SELECT phraseno, phrasename FROM phrase ORDER BY phraseno"),
              (QStringList{"00001/貨到付款", "00002/免運費", "00003/謝謝惠顧"}));
}

}  // namespace
