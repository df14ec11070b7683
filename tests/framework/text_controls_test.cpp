// The text controls on a real window: the empty value selected on entry, the phrase picker
// appending to the trimmed text, the memo box's editing by state.

#include "core/window_registry.h"
#include "framework/base/stdforms.h"
#include "framework/controls/getkey.h"
#include "framework/controls/stextbox.h"
#include "framework/controls/textget.h"
#include "framework/window_test.h"
#include "support/boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// Drives three text controls in one window with simulated focus, keys and double-clicks and checks
// the text, selection or focus that results. The registry builds the phrase picker itself, so a
// test hands it its answer through this shared variable, set before the double-click that opens
// the picker. The picker then answers on its own, with no user input. The fixture starts each test
// in the edit state; tests of the idle state switch to it afterwards.
QVariant g_phrase;

class PhrasePicker : public stdforms {
public:
    PhrasePicker() : stdforms(QStringLiteral("seekphra"))
    {
        // The zero timer fires only when an event loop runs, so the answer comes after
        // construction; with `this` as context it is dropped if the picker is destroyed first.
        QTimer::singleShot(0, this, [this] {
            pkeyvalue = g_phrase;
            done(1);
        });
    }
};

class TextWindow : public stdforms {
public:
    TextWindow() : stdforms(QStringLiteral("testtext"))
    {
        auto* lay = new QVBoxLayout(this);
        field = new getkey(this);
        field->penablephrase = true;
        box = new stextbox(this);
        memo = new textget(this);
        memo->penablephrase = true;
        for (QWidget* w : std::initializer_list<QWidget*>{field, box, memo})
            lay->addWidget(w);
    }
    // All three are children of the window, which deletes them.
    getkey* field;
    stextbox* box;
    textget* memo;
};

struct TextControlsTest : test::WindowTest<TextWindow, test::BareSite> {
    void SetUp() override
    {
        core::windowRegistry().add(QStringLiteral("seekphra"), core::WindowMode::Modal,
                                   [](const core::WindowArgs&) { return new PhrasePicker; });
        // The state is set before opening, so the window is already in edit when it is shown.
        make().pcondflag = COND_EDIT;
        openShown();
    }
};

TEST_F(TextControlsTest, APhraseIsAppendedToTheTrimmedText)
{
    // Both sides are trimmed: "  貨到  " gives "貨到", the padded answer gives "付款". The answer NOSHOW
    // leaves the text as it was.
    struct Case {
        const char* before;
        const char* answer;
        const char* after;
    } cases[] = {{"  貨到  ", "付款                ", "貨到付款"},
                 {"", "現金", "現金"},
                 {"原文", "NOSHOW", "原文"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.after);
        g_phrase = QString::fromUtf8(k.answer);
        w->field->setValue(QString::fromUtf8(k.before));
        w->field->Text1->setFocus();
        QTest::mouseDClick(w->field->Text1, Qt::LeftButton);
        EXPECT_EQ(w->field->value(), QString::fromUtf8(k.after));
        EXPECT_EQ(w->pfuture2.toString(), QString());   // no key box's check is skipped for it
    }
}

TEST_F(TextControlsTest, TheMemoKeepsThePhraseAsAnswered)
{
    g_phrase = QStringLiteral("備註一    ");
    w->memo->setPlainText(QStringLiteral(" 先 "));
    w->memo->setFocus();
    // A scroll area takes its mouse events through its viewport, so the click goes there.
    QTest::mouseDClick(w->memo->viewport(), Qt::LeftButton);
    // Only the existing text is trimmed, " 先 " to "先"; the answer keeps its four trailing blanks,
    // unlike in the field.
    EXPECT_EQ(w->memo->toPlainText(), QStringLiteral("先備註一    "));
    EXPECT_FALSE(w->memo->isReadOnly());
}

TEST_F(TextControlsTest, NothingInTheIdleStateOrWithoutThePhraseSwitch)
{
    g_phrase = QStringLiteral("不應出現");
    w->box->setText(QStringLiteral("x"));
    w->box->setFocus();
    QTest::mouseDClick(w->box, Qt::LeftButton);   // neither phrase nor calendar on
    EXPECT_EQ(w->box->text(), QStringLiteral("x"));
    // The field has its phrase switch on, so here the idle state alone must stop the picker.
    w->pcondflag = COND_IDLE;
    w->field->setValue(QStringLiteral("y"));
    QTest::mouseDClick(w->field->Text1, Qt::LeftButton);
    EXPECT_EQ(w->field->value(), QStringLiteral("y"));
}

TEST_F(TextControlsTest, AnEmptyValueIsSelectedOnEntry)
{
    // Zeros, blanks and a date with nothing but its slashes count as empty.
    struct Case {
        const char* value;
        bool selected;
    } cases[] = {{"0", true}, {"0.00", true}, {"   ", true}, {"  /  /    ", true}, {"12", false}, {"abc", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        // Focus must leave the box first, as setting it on a widget that already has it is no new
        // entry.
        w->field->Text1->setFocus();
        w->box->setText(QString::fromLatin1(k.value));
        w->box->setFocus(Qt::MouseFocusReason);   // Tab selects every text by the toolkit's own rule
        QCoreApplication::processEvents();
        // Text that ends up empty has nothing to select, so it passes as selected.
        EXPECT_EQ(w->box->hasSelectedText() || w->box->text().isEmpty(), k.selected);
    }
    w->field->Text1->setFocus();
    w->box->setText(QStringLiteral("0"));
    w->box->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(w->box, QStringLiteral("7"));
    EXPECT_EQ(w->box->text(), QStringLiteral("7"));   // typing replaces the 0
}

TEST_F(TextControlsTest, TheMemoIsReadOnlyOutsideTheEditStates)
{
    w->memo->setFocus();
    EXPECT_FALSE(w->memo->isReadOnly());
    // Leaving the memo before the state changes makes the next setFocus() a fresh entry.
    w->field->Text1->setFocus();
    w->pcondflag = COND_IDLE;
    w->memo->setFocus(Qt::OtherFocusReason);
    EXPECT_NE(QApplication::focusWidget(), w->memo);   // the entry rule refuses it
}

}  // namespace
