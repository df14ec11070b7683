// The help bar, the help viewer over the real help texts, the page frame and the
// picture-file box on real windows.

#include "core/globals.h"
#include "framework/bars/fhelp.h"
#include "framework/bars/help_viewer.h"
#include "framework/base/focus_controller.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stdpage.h"
#include "framework/panels/getimage.h"
#include "framework/window_test.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "support/boxes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFont>
#include <QTableView>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// Gathers the help bar, a two-page frame and the picture box on one window, so that their clicks
// can be tried together with the window's refresh. The tests change current without touching the
// box on page 2; the new text appears there only once something calls refreshForm, which is how
// they detect a refresh. FhelpTest opens this window in the edit state, and GetimageTest adds
// picture files to the same set-up. Dialogs are announced to a Boxes object before the click that
// raises them.
class BarWindow : public stdforms {
public:
    BarWindow() : stdforms(QStringLiteral("testbar"))
    {
        auto* lay = new QVBoxLayout(this);
        bar = new fhelp(this);
        pages = new stdpage(this);
        // page() counts from 1, while tabText and setCurrentIndex count from 0: page(2) is the tab
        // at index 1.
        onPage2 = new getkey(pages->page(2));
        (new QVBoxLayout(pages->page(2)))->addWidget(onPage2);
        image = new getimage(this);
        lay->addWidget(bar);
        lay->addWidget(pages);
        lay->addWidget(image);
    }
    void refreshForm() override
    {
        onPage2->setValue(current);
        stdforms::refreshForm();
    }
    fhelp* bar;
    stdpage* pages;
    getkey* onPage2;
    getimage* image;
    QString current;   // the "current record" that the bound box shows
};

class FhelpTest : public test::WindowTest<BarWindow> {
protected:
    void SetUp() override
    {
        // make() has to come before the state is set, because w points to the window only from
        // then on, and the state is in place before the window is opened and shown.
        FrameworkSite::SetUp();
        make();
        w->pcondflag = COND_EDIT;
        openShown({}, false);
    }
};

TEST_F(FhelpTest, TheBarsButtons)
{
    EXPECT_EQ(w->bar->objectName(), QStringLiteral("Fhelp1"));
    EXPECT_EQ(w->bar->cacul->text(), QStringLiteral("計算"));
    EXPECT_EQ(w->bar->cacul->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
    EXPECT_EQ(w->bar->kvhelp->toolTip(), QStringLiteral("操作說明"));
    EXPECT_EQ(w->bar->cale->shortcut(), QKeySequence(QStringLiteral("Alt+Y")));
    test::Boxes boxes;
    QTest::mouseClick(w->bar->kvhelp, Qt::LeftButton);   // a blank topic: nothing at all
    // The pictures act like the buttons: Image3 is as silent as kvhelp while the topic is blank,
    // and further down Image1 and Image2 raise the same boxes as cacul and cale.
    QTest::mouseClick(w->bar->Image3, Qt::LeftButton);
    boxes.expect(QStringLiteral("計算機"));
    QTest::mouseClick(w->bar->cacul, Qt::LeftButton);
    boxes.expect(QStringLiteral("計算機"));
    QTest::mouseClick(w->bar->Image1, Qt::LeftButton);
    // Changed while the window is already up, so the box on page 2 can show this text only if
    // closing the calendar refreshed the window.
    w->current = QStringLiteral("日曆後");
    boxes.expect(QStringLiteral("萬年曆"));
    QTest::mouseClick(w->bar->cale, Qt::LeftButton);
    EXPECT_EQ(w->onPage2->value(), QStringLiteral("日曆後"));   // the window is refreshed after the calendar
    boxes.expect(QStringLiteral("萬年曆"));
    QTest::mouseClick(w->bar->Image2, Qt::LeftButton);
}

TEST_F(FhelpTest, TheCalendarWindow)
{
    // The font of a desktop that shows Chinese at a readable size.
    const QFont was = QApplication::font();
    // The application font holds for the whole process, so it is set before the calendar is made
    // and the old one is put back before the test ends.
    QFont readable = was;
    readable.setPointSize(14);
    QApplication::setFont(readable);
    std::unique_ptr<QDialog> cal(makeCalendarWindow(w.get()));
    EXPECT_EQ(cal->windowTitle(), QStringLiteral("萬年曆"));
    EXPECT_TRUE(cal->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(cal->windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* control = cal->findChild<QCalendarWidget*>();
    ASSERT_TRUE(control);
    EXPECT_GE(control->width(), 300);
    EXPECT_GE(control->height(), 192);
    // Every day column shows whole, the last (Saturday) as well.
    cal->show();
    auto* days = control->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    // The right edge of the last column, its position plus its width, must lie inside the
    // viewport. The width is then held against the glyph itself, since columns squeezed too narrow
    // would pass the first check.
    const int last = days->model()->columnCount() - 1;
    EXPECT_LE(days->columnViewportPosition(last) + days->columnWidth(last), days->viewport()->width());
    EXPECT_GE(days->columnWidth(last), days->fontMetrics().horizontalAdvance(QStringLiteral("六")));
    QApplication::setFont(was);
    EXPECT_EQ(control->palette().color(QPalette::Window), w->palette().color(QPalette::Window));
}

TEST_F(FhelpTest, TheHelpOfATopic)
{
    // Stored with H02 ahead of H01, so that finding H01 first below shows the reading sorts by
    // helpno and does not follow the order of insertion.
    exec(QStringLiteral("INSERT INTO helpkv (helpno, topic, details) VALUES ('H02', '銷項發票', '發票的說明'), "
                        "('H01', '系統操作', '操作的說明')"));
    w->bar->ptopic = QStringLiteral("銷項");
    test::Boxes boxes;
    boxes.expect(QStringLiteral("操作說明 銷項"));
    QTest::mouseClick(w->bar->kvhelp, Qt::LeftButton);

    std::vector<HelpText> texts;
    ASSERT_TRUE(readHelpTexts(&texts));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].helpno, QStringLiteral("H01"));   // in code order
    // The topic is matched without its outer blanks, and a part of the stored topic is enough:
    // this one finds 銷項發票, the text at index 1.
    HelpViewer viewer(texts, QStringLiteral("  銷項 "));
    EXPECT_EQ(viewer.currentText(), 1);
    EXPECT_EQ(viewer.shownDetails(), QStringLiteral("發票的說明"));
    // An unknown topic falls back to the first text, index 0, which also makes the choice of row 1
    // below a real change.
    viewer.showTopic(QStringLiteral("沒有這個"));
    EXPECT_EQ(viewer.currentText(), 0);
    viewer.topics->setCurrentRow(1);
    EXPECT_EQ(viewer.shownDetails(), QStringLiteral("發票的說明"));
}

TEST_F(FhelpTest, NoHelpTextsSaySo)
{
    // A topic is needed to get as far as this message: with a blank one the click does nothing.
    w->bar->ptopic = QStringLiteral("銷項");
    test::Boxes boxes;
    boxes.expect(QStringLiteral("目前沒有操作說明資料"));
    QTest::mouseClick(w->bar->kvhelp, Qt::LeftButton);
}

TEST_F(FhelpTest, ThePageFrameShowsTheCurrentRecordOnTheChosenPage)
{
    EXPECT_EQ(w->pages->count(), 2);
    EXPECT_EQ(w->pages->tabText(0), QStringLiteral("Page1"));
    EXPECT_EQ(w->pages->page(2)->objectName(), QStringLiteral("Page2"));
    // The colour number keeps red in its lowest byte, then green, then blue: 0x102030 would be red
    // 0x30, green 0x20 and blue 0x10.
    const auto rgb = quint32(core::globals().number(QStringLiteral("_xformrgb")));
    EXPECT_EQ(w->pages->page(1)->palette().color(QPalette::Window),
              QColor(int(rgb & 0xff), int((rgb >> 8) & 0xff), int((rgb >> 16) & 0xff)));
    w->current = QStringLiteral("第二筆");
    // No refresh is called by hand here; turning to the page is what brings the new record into
    // its box.
    w->pages->setCurrentIndex(1);
    EXPECT_EQ(w->onPage2->value(), QStringLiteral("第二筆"));

    w->pages->setPages({QStringLiteral("貨品明細"), QStringLiteral("發票明細"), QStringLiteral("其他")});
    EXPECT_EQ(w->pages->count(), 3);
    EXPECT_EQ(w->pages->tabText(1), QStringLiteral("發票明細"));
    // Beyond the last page the answer is null, so a caller must check a page number it is not sure
    // of.
    EXPECT_EQ(w->pages->page(4), nullptr);
}

class GetimageTest : public FhelpTest {
protected:
    QString picture(const QString& name)
    {
        const QString path = site.path(name);
        QImage img(8, 6, QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        img.fill(Qt::red);
        EXPECT_TRUE(img.save(path, "JPG"));
        return path;
    }
};

TEST_F(GetimageTest, ThePickButtonFollowsTheEntryRule)
{
    EXPECT_EQ(w->image->Getkey1->Label1->text(), QStringLiteral("照片檔名"));
    // An empty name is 40 blanks, not an empty string, so code that looks for "no picture" must
    // allow for the padding.
    EXPECT_EQ(w->image->Getkey1->value(), QString(40, QLatin1Char(' ')));
    EXPECT_TRUE(w->image->Image1->pixmap().isNull());
    const QString file = picture(QStringLiteral("a.jpg"));
    w->pcondflag = COND_IDLE;
    EXPECT_FALSE(focusController().mayEnter(w->image->Scmdbtn1));
    {
        test::Boxes boxes;   // no file dialog in the idle state
        QTest::mouseClick(w->image->Scmdbtn1, Qt::LeftButton);
        // Called directly as well, past the button: the idle state is refused by pick itself, not
        // only by the rule for entering the button.
        w->image->pick();
    }
    for (int state : {COND_NEW, COND_EDIT}) {
        SCOPED_TRACE(state);
        w->pcondflag = state;
        // Blanked for each state, so that the path picked in the first round cannot satisfy the
        // check in the second.
        w->image->Getkey1->setValue(QString(40, QLatin1Char(' ')));
        test::Boxes boxes;
        // The second argument is what the file dialog answers: a path stands for a chosen file, an
        // empty string for a cancel.
        boxes.expect(QStringLiteral("請選一張圖形檔:"), file);
        QTest::mouseClick(w->image->Scmdbtn1, Qt::LeftButton);
        EXPECT_EQ(w->image->Getkey1->value(), file);
        EXPECT_FALSE(w->image->Image1->pixmap().isNull());
        boxes.expect(QStringLiteral("請選一張圖形檔:"), QString());   // cancelled: the name stays
        QTest::mouseClick(w->image->Scmdbtn1, Qt::LeftButton);
        EXPECT_EQ(w->image->Getkey1->value(), file);
    }
    w->image->Getkey1->setValue(site.path(QStringLiteral("none.jpg")));
    w->image->showPicture();
    EXPECT_TRUE(w->image->Image1->pixmap().isNull());   // no readable picture: an empty preview
}

TEST_F(GetimageTest, TheChosenPathGoesIntoTheBoundField)
{
    // The file name alone is 30 characters, so with its folder in front the path is sure to exceed
    // the 30 positions of the goods' field further down.
    const QString file = picture(QStringLiteral("a_rather_long_picture_name.jpg"));
    store::DataSession& s = sessionOf(w.get());
    // Declared 250 wide so that the whole path fits, which the empty literal in the query could
    // not say by itself.
    store::FieldDef wide{QStringLiteral("photopath"), store::FieldType::Char, 250};
    store::Cursor* row = s.query(QStringLiteral("SELECT '' AS photopath"), {}, QStringLiteral("pic"), {wide});
    // The cursor must stand on a row before the box is bound, for the chosen path is written into
    // the current record.
    ASSERT_TRUE(row && row->goTop());
    w->image->bindField(QStringLiteral("pic"), QStringLiteral("photopath"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("請選一張圖形檔:"), file);
    QTest::mouseClick(w->image->Scmdbtn1, Qt::LeftButton);
    EXPECT_EQ(row->value(QStringLiteral("photopath")).toString(), file);
    EXPECT_EQ(w->image->Getkey1->value(), file);

    // The goods' field holds 30 positions: a longer path is refused whole, never cut.
    exec(QStringLiteral("INSERT INTO st.goods (goodno, photopath) VALUES ('G1', 'old.jpg')"));
    store::Cursor* goods = s.openTable(QStringLiteral("goods"));
    ASSERT_TRUE(goods && goods->goTop());
    w->image->bindField(QStringLiteral("goods"), QStringLiteral("photopath"));
    // Two boxes in this order: the file dialog first, then the refusal, since the length is known
    // only after a file has been chosen.
    boxes.expect(QStringLiteral("請選一張圖形檔:"), file);
    boxes.expect(QStringLiteral("照片檔名超過30個字元"));
    QTest::mouseClick(w->image->Scmdbtn1, Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT photopath FROM st.goods")).toString(), QStringLiteral("old.jpg"));
    EXPECT_EQ(w->image->Getkey1->value(), QStringLiteral("old.jpg"));   // the refresh shows the field as stored
}

}  // namespace
