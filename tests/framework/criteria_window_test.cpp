// The criteria window pattern built from a declaration: a key prompt that answers its box's
// text at a fixed width, cut when longer, or "NOSHOW", in the caller's hand-back variable
// and as its own answer to a caller that opened it by name.

#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/base/pick_call.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/patterns/criteria_window.h"
#include "support/boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tav;
using namespace tav::framework;

namespace {

// Runs a key prompt built by rangePrompt and compares the answer it leaves behind. The first test
// opens the window directly and reads both the global variable of this name and the window's
// pkeyvalue; the second registers the window under a name and lets callPicker bring the answer
// back.
const QString kHandBack = QStringLiteral("cTradeno");

CriteriaDeclaration rangePrompt()
{
    CriteriaDeclaration d;
    d.caption = QStringLiteral("銷項發票經辦人指定查詢");
    d.controls = {{.kind = ControlKind::fgetkey, .name = QStringLiteral("fgetkey1"), .label = QStringLiteral("序  號"),
                   .lookup = {.picker = QStringLiteral("seekrecpseq"), .table = QStringLiteral("recpseq"),
                              .key = QStringLiteral("tradeno"), .exitcond = true},
                   .start = QString(15, QLatin1Char(' '))}};
    d.answerControl = QStringLiteral("fgetkey1");
    // The box starts with 15 blanks but the answer is 10 wide, so the answer's width comes from
    // here and not from the box's content.
    d.answerWidth = 10;
    d.handBack = kHandBack;
    return d;
}

using CriteriaWindowTest = test::FrameworkSite;

TEST_F(CriteriaWindowTest, AnswersTheBoxAtItsWidthOrNoshow)
{
    // An empty box confirmed and a cancel are different answers: ten blanks against NOSHOW. AB1 is
    // filled up with seven blanks, and the twelve letters lose their last two.
    struct Case {
        const char* typed;   // nullptr: cancel
        QString answer;
    } cases[] = {
        {"AB1", QStringLiteral("AB1       ")},
        {"", QString(10, QLatin1Char(' '))},
        {"ABCDEFGHIJKL", QStringLiteral("ABCDEFGHIJ")},
        {nullptr, QStringLiteral("NOSHOW")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed ? k.typed : "cancel");
        // Emptied for each case, so that an answer left by the case before cannot pass for this
        // one.
        core::globals().setText(kHandBack, QString());
        CriteriaWindow w(rangePrompt());
        w.open();
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("銷項發票經辦人指定查詢"));
        EXPECT_EQ(w.controls()->value(QStringLiteral("fgetkey1")).toString().trimmed(), QString());
        if (k.typed) {
            w.controls()->setValue(QStringLiteral("fgetkey1"), QString::fromLatin1(k.typed));
            QTest::mouseClick(w.Command1, Qt::LeftButton);
        } else {
            QTest::mouseClick(w.Command2, Qt::LeftButton);
        }
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(core::globals().text(kHandBack), k.answer);
        EXPECT_EQ(w.pkeyvalue.toString(), k.answer);
    }
}

TEST_F(CriteriaWindowTest, OpenedByNameItAnswersItsCaller)
{
    core::windowRegistry().add(QStringLiteral("recpisfmt"), core::WindowMode::Modal, CriteriaWindow::factory(rangePrompt()));
    stdforms caller(QStringLiteral("recpseq"));
    // callPicker does not return until the modal window closes, so the typing and the click are
    // queued beforehand and run in that window's own event loop.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<CriteriaWindow*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        w->controls()->setValue(QStringLiteral("fgetkey1"), QStringLiteral("R0001"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    });
    const PickAnswer answer = callPicker(&caller, QStringLiteral("recpisfmt"), QString(), 0, 0, false);
    EXPECT_TRUE(answer.opened);
    EXPECT_EQ(answer.value.toString(), QStringLiteral("R0001     "));
    EXPECT_TRUE(answer.chosen());
}

}  // namespace
