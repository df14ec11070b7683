// The pick grid on the phrase picker over the real phrase table: choosing by Enter,
// double-click and OK, cancelling, an empty list; the picker opened by name through the
// framework's registrations and answering the text control that called it.

#include "core/window_registry.h"
#include "framework/base/pick_call.h"
#include "framework/base/stdforms.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/seekphra.h"
#include "framework/register_windows.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "support/boxes.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// Gives each test a fresh site with three phrases, inserted out of code order so that the list's
// own ordering shows. By code, row 0 is 現金, row 1 is 貨到付款 and row 2 is 月結三十天; the tests below pick
// by these row numbers.
class ShowgridTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        exec(QStringLiteral("INSERT INTO phrase (phraseno, phrasename) VALUES ('002', '貨到付款'), ('001', '現金'), "
                            "('003', '月結三十天')"));
    }
    // A phrase picker shown on its own, as the pick call would have opened it with `value`.
    std::unique_ptr<seekphra> picker(const QString& value = QStringLiteral("原值"))
    {
        auto w = std::make_unique<seekphra>(QVariantList{value, 5, 20});
        w->open();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static void doubleClick(QTableView* grid, int row, int column)
    {
        // visualRect is in viewport coordinates, so the events go to the viewport and not to the
        // table itself. The single click comes first, as it does in a real double-click, and makes
        // the cell current.
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
};

// The expected blanks bring a phrase to 40 columns with each Chinese character taking two: 貨到付款 is
// 8 columns and needs 32 blanks, 月結三十天 is 10 and needs 30, 現金 is 4 and needs 36. The strings
// therefore differ in QString length.
QString padded(const QString& phrase, int blanks) { return phrase + QString(blanks, QLatin1Char(' ')); }

TEST_F(ShowgridTest, ThePickerListsEveryPhraseByCode)
{
    auto w = picker();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("片語選擇視窗"));
    GridModel* m = w->Showgrid1->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("片  語  內  容"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("代號"));
    EXPECT_EQ(m->text(0, 0), QStringLiteral("現金"));
    EXPECT_EQ(m->text(2, 1), QStringLiteral("003"));
    EXPECT_EQ(w->pkeyvalue.toString(), QStringLiteral("原值"));   // the caller's value until a choice
}

// Whatever the way of choosing, the answer is the phrase in the first column, even when the second
// column was the one clicked or current.
TEST_F(ShowgridTest, ChoosingHandsBackTheFirstColumnAtItsFullWidth)
{
    struct Case {
        const char* how;
        std::function<void(seekphra&)> act;
        QString answer;
    } cases[] = {
        {"Enter on a first-column cell",
         [](seekphra& w) {
             w.Showgrid1->Grid1->setFocus();
             w.Showgrid1->Grid1->setCurrentIndex(w.Showgrid1->model()->index(1, 0));
             QTest::keyClick(w.Showgrid1->Grid1, Qt::Key_Return);
         },
         padded(QStringLiteral("貨到付款"), 32)},
        {"double-click on a first-column cell",
         [](seekphra& w) {
             doubleClick(w.Showgrid1->Grid1, 2, 0);
         },
         padded(QStringLiteral("月結三十天"), 30)},
        {"double-click on a second-column cell",
         [](seekphra& w) {
             doubleClick(w.Showgrid1->Grid1, 0, 1);
         },
         padded(QStringLiteral("現金"), 36)},
        {"OK on the current row",
         [](seekphra& w) {
             // The current cell is in the code column on purpose: OK goes by the row alone, while
             // Enter also looks at the column.
             w.Showgrid1->Grid1->setCurrentIndex(w.Showgrid1->model()->index(2, 1));
             QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
         },
         padded(QStringLiteral("月結三十天"), 30)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        // A new picker for each case, because a choice closes the window and leaves its answer in
        // pkeyvalue and pshowmark.
        auto w = picker();
        k.act(*w);
        EXPECT_TRUE(w->pshowmark);
        EXPECT_EQ(w->pkeyvalue.toString(), k.answer);
        EXPECT_FALSE(w->isVisible());   // every choice closes the picker
    }
}

// Enter chooses only from the first column. In the second it leaves the picker open, with the
// caller's value and the unset mark as they were.
TEST_F(ShowgridTest, EnterInTheSecondColumnDoesNotChoose)
{
    auto w = picker();
    w->Showgrid1->Grid1->setFocus();
    w->Showgrid1->Grid1->setCurrentIndex(w->Showgrid1->model()->index(1, 1));
    QTest::keyClick(w->Showgrid1->Grid1, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->pshowmark);
    EXPECT_EQ(w->pkeyvalue.toString(), QStringLiteral("原值"));
}

TEST_F(ShowgridTest, CancelAndAnEmptyList)
{
    auto w = picker();
    // Cancelling answers with the word NOSHOW and a false mark, which keeps it apart from the
    // blank phrase that OK gives on an empty list below.
    QTest::mouseClick(w->Showgrid1->Command2, Qt::LeftButton);
    EXPECT_FALSE(w->pshowmark);
    EXPECT_EQ(w->pkeyvalue.toString(), QStringLiteral("NOSHOW"));
    EXPECT_FALSE(w->isVisible());

    exec(QStringLiteral("DELETE FROM phrase"));
    auto empty = picker();
    EXPECT_EQ(empty->Showgrid1->model()->rowCount(), 0);
    // With no row to take, OK still counts as a choice: the mark is set and the answer is 40
    // blanks.
    QTest::mouseClick(empty->Showgrid1->Command1, Qt::LeftButton);
    EXPECT_TRUE(empty->pshowmark);
    EXPECT_EQ(empty->pkeyvalue.toString(), QString(40, QLatin1Char(' ')));   // the blank phrase at its width
}

TEST_F(ShowgridTest, TheActiveRowIsPaintedInThePickColour)
{
    auto w = picker();
    QTableView* grid = w->Showgrid1->Grid1;
    // Only cell (1, 0) is made current, yet both cells of row 1 must have the colour, so the
    // painting goes by row and not by cell.
    grid->setCurrentIndex(w->Showgrid1->model()->index(1, 0));
    const QImage shot = grid->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            // Taken close to the cell's corner, to read the background and not the text.
            const QPoint corner = grid->visualRect(grid->model()->index(row, column)).topLeft() + QPoint(3, 3);
            EXPECT_EQ(QColor(shot.pixel(corner)), row == 1 ? QColor(128, 255, 255) : QColor(Qt::white))
                << row << "," << column;
        }
}

// A window with a labelled text box whose double-click calls the registered picker.
class PhraseWindow : public stdforms {
public:
    PhraseWindow() : stdforms(QStringLiteral("testphrase"))
    {
        auto* lay = new QVBoxLayout(this);
        field = new getkey(this);
        field->penablephrase = true;
        lay->addWidget(field);
    }
    getkey* field;
};

TEST_F(ShowgridTest, TheTextControlGetsThePhraseFromTheRegisteredPicker)
{
    // The control finds the picker by its registered name, so the registrations must be in place
    // before the double-click.
    registerWindows(core::windowRegistry());
    PhraseWindow w;
    w.pcondflag = COND_EDIT;
    w.open();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.field->setValue(QStringLiteral(" 請 "));
    w.field->Text1->setFocus();
    bool seen = false;
    // Plays the user inside the modal picker. If the picker is not up yet it tries again after 10
    // ms; once it is, Enter on row 1 chooses 貨到付款 and closes it.
    std::function<void()> press = [&] {
        auto* p = qobject_cast<seekphra*>(QApplication::activeModalWidget());
        if (!p) {
            QTimer::singleShot(10, press);
            return;
        }
        seen = true;
        p->Showgrid1->Grid1->setCurrentIndex(p->Showgrid1->model()->index(1, 0));
        QTest::keyClick(p->Showgrid1->Grid1, Qt::Key_Return);
    };
    // Queued before the double-click, because that call does not return until the picker has
    // closed, and only a timer can act in the meantime.
    QTimer::singleShot(0, press);
    QTest::mouseDClick(w.field->Text1, Qt::LeftButton);
    EXPECT_TRUE(seen);
    // The box held 請 with a blank on each side. Both blanks go, the phrase is added at the end,
    // and its 32 padding blanks are dropped.
    EXPECT_EQ(w.field->value(), QStringLiteral("請貨到付款"));
}

// A pick window over the invoices' search view from a start value, as the invoice pickers
// place it.
class InvoicePicker : public stdforms {
public:
    explicit InvoicePicker(const QString& start) : stdforms(QStringLiteral("testpick"))
    {
        auto* lay = new QVBoxLayout(this);
        grid = new showgrid(this);
        lay->addWidget(grid);
        resize(400, 300);
        // The start value has to be in the session before the view opens, since the view takes its
        // first row from it.
        session().setKeyValue(start);
        rows = session().openView(QStringLiteral("outrecp_sv"));
        // The invoice number is the first column, so it is what the grid hands back as the answer.
        grid->setSource(rows, {{QStringLiteral("recpno"), QStringLiteral("發票號碼")}, {QStringLiteral("ctmname"), QStringLiteral("客戶")}});
    }
    showgrid* grid;
    store::Cursor* rows = nullptr;
};

TEST_F(ShowgridTest, APickOverALongSearchViewShowsThePagesReadAndReadsOnAsItScrolls)
{
    // Makes 3000 invoices, AB00000001 to AB00003000. The zero padding makes text order the same as
    // number order, so a start at AB00000101 leaves 3000 - 100 = 2900 rows.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO outrecp (recpno, ctmname) SELECT printf('AB%08d', i), '王' FROM n"));
    InvoicePicker w(QStringLiteral("AB00000101"));
    // The row counts below mean something only for a view that is read page by page.
    ASSERT_TRUE(w.rows && w.rows->def().onDemand);
    w.open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    GridModel* m = w.grid->model();
    EXPECT_LT(m->rowCount(), 500);   // what the grid shows, not the 2,900 rows from the start on
    EXPECT_EQ(m->text(0, 0), QStringLiteral("AB00000101"));
    // To the end with the keys: each page read as the grid reaches it.
    w.grid->Grid1->setFocus();
    // Each Ctrl+End goes to the last row read so far, and processEvents lets the next page come
    // in. The limit of 200 ends the loop if the view never reports its end; the count check then
    // fails.
    for (int i = 0; i < 200 && m->canFetchMore(QModelIndex()); ++i) {
        QTest::keyClick(w.grid->Grid1, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // The last page may have added rows below the current one, so one more Ctrl+End is needed to
    // stand on the true last row.
    QTest::keyClick(w.grid->Grid1, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(m->rowCount(), 2900);
    EXPECT_EQ(w.rows->value(QStringLiteral("recpno")).toString(), QStringLiteral("AB00003000"));   // the cursor follows
    QTest::keyClick(w.grid->Grid1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w.rows->value(QStringLiteral("recpno")).toString(), QStringLiteral("AB00000101"));
    QTest::keyClick(w.grid->Grid1, Qt::Key_End, Qt::ControlModifier);
    // OK sets the mark and the answer on the window that holds the grid, here a plain stdforms and
    // not a phrase picker.
    QTest::mouseClick(w.grid->Command1, Qt::LeftButton);   // OK
    EXPECT_TRUE(w.pshowmark);
    EXPECT_EQ(w.pkeyvalue.toString(), QStringLiteral("AB00003000"));
}

}  // namespace
