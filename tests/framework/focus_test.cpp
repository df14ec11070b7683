// The entry rule, the leave checks and the key map, on real widgets of a window.

#include "framework/base/focus_controller.h"
#include "framework/base/key_map.h"
#include "framework/base/stdforms.h"
#include "framework/controls/simple_controls.h"
#include "framework/window_test.h"
#include "support/boxes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav::framework;

namespace {

// A window with a plain entry box, a main key box, a box with a leave check and the
// simple controls.
class ControlsWindow : public stdforms {
public:
    ControlsWindow() : stdforms(QStringLiteral("testctl"))
    {
        auto* lay = new QHBoxLayout(this);
        fgetkey1 = addBox(QStringLiteral("fgetkey1"), EntryRule::MainKey);
        getkey1 = addBox(QStringLiteral("getkey1"), EntryRule::Editing);
        checked = addBox(QStringLiteral("checked"), EntryRule::Editing);
        focusController().setLeaveCheck(checked, [this] { return checked->text() != QLatin1String("bad"); });
        free = new QLineEdit(this);
        free->setObjectName(QStringLiteral("free"));
        lay->addWidget(free);
        box = new chkbox(this);
        group = new opkey(this);
        list = new combo(this);
        list->addItems({QStringLiteral("a"), QStringLiteral("b")});
        spinner = new spin(this);
        for (QWidget* w : std::initializer_list<QWidget*>{box, group, list, spinner})
            lay->addWidget(w);
    }
    QLineEdit* addBox(const QString& name, EntryRule rule)
    {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        focusController().join(e, rule);
        installKeyMap(e);
        layout()->addWidget(e);
        return e;
    }
    QLineEdit *fgetkey1, *getkey1, *checked, *free;
    chkbox* box;
    opkey* group;
    combo* list;
    spin* spinner;
};

struct FocusTest : tav::test::WindowTest<ControlsWindow, tav::test::BareSite> {
    void SetUp() override
    {
        make();
        openShown();
        w->free->setFocus();
    }
};

}  // namespace

TEST(EntryRule, StatesByRule)
{
    struct Case {
        EntryRule rule;
        int state;
        bool allowed;
    } cases[] = {
        {EntryRule::Editing, COND_NEW, true},     {EntryRule::Editing, COND_EDIT, true},
        {EntryRule::Editing, COND_IDLE, false},   {EntryRule::Editing, COND_DELETE, false},
        {EntryRule::Editing, COND_UNDO, false},   {EntryRule::MainKey, COND_NEW, true},
        {EntryRule::MainKey, COND_EDIT, false},   {EntryRule::MainKey, COND_IDLE, false},
        {EntryRule::Free, COND_IDLE, true},       {EntryRule::Free, COND_DELETE, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entryAllowed(c.rule, c.state), c.allowed) << int(c.rule) << " " << c.state;
}

TEST_F(FocusTest, IdleControlsRefuseFocusAndInput)
{
    w->pcondflag = COND_IDLE;
    EXPECT_FALSE(focusController().moveFocusTo(w->getkey1));
    EXPECT_EQ(QApplication::focusWidget(), w->free);

    // Mouse and keyboard cannot change the simple controls.
    QTest::mouseClick(w->box, Qt::LeftButton);
    EXPECT_FALSE(w->box->isChecked());
    QTest::mouseClick(w->group->option(2), Qt::LeftButton);
    EXPECT_EQ(w->group->value(), 1);
    const int before = w->spinner->value();
    QTest::keyClick(w->spinner, Qt::Key_Up);
    QWheelEvent wheel(QPointF(5, 5), w->spinner->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->spinner, &wheel);
    EXPECT_EQ(w->spinner->value(), before);
    QTest::keyClick(w->list, Qt::Key_Down);
    EXPECT_EQ(w->list->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->free);
}

TEST_F(FocusTest, EditingControlsTakeInput)
{
    w->pcondflag = COND_EDIT;
    QTest::mouseClick(w->box, Qt::LeftButton);
    EXPECT_TRUE(w->box->isChecked());
    QTest::mouseClick(w->group->option(2), Qt::LeftButton);
    EXPECT_EQ(w->group->value(), 2);
    ASSERT_TRUE(focusController().moveFocusTo(w->getkey1));
    QTest::keyClicks(w->getkey1, "abc");
    EXPECT_EQ(w->getkey1->text(), QStringLiteral("abc"));
}

TEST_F(FocusTest, MainKeyOnlyWhenNew)
{
    w->pcondflag = COND_EDIT;
    EXPECT_FALSE(focusController().moveFocusTo(w->fgetkey1));
    w->pcondflag = COND_NEW;
    EXPECT_TRUE(focusController().moveFocusTo(w->fgetkey1));
}

TEST_F(FocusTest, TabPassesOverRefusedControl)
{
    w->pcondflag = COND_EDIT;
    ASSERT_TRUE(focusController().moveFocusTo(w->getkey1));
    QWidget::setTabOrder(w->getkey1, w->fgetkey1);
    QWidget::setTabOrder(w->fgetkey1, w->free);
    QTest::keyClick(w->getkey1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->free);
}

TEST_F(FocusTest, StateChangeKeepsFocusButStopsInput)
{
    w->pcondflag = COND_EDIT;
    ASSERT_TRUE(focusController().moveFocusTo(w->getkey1));
    w->pcondflag = COND_IDLE;
    EXPECT_EQ(QApplication::focusWidget(), w->getkey1);
    QTest::keyClicks(w->getkey1, "x");
    EXPECT_TRUE(w->getkey1->text().isEmpty());
    QTest::keyClick(w->getkey1, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w->getkey1);
}

TEST_F(FocusTest, RefusedLeaveKeepsFocus)
{
    w->pcondflag = COND_EDIT;
    ASSERT_TRUE(focusController().moveFocusTo(w->checked));
    w->checked->setText(QStringLiteral("bad"));
    // By code, by Tab and by a click the focus stays; the click does not reach its target.
    EXPECT_FALSE(focusController().moveFocusTo(w->getkey1));
    EXPECT_EQ(QApplication::focusWidget(), w->checked);
    QTest::keyClick(w->checked, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->checked);
    QTest::mouseClick(w->box, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w->checked);
    EXPECT_FALSE(w->box->isChecked());
    EXPECT_FALSE(focusController().checkFocusedLeave());
    w->checked->setText(QStringLiteral("good"));
    EXPECT_TRUE(focusController().checkFocusedLeave());
    EXPECT_TRUE(focusController().moveFocusTo(w->getkey1));
}

// In the program's workspace a press on a toolbar button (no focus by click) gives the focus
// to the window's frame, which hands it back to the control that had it, before the press
// reaches the button. When that control is refused then (Undo left the focus on it), the
// press went elsewhere and is not the control's: its first click in Edit ticks it.
TEST_F(FocusTest, AFocusHandedBackDuringAPressElsewhereSwallowsNoLaterClick)
{
    auto* toolbarButton = new QPushButton(QStringLiteral("修改"), w.get());
    toolbarButton->setFocusPolicy(Qt::TabFocus);
    w->layout()->addWidget(toolbarButton);
    QTest::qWait(50);
    w->pcondflag = COND_EDIT;
    QTest::mouseClick(w->box, Qt::LeftButton);
    ASSERT_TRUE(w->box->isChecked());
    w->pcondflag = COND_IDLE;   // undone: the box keeps the focus but takes no input
    w->box->setChecked(false);

    // The frame's hand-back, as the workspace does it on the press: frame first, then the box.
    struct HandBack : QObject {
        QWidget *button, *box;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == button && e->type() == QEvent::MouseButtonPress) {
                box->window()->setFocus(Qt::MouseFocusReason);
                box->setFocus(Qt::OtherFocusReason);
            }
            return false;
        }
    } handBack;
    handBack.button = toolbarButton;
    handBack.box = w->box;
    qApp->installEventFilter(&handBack);   // runs before the controller's filter
    QTest::mouseClick(toolbarButton, Qt::LeftButton);
    qApp->removeEventFilter(&handBack);

    w->pcondflag = COND_EDIT;   // the button's Edit
    QTest::mouseClick(w->box, Qt::LeftButton);
    EXPECT_TRUE(w->box->isChecked()) << "the first click in Edit ticks the box";
}

TEST_F(FocusTest, FunctionKeysMoveToTargets)
{
    w->pcondflag = COND_EDIT;
    w->pfocus_f8 = QStringLiteral("checked");
    w->pfocus_f9 = QStringLiteral("nosuchbox");
    ASSERT_TRUE(focusController().moveFocusTo(w->getkey1));
    QTest::keyClick(w->getkey1, Qt::Key_F8);
    EXPECT_EQ(QApplication::focusWidget(), w->checked);
    // F5 to the main key box in the edit state, F9 to nothing, F10 unset: the focus stays.
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F9, Qt::Key_F10}) {
        QTest::keyClick(w->checked, k);
        EXPECT_EQ(QApplication::focusWidget(), w->checked) << k;
    }
    QTest::keyClick(w->checked, Qt::Key_F7);
    EXPECT_EQ(QApplication::focusWidget(), w->getkey1);
}

TEST_F(FocusTest, EnterMovesOn)
{
    w->pcondflag = COND_EDIT;
    QWidget::setTabOrder(w->getkey1, w->checked);
    ASSERT_TRUE(focusController().moveFocusTo(w->getkey1));
    QTest::keyClick(w->getkey1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->checked);
}

TEST(SimpleControls, Defaults)
{
    chkbox box;
    EXPECT_EQ(box.text(), QStringLiteral("說明"));
    EXPECT_FALSE(box.isChecked());
    opkey group;
    EXPECT_EQ(group.option(1)->text(), QStringLiteral("Option1"));
    EXPECT_EQ(group.option(2)->objectName(), QStringLiteral("Option2"));
    EXPECT_EQ(group.value(), 1);
    scmdbtn button;
    EXPECT_EQ(button.text(), QStringLiteral("Command1"));
    EXPECT_FALSE(focusController().joined(&button));
    combo list;
    EXPECT_FALSE(list.pdropdown);
}
