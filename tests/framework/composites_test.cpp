// The classes that no window places, on a real window: the composites' members, the
// slider box by state, the output-choice panel, the mail button through the prompt layer,
// the picture field in a memo field and the list box's edit menu.

#include "core/param_catalogue.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/getkey.h"
#include "framework/controls/lbox.h"
#include "framework/controls/msmail.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/composites.h"
#include "framework/panels/getphoto.h"
#include "framework/panels/getslider.h"
#include "framework/panels/pchoice_p.h"
#include "framework/window_test.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "support/boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// Hosts one instance of each control under test in a real form, since they need a window around
// them for its state, session and name lookup. As children of the form they are deleted with it.
class PanelWindow : public stdforms {
public:
    PanelWindow() : stdforms(QStringLiteral("testpanel"))
    {
        auto* lay = new QVBoxLayout(this);
        two = new dbgetkey(this);
        three = new db3getkey(this);
        keys = new dbfgetkey(this);
        dates = new dbwgetkey(this);
        slider = new getslider(this);
        output = new pchoice_p(this);
        mail = new msmail(this);
        photo = new getphoto(this);
        list = new lbox(this);
        // The list type is spelled out because the pointers have different classes, from which the
        // loop could not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{two, three, keys, dates, slider, output, mail, photo, list})
            lay->addWidget(w);
    }
    dbgetkey* two;
    db3getkey* three;
    dbfgetkey* keys;
    dbwgetkey* dates;
    getslider* slider;
    pchoice_p* output;
    msmail* mail;
    getphoto* photo;
    lbox* list;
};

class UnplacedTest : public test::WindowTest<PanelWindow> {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        make();
        // The state is set before the window is shown, so the controls come up ready for editing;
        // tests that need another state change it themselves.
        w->pcondflag = COND_EDIT;
        openShown({}, false);
    }
};

TEST_F(UnplacedTest, TheCompositesMembers)
{
    EXPECT_EQ(w->two->Slabel1->text(), QStringLiteral("說明"));
    EXPECT_EQ(w->three->Slabel3->text(), QStringLiteral("說明"));
    EXPECT_EQ(w->keys->Bgetkey2->objectName(), QStringLiteral("Bgetkey2"));
    EXPECT_EQ(w->keys->Bgetkey1->pshowselect, QStringLiteral("ctm"));   // a key box as its class has it
    // The sizes are asserted first, because the checks below index both lists and would read past
    // the end of a shorter one.
    ASSERT_EQ(w->dates->buttons.size(), 4u);
    ASSERT_EQ(w->dates->dates.size(), 7u);
    EXPECT_TRUE(w->dates->buttons[0]->text().isEmpty());
    EXPECT_FALSE(w->dates->dates[2]->isVisible());   // Stextbox3
    EXPECT_TRUE(w->dates->dates[3]->isVisible());
    EXPECT_FALSE(w->dates->dates[0]->inputMask().isEmpty());   // only a date goes in
    // Names count from 1 and the list from 0, so Stextbox7 is dates[6]. The lookup goes through
    // the composite's own name in the window, dbwgetkey1.
    EXPECT_EQ(w->resolve(QStringLiteral("dbwgetkey1.Stextbox7")), w->dates->dates[6]);
}

TEST_F(UnplacedTest, TheSliderBoxFollowsTheSliderWhileEditing)
{
    EXPECT_EQ(w->slider->Getkey1->Label1->text(), QStringLiteral("目前刻度"));
    // Each step uses a new number, since a slider signals only a real change of its value.
    w->slider->Olecontrol1->setValue(42);
    EXPECT_EQ(w->slider->Getkey1->value(), QStringLiteral("42"));
    w->pcondflag = COND_IDLE;
    // In the idle state the slider itself moves to 7 but the box keeps 42; it follows again, to 9,
    // once the state is COND_NEW.
    w->slider->Olecontrol1->setValue(7);
    EXPECT_EQ(w->slider->Getkey1->value(), QStringLiteral("42"));
    w->pcondflag = COND_NEW;
    w->slider->Olecontrol1->setValue(9);
    EXPECT_EQ(w->slider->Getkey1->value(), QStringLiteral("9"));
}

TEST_F(UnplacedTest, TheOutputChoicePanel)
{
    EXPECT_EQ(w->output->Label1->text(), QStringLiteral("輸出方式"));
    EXPECT_EQ(w->output->devset->value(), 2);
    EXPECT_EQ(w->output->devset->option(3)->text(), QStringLiteral("檔  案"));
    struct Case {
        const char* mark85;
        const char* dialog;
    } cases[] = {{"0", "印表機設定"}, {"1", "版面設定"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mark85);
        // One panel serves both cases, so the mark must be read at the click. A value remembered
        // from construction would open the same dialog twice.
        ASSERT_TRUE(core::setMark(core::param::mark85_pagesetup, QString::fromLatin1(k.mark85)));
        test::Boxes boxes;
        boxes.expect(QString::fromUtf8(k.dialog), false);
        QTest::mouseClick(w->output->prnsetbtn, Qt::LeftButton);
    }
    // The mark is put back to 0, so the setting does not leak into whatever runs next.
    core::setMark(core::param::mark85_pagesetup, QStringLiteral("0"));
    {
        test::Boxes boxes;   // OK has no action of its own
        QTest::mouseClick(w->output->goprnbtn, Qt::LeftButton);
    }
    QTest::mouseClick(w->output->exitbtn, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(UnplacedTest, TheMailButton)
{
    // The file has to exist, because the button checks the attachment before it hands anything
    // over; the second case shows the refusal.
    const QString attachment = site.path(QStringLiteral("清單.txt"));
    QFile f(attachment);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The outer blanks here and in the subject and attachment must be gone from the command line
    // expected below.
    w->mail->pmailaddr = QStringLiteral("  office@example.com ");
    w->mail->pmaisub = QStringLiteral(" 發票 ");
    w->mail->pmailtext = QStringLiteral("本期發票");
    w->mail->pmailattach = attachment + QStringLiteral("  ");
    // A marker value: a successful send must leave pkeyvalue as it was, while the missing
    // attachment below sets it to false.
    w->pkeyvalue = QStringLiteral("原值");
    {
        test::Boxes boxes;
        // The address stands after a lone --, the usual end of options, so even one beginning with
        // a dash would not be read as an option.
        boxes.expect(QStringLiteral("--subject 發票 --body 本期發票 --attach ") + attachment
                     + QStringLiteral(" -- office@example.com"));
        boxes.expect(QStringLiteral("傳送完成!"));
        QTest::mouseClick(w->mail->SCMDBTN1, Qt::LeftButton);
    }
    EXPECT_EQ(w->pkeyvalue.toString(), QStringLiteral("原值"));

    w->mail->pmailattach = site.path(QStringLiteral("沒有.txt"));
    {
        test::Boxes boxes;   // a missing attachment: nothing handed over
        boxes.expect(QStringLiteral("不存在或無法讀取"));
        QTest::mouseClick(w->mail->SCMDBTN1, Qt::LeftButton);
    }
    EXPECT_EQ(w->pkeyvalue, QVariant(false));

    // Without an attachment the third case passes the file check and gets as far as starting the
    // mail client.
    w->mail->pmailattach.clear();
    test::Boxes boxes;   // the mail client could not be started
    boxes.expect(QStringLiteral("傳郵件"), false);
    boxes.expect(QStringLiteral("郵件未傳送"));
    QTest::mouseClick(w->mail->SCMDBTN1, Qt::LeftButton);
}

TEST_F(UnplacedTest, ThePictureFieldHoldsTheChosenPicture)
{
    const QString bmp = site.path(QStringLiteral("p.bmp"));
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(bmp, "BMP"));
    store::DataSession& s = sessionOf(w.get());
    store::FieldDef memo{QStringLiteral("gphoto"), store::FieldType::Memo};
    // One row with an empty memo stands in for a record. The panel is given no cursor, so besides
    // the field name gphoto it depends on the session's selection, made below.
    store::Cursor* row = s.query(QStringLiteral("SELECT '' AS gphoto"), {}, QStringLiteral("pic"), {memo});
    ASSERT_TRUE(row && row->goTop());
    s.select(QStringLiteral("pic"));
    EXPECT_EQ(w->photo->Slabel1->text(), QStringLiteral("照片處理"));

    w->pcondflag = COND_IDLE;
    {
        test::Boxes boxes;   // the buttons cannot be used in the idle state
        QTest::mouseClick(w->photo->Scmdbtn1, Qt::LeftButton);
        // Called directly as well, because a click on a disabled button would not show whether the
        // method itself minds the state.
        w->photo->addPicture();
    }
    w->pcondflag = COND_EDIT;
    test::Boxes boxes;
    boxes.expect(QStringLiteral("請選一張圖形檔:"), bmp);
    QTest::mouseClick(w->photo->Scmdbtn1, Qt::LeftButton);
    // The chosen picture must arrive in both places, the memo of the current row and the label on
    // the panel.
    EXPECT_FALSE(row->value(QStringLiteral("gphoto")).toString().isEmpty());
    EXPECT_FALSE(w->photo->photokey->pixmap().isNull());
    boxes.expect(QStringLiteral(".bmp"), true);   // a copy opened in the desktop's program
    QTest::mouseClick(w->photo->Scmdbtn2, Qt::LeftButton);

    boxes.expect(QStringLiteral("請選一張圖形檔:"), site.path(QStringLiteral("none.bmp")));
    boxes.expect(QStringLiteral("無法讀取"));
    // Taken after the first picture went in, so it is not empty, and a failed choice that cleared
    // the memo would be noticed.
    const QString before = row->value(QStringLiteral("gphoto")).toString();
    QTest::mouseClick(w->photo->Scmdbtn1, Qt::LeftButton);
    EXPECT_EQ(row->value(QStringLiteral("gphoto")).toString(), before);
}

TEST_F(UnplacedTest, TheListBoxsEditMenu)
{
    w->list->addItems({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    // The test deletes this menu at its end. The actions are triggered by position, so the
    // captions checked first also guard the indexes 0, 2 and 3 used below.
    QMenu* menu = w->list->editMenu();
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("剪  下"), QStringLiteral("覆  製"), QStringLiteral("貼 上"),
                                     QStringLiteral("全 選")}));
    // Cutting 乙 from 甲, 乙, 丙 leaves 甲, 丙. Pasting it before row 0 gives 乙, 甲, 丙, and selecting all
    // then finds three entries.
    w->list->item(1)->setSelected(true);
    menu->actions()[0]->trigger();   // cut
    EXPECT_EQ(w->list->count(), 2);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("乙"));
    // The paste goes by the current entry and not by the selection, so the row is set explicitly
    // after the cut.
    w->list->setCurrentRow(0);
    menu->actions()[2]->trigger();   // paste before the current entry
    EXPECT_EQ(w->list->item(0)->text(), QStringLiteral("乙"));
    menu->actions()[3]->trigger();
    EXPECT_EQ(w->list->selectedItems().size(), 3);
    delete menu;
}

}  // namespace
