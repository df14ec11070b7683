// The key boxes on a real window over the real tables: the leave check in its order, the
// picker call with the skip-once mark, the main-key rules and the upper-case switch.

#include "core/param_catalogue.h"
#include "core/window_registry.h"
#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/fgetkey.h"
#include "framework/window_test.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "support/boxes.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// A pick window that answers at once with the scripted answer (or, with an empty script,
// keeps the value it was opened with, as closing by the title bar does).
QVariant g_pickAnswer;
// What the last TestPicker was opened with, kept for the tests because that window is gone by the
// time they look.
PickArgs g_pickArgs;

class TestPicker : public stdforms {
public:
    explicit TestPicker(const core::WindowArgs& args) : stdforms(QStringLiteral("seekctm"))
    {
        g_pickArgs = pickArgs(args.extra);
        // Starting from the value it was opened with is what makes an unscripted picker hand the
        // same value back.
        pkeyvalue = g_pickArgs.value;
        // The closing waits for the event loop, because the window is still under construction
        // here and cannot be finished before it is run. With the window as context, the call is
        // dropped if the window goes first.
        QTimer::singleShot(0, this, [this] {
            // Only an invalid variant means "no script"; an empty string would still be given as
            // an answer.
            if (g_pickAnswer.isValid())
                pkeyvalue = g_pickAnswer;
            done(1);
        });
    }
};

// The number box is set up as a main key over outrecp. The customer box keeps its defaults, which
// the tests show to look up ctm, and the bare box gets its table only in the test that needs it.
class KeyWindow : public stdforms {
public:
    KeyWindow() : stdforms(QStringLiteral("testkey"))
    {
        auto* lay = new QVBoxLayout(this);
        number = new fgetkey(this, QStringLiteral("fgetkey1"));
        number->pshowform = QStringLiteral("seekoutrecp");
        number->pshowselect = QStringLiteral("outrecp");
        number->pshoworder = QStringLiteral("outrecpn");
        number->pshowkey = QStringLiteral("recpno");
        number->pmainkey = true;
        customer = new fgetkey(this, QStringLiteral("fgetkey2"));
        bare = new bgetkey(this);
        other = new QLineEdit(this);
        for (QWidget* w : std::initializer_list<QWidget*>{number, customer, bare, other})
            lay->addWidget(w);
    }
    fgetkey* number;
    fgetkey* customer;
    bgetkey* bare;
    QLineEdit* other;
};

class KeyBoxTest : public test::WindowTest<KeyWindow> {
protected:
    // Rows, picker and an empty script are in place before the window is made. It opens in the
    // edit state with the focus on the plain box, so a test has to enter the key box itself.
    void SetUp() override
    {
        FrameworkSite::SetUp();
        exec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname) VALUES ('C001', '甲'), ('C002', '乙')"));
        exec(QStringLiteral("INSERT INTO outrecp (recpno) VALUES ('AB00000001')"));
        core::windowRegistry().add(QStringLiteral("seekctm"), core::WindowMode::Modal,
                                   [](const core::WindowArgs& a) { return new TestPicker(a); });
        // The script is a global, so an answer from the test before would otherwise be given
        // again.
        g_pickAnswer = QVariant();
        make();
        w->pcondflag = COND_EDIT;
        openShown();
        w->other->setFocus();
    }
    // Types `text` into `box` and tabs out of it; true when the focus left.
    bool typeAndLeave(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::TabFocusReason);
        // A box that refuses the entry also gives false, so false alone does not tell a refused
        // entry from a refused leave.
        if (QApplication::focusWidget() != box)
            return false;
        // The old text is removed by hand because typing an empty text sends no keys and would
        // leave it standing.
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        return QApplication::focusWidget() != box;
    }
};

// The two boxes check in opposite directions: the customer must exist in its table, the main key
// must not. So C999 is refused as a customer, and AB00000001 is refused as a new number while
// AB00000002 passes. Trailing blanks do not matter to the look-up, a leading one does.
TEST_F(KeyBoxTest, LeaveCheckTable)
{
    struct Case {
        const char* what;
        bool mainKey;
        int state;
        const char* value;
        bool exitcond;
        const char* message;   // nullptr: accepted without a message
    } cases[] = {
        {"empty value", false, COND_EDIT, "", false, nullptr},
        {"empty main key", true, COND_NEW, "", false, nullptr},
        {"existing code", false, COND_EDIT, "C001", false, nullptr},
        {"existing code, trailing blanks", false, COND_EDIT, "C001  ", false, nullptr},
        {"missing code", false, COND_EDIT, "C999", false, "此資料不在檔內"},
        {"missing code, leading blank counts", false, COND_EDIT, " C001", false, "此資料不在檔內"},
        {"missing code accepted by pexitcond", false, COND_EDIT, "C999", true, nullptr},
        {"missing code in a new record", false, COND_NEW, "C999", false, "此資料不在檔內"},
        {"existing number as a new key", true, COND_NEW, "AB00000001", false, "此編號已存在檔內"},
        {"new number as a new key", true, COND_NEW, "AB00000002", false, nullptr},
        {"a quote is only a value", false, COND_EDIT, "C' OR '1'='1", false, "此資料不在檔內"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The state comes before the typing, since the main key box takes the focus only in a new
        // record.
        w->pcondflag = k.state;
        fgetkey* box = k.mainKey ? w->number : w->customer;
        box->pexitcond = k.exitcond;
        test::Boxes boxes;
        if (k.message)
            boxes.expect(QString::fromUtf8(k.message));
        const bool left = typeAndLeave(box->Text1, QString::fromUtf8(k.value));
        // A message and a held focus go together: the box may be left exactly when no message is
        // expected.
        EXPECT_EQ(left, k.message == nullptr);
        EXPECT_EQ(box->value(), QString::fromUtf8(k.value));   // kept for correction
        box->pexitcond = false;
        // The value is emptied before the focus moves, because a refused code would hold the focus
        // in the box and spoil the next case; an empty value passes the check.
        box->setValue(QString());
        w->other->setFocus();
    }
}

// Takes the same boxes through three states: in edit only the customer opens, in a new record the
// main key does too, and when idle neither the customer nor the bare box takes the focus.
TEST_F(KeyBoxTest, EntryRuleOfTheMainKey)
{
    w->pcondflag = COND_EDIT;
    EXPECT_FALSE(focusController().moveFocusTo(w->number));
    EXPECT_TRUE(focusController().moveFocusTo(w->customer));
    w->pcondflag = COND_NEW;
    EXPECT_TRUE(focusController().moveFocusTo(w->number));
    w->other->setFocus();
    w->pcondflag = COND_IDLE;
    EXPECT_FALSE(focusController().moveFocusTo(w->customer));
    EXPECT_FALSE(focusController().moveFocusTo(w->bare));
}

TEST_F(KeyBoxTest, APickedValuePassesOnceWithoutALookUp)
{
    g_pickAnswer = QStringLiteral("C777");   // no such customer
    w->customer->setValue(QStringLiteral("C0"));
    w->customer->Text1->setFocus();
    QTest::keyClick(w->customer->Text1, Qt::Key_F2);
    // The offscreen platform gives the activation back to the window in its own time.
    for (int i = 0; i < 200 && QApplication::activeWindow() != w.get(); ++i)
        QTest::qWait(10);
    // Without an active window there is no focus widget to compare, so the test stops here rather
    // than fail on the focus below.
    ASSERT_EQ(QApplication::activeWindow(), w.get());
    EXPECT_EQ(w->customer->value(), QStringLiteral("C777"));
    // Set when the picker gave a value; after a cancelled pick it stays false.
    EXPECT_TRUE(w->pshowmark);
    EXPECT_EQ(g_pickArgs.value.toString(), QStringLiteral("C0"));
    EXPECT_EQ(g_pickArgs.row, 5);
    EXPECT_EQ(g_pickArgs.column, 20);
    // The skip-once mark: it stays from the pick until the next leave check, which uses it up and
    // leaves the text empty, as checked below.
    EXPECT_EQ(w->pfuture2.toString(), QStringLiteral("WINDOWS"));
    EXPECT_EQ(QApplication::focusWidget(), w->customer->Text1);
    {
        test::Boxes boxes;   // the first check after the picker: no look-up, no message
        QTest::keyClick(w->customer->Text1, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), w->customer->Text1);
    }
    EXPECT_EQ(w->pfuture2.toString(), QString());
    test::Boxes boxes;   // every later check looks up again
    boxes.expect(QStringLiteral("此資料不在檔內"));
    // The same C777 is now looked up like a typed code, is not found and keeps the focus in the
    // box.
    w->customer->Text1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->customer->Text1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->customer->Text1);
}

TEST_F(KeyBoxTest, ACancelledPickerKeepsTheValueAndTheRow)
{
    store::DataSession& s = sessionOf(w.get());
    ASSERT_TRUE(s.openTable(QStringLiteral("ctm"), QString(), store::Buffering::Table));
    store::Cursor* c = s.cursor(QStringLiteral("ctm"));
    // The second row is chosen so that a picker moving the cursor back to the top would be
    // noticed.
    ASSERT_TRUE(c->goTo(2));
    // This word, here with trailing blanks, is the answer for a cancelled pick and must not land
    // in the box as a value.
    g_pickAnswer = QStringLiteral("NOSHOW   ");
    w->bare->setText(QStringLiteral("C002"));
    w->bare->setFocus();
    QTest::mouseDClick(w->bare, Qt::LeftButton);
    EXPECT_EQ(w->bare->text(), QStringLiteral("C002"));
    EXPECT_FALSE(w->pshowmark);
    EXPECT_EQ(c->recno(), 2);
    EXPECT_EQ(s.selectedAlias(), QStringLiteral("ctm"));
}

// Closing without a choice is not a cancel: the picker answers the C001 it was opened with, and
// pshowmark is set as for a picked value.
TEST_F(KeyBoxTest, ThePickerIsClosedOtherwiseAndAnswersTheValue)
{
    w->customer->setValue(QStringLiteral("C001"));
    w->customer->Text1->setFocus();
    QTest::keyClick(w->customer->Text1, Qt::Key_F2);   // no scripted answer: the value comes back
    EXPECT_EQ(w->customer->value(), QStringLiteral("C001"));
    EXPECT_TRUE(w->pshowmark);
}

TEST_F(KeyBoxTest, NoPickerOutsideTheEntryRule)
{
    g_pickAnswer = QStringLiteral("C002");
    w->pcondflag = COND_IDLE;
    // Called directly, past the key and the focus, so it is pick itself that has to respect the
    // idle state.
    w->customer->keyBox().pick();
    EXPECT_EQ(w->customer->value(), QString());
    // No mark may be left behind, or the next leave check would be skipped without a pick.
    EXPECT_EQ(w->pfuture2.toString(), QString());
}

TEST_F(KeyBoxTest, UndoLeavesABadCodeWithoutAMessage)
{
    w->customer->setValue(QStringLiteral("C999"));
    w->customer->Text1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w->customer->Text1);
    // No message is expected, though the same C999 is refused with one in the edit state.
    test::Boxes boxes;
    w->pcondflag = COND_UNDO;   // as the toolbar's undo sets it before it moves the focus
    w->other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), w->other);
}

TEST_F(KeyBoxTest, BareBoxTrimsOrNotByParameter61)
{
    w->bare->pshowselect = QStringLiteral("ctm");
    for (const char* mark61 : {"0", "1"}) {
        SCOPED_TRACE(mark61);
        // The box exists before the parameter changes, so the mark has to be read at the check and
        // not when the box is made.
        ASSERT_TRUE(core::setMark(core::param::mark61_slowcheck, QString::fromLatin1(mark61)));
        test::Boxes boxes;
        const bool slow = QLatin1String(mark61) == QLatin1String("1");
        if (slow)
            boxes.expect(QStringLiteral("此資料不在檔內"));
        // With mark 0 the leading blank is trimmed, C001 is found and the focus leaves. With mark
        // 1 " C001" is looked up as typed, is not found and the focus stays.
        EXPECT_EQ(typeAndLeave(w->bare, QStringLiteral(" C001")), !slow);
        w->bare->clear();
        w->other->setFocus();
    }
}

TEST_F(KeyBoxTest, UpperCaseByParameter80AtCreation)
{
    // Has to come before the box is made, because the switch is read at its creation.
    ASSERT_TRUE(core::setMark(core::param::mark80_upperkey, QStringLiteral("1")));
    fgetkey upper(w.get(), QStringLiteral("fgetkey3"));
    // A child added to a window already on screen stays hidden until it is shown, and a hidden box
    // cannot take the focus.
    upper.show();
    upper.Text1->setFocus();
    QTest::keyClicks(upper.Text1, QStringLiteral("c0a1"));
    EXPECT_EQ(upper.value(), QStringLiteral("C0A1"));
    QTest::keyClicks(w->bare, QStringLiteral("ab"));   // made before the switch: as typed
    EXPECT_EQ(w->bare->text(), QStringLiteral("ab"));
}

}  // namespace
