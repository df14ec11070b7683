/*
 * Runs the message box function against boxes that really appear and against scripted ones that
 * only record. Where the look of a box matters, a zero timer is queued before the blocking call;
 * it fires inside the modal loop, copies what is on screen and clicks a button, and the call then
 * returns the answer. Where the text or the answer is enough, a test::Boxes or ui::Answerer in
 * scope takes the box's place. The wait window tests hand a local widget to setMainWindow and set
 * it back to null before that widget goes out of scope, because the pointer outlives the test.
 */
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/wait_window.h"
#include "support/boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// A copy taken while the box is open, because the checks run after msgbox has returned and the box
// is closed.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    // Stays NoButton if the box has no default, so the comparison fails cleanly.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QStringList buttonTexts;
};

// Shows `text` as a real box and presses `press` on it once it is on screen.
int showAndPress(const QString& text, QMessageBox::StandardButton press, SeenBox& seen)
{
    // Has to be queued before msgbox, which blocks until the box is answered; the modal loop then
    // runs it. Capturing by reference works because showAndPress is still waiting in msgbox at
    // that moment.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves the lambda alone, before the null pointer is used.
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << box->standardButton(b);
            seen.buttonTexts << b->text();
        }
        if (box->defaultButton())
            seen.defaultButton = box->standardButton(box->defaultButton());
        // The click ends the modal loop, so everything has to be read from the box before it.
        QTest::mouseClick(box->button(press), Qt::LeftButton);
    });
    return ui::msgbox(text);
}

}  // namespace

// The first letter of the text picks caption, icon and buttons and is cut off before display,
// hence mid(1) below. The answers are the numbers of the Windows message box: OK 1, Cancel 2,
// Abort 3, Retry 4, Ignore 5, Yes 6, No 7.
TEST(Msgbox, EveryKindShowsItsBoxAndReturnsTheAnswerOfThePressedButton)
{
    using B = QMessageBox;
    // The first entry of `buttons` is also the expected default button, so its place in the list
    // matters.
    struct Case {
        QString text;
        QString title;
        B::Icon icon;
        QList<B::StandardButton> buttons;
        B::StandardButton press;
        int answer;
    } cases[] = {
        {"S資料已存檔", "訊息視窗", B::Information, {B::Ok}, B::Ok, 1},
        {"W資料不在檔內", "警示視窗", B::Critical, {B::Ok}, B::Ok, 1},
        {"X日期未輸入", "警示視窗", B::Critical, {B::Ok, B::Cancel}, B::Ok, 1},
        {"X日期未輸入", "警示視窗", B::Critical, {B::Ok, B::Cancel}, B::Cancel, 2},
        {"Y確定刪除本筆資料", "選擇視窗", B::Question, {B::Yes, B::No}, B::Yes, 6},
        {"Y確定刪除本筆資料", "選擇視窗", B::Question, {B::Yes, B::No}, B::No, 7},
        {"Z是否存檔", "選擇視窗", B::Question, {B::Yes, B::No, B::Cancel}, B::Cancel, 2},
        {"Z是否存檔", "選擇視窗", B::Question, {B::Yes, B::No, B::Cancel}, B::No, 7},
        {"R重試", "訊息視窗", B::Question, {B::Retry, B::Cancel}, B::Retry, 4},
        {"R重試", "訊息視窗", B::Question, {B::Retry, B::Cancel}, B::Cancel, 2},
        {"I中止重試略過", "訊息視窗", B::Question, {B::Abort, B::Retry, B::Ignore}, B::Abort, 3},
        {"I中止重試略過", "訊息視窗", B::Question, {B::Abort, B::Retry, B::Ignore}, B::Ignore, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " pressing " + std::to_string(c.press));
        // Fresh for each row, since showAndPress appends to its lists.
        SeenBox seen;
        const int answer = showAndPress(c.text, c.press, seen);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.text, c.text.mid(1));
        EXPECT_EQ(seen.icon, c.icon);
        // Compared as sets, because QMessageBox lists its buttons in the layout's order, which
        // depends on the style.
        EXPECT_EQ(QSet<B::StandardButton>(seen.buttons.begin(), seen.buttons.end()),
                  QSet<B::StandardButton>(c.buttons.begin(), c.buttons.end()));
        EXPECT_EQ(seen.defaultButton, c.buttons.first());
    }
}

TEST(Msgbox, StandardButtonsReadInTraditionalChinese)
{
    SeenBox seen;
    showAndPress(QStringLiteral("Y繼續嗎"), QMessageBox::No, seen);
    // A search rather than an equality, so a caption may hold more than the word, such as an
    // access key.
    EXPECT_TRUE(seen.buttonTexts.join(QString()).contains(QStringLiteral("是"))) << seen.buttonTexts.join(' ').toStdString();
    EXPECT_TRUE(seen.buttonTexts.join(QString()).contains(QStringLiteral("否")));
}

TEST(Msgbox, LetterIsReadWithoutCaseAndTheTextTrimmed)
{
    test::Boxes boxes;
    // The expectation leaves out the kind letter, while shown() below reports the text with it, in
    // upper case and trimmed.
    boxes.expect(QStringLiteral("資料不在檔內"), 1);
    EXPECT_EQ(ui::msgbox(QStringLiteral("s   資料不在檔內  ")), 1);
    EXPECT_EQ(boxes.shown(), QStringList{QStringLiteral("S資料不在檔內")});
}

TEST(Msgbox, AnswerIsLeftInNchoice)
{
    test::Boxes boxes;
    boxes.expect(QStringLiteral("確定刪除本筆資料"), ui::IDNO);
    int nchoice = 0;
    EXPECT_EQ(ui::msgbox(QStringLiteral("Y確定刪除本筆資料"), &nchoice), 7);
    EXPECT_EQ(nchoice, 7);
}

TEST(Msgbox, UnknownLetterOrEmptyTextShowsNothing)
{
    test::Boxes boxes;
    // Starts at 9 so that the 0 below proves the variable is written even when no box appears.
    int nchoice = 9;
    EXPECT_EQ(ui::msgbox(QStringLiteral("Q不是種類"), &nchoice), 0);
    EXPECT_EQ(nchoice, 0);
    EXPECT_EQ(ui::msgbox(QString()), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(Msgbox, CarriageReturnsBecomeNewLines)
{
    SeenBox seen;
    showAndPress(QStringLiteral("S第一行\r第二行"), QMessageBox::Ok, seen);
    EXPECT_EQ(seen.text, QStringLiteral("第一行\n第二行"));
}

// Kind C returns 0 at once and leaves its note standing until the user does something in the main
// window.
TEST(WaitWindow, ALaterNoteReplacesTheEarlierAndInputRemovesIt)
{
    QWidget main;
    main.resize(800, 523);
    main.show();
    ui::setMainWindow(&main);
    EXPECT_EQ(ui::msgbox(QStringLiteral("C處理中 1")), 0);
    EXPECT_EQ(ui::msgbox(QStringLiteral("C處理中 2")), 0);
    EXPECT_EQ(ui::waitWindowText(), QStringLiteral("處理中 2"));
    // One child of that name shows that the second note took the first one's place instead of
    // lying over it.
    EXPECT_EQ(main.findChildren<QWidget*>(QStringLiteral("waitWindow")).size(), 1);
    QTest::keyClick(&main, Qt::Key_Space);
    EXPECT_TRUE(ui::waitWindowText().isEmpty());
    ui::setMainWindow(nullptr);
}

TEST(WaitWindow, KindDWaitsForAKeyAndStaysAfterIt)
{
    QWidget main;
    main.show();
    ui::setMainWindow(&main);
    // Queued first, because kind D does not return until a key arrives.
    QTimer::singleShot(0, [&] { QTest::keyClick(&main, Qt::Key_Enter); });
    EXPECT_EQ(ui::msgbox(QStringLiteral("D檢查第一步\r檢查第二步")), 0);
    EXPECT_EQ(ui::waitWindowText(), QStringLiteral("檢查第一步\n檢查第二步"));
    // The wait is over by now: a further key would remove a note of kind C, but this one stays
    // until another note or clearWaitWindow.
    QTest::keyClick(&main, Qt::Key_Space);
    EXPECT_EQ(ui::waitWindowText(), QStringLiteral("檢查第一步\n檢查第二步"));
    ui::msgbox(QStringLiteral("C下一步"));
    EXPECT_EQ(ui::waitWindowText(), QStringLiteral("下一步"));
    ui::clearWaitWindow();
    ui::setMainWindow(nullptr);
}

// With nothing expected, a yes/no question is answered No and a box with OK alone is answered OK,
// so an unforeseen box neither blocks a test nor agrees to anything.
TEST(Answerer, AnUnexpectedBoxIsRecordedAndGetsItsCancellingAnswer)
{
    ui::Answerer answerer;
    EXPECT_EQ(ui::msgbox(QStringLiteral("Y要繼續嗎")), ui::IDNO);
    EXPECT_EQ(ui::msgbox(QStringLiteral("S好了")), ui::IDOK);
    EXPECT_EQ(answerer.unexpected(), (QStringList{QStringLiteral("Y要繼續嗎"), QStringLiteral("S好了")}));
}

TEST(WaitWindow, KindDStaysThroughItsOwnWaitForTheKey)
{
    QWidget main;
    main.show();
    ui::setMainWindow(&main);
    QString duringTheWait;
    // Runs inside the loop in which kind D waits, the one moment when the note could be taken away
    // by its own wait.
    QTimer::singleShot(0, [&] {
        duringTheWait = ui::waitWindowText();
        QTest::keyClick(&main, Qt::Key_Enter);
    });
    ui::msgbox(QStringLiteral("D檢查第一步"));
    EXPECT_EQ(duringTheWait, QStringLiteral("檢查第一步")) << "its loop waits for input, the note stays";
    EXPECT_EQ(ui::waitWindowText(), QStringLiteral("檢查第一步"));
    ui::clearWaitWindow();
    ui::setMainWindow(nullptr);
}

TEST(WaitWindow, EveryBoxAndDialogClearsTheNoteBeforeItAppears)
{
    QWidget main;
    main.show();
    ui::setMainWindow(&main);
    test::Boxes boxes;
    boxes.expect(QStringLiteral("存檔完成")).expect(QStringLiteral("選擇檔案"), QString());
    ui::msgbox(QStringLiteral("C存檔中"));
    ui::msgbox(QStringLiteral("S存檔完成"));
    ui::msgbox(QStringLiteral("D檢查中"));
    ui::ask(ui::Prompt{ui::PromptKind::OpenFile, QChar(), QString(), QStringLiteral("選擇檔案"), QString()}, nullptr);
    // One string for each of the two prompts, holding the note's text as the prompt came up; both
    // are empty because the note had gone by then.
    EXPECT_EQ(boxes.waitsAtPrompts(), (QStringList{QString(), QString()}));
    EXPECT_TRUE(ui::waitWindowText().isEmpty());
    ui::setMainWindow(nullptr);
}

TEST(WaitWindow, ANoteShownBeforeThereIsAMainWindowIsNotLeftAtTheScreensCorner)
{
    ui::setMainWindow(nullptr);
    ui::msgbox(QStringLiteral("CFinished."));
    // Without a main window the note has no parent, so it is looked for among the top level
    // widgets.
    QWidget* alone = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("waitWindow") && w->isVisible())
            alone = w;
    ASSERT_NE(alone, nullptr);
    EXPECT_NE(alone->pos(), QPoint(0, 0));
    // Becomes null when the widget is destroyed, so the check further down never touches freed
    // memory.
    QPointer<QWidget> note = alone;
    {
        QEventLoop loop;   // the start goes on and waits for the user: the note goes
        // Quits the loop on its first pass, which is enough for the note to go.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(ui::waitWindowText().isEmpty());

    QWidget main;
    main.show();
    ui::setMainWindow(&main);
    ui::msgbox(QStringLiteral("C處理中"));
    EXPECT_TRUE(note.isNull()) << "the note of no window is not kept once there is a main window";
    EXPECT_EQ(main.findChildren<QWidget*>(QStringLiteral("waitWindow")).size(), 1);
    ui::clearWaitWindow();
    ui::setMainWindow(nullptr);
}

TEST(Msgbox, AShortTextKeepsTheBoxWideEnoughForItsWholeCaption)
{
    // One text for each of the captions 訊息視窗, 警示視窗 and 選擇視窗, each text shorter than its caption,
    // so the text alone would give a box too narrow for it.
    for (const char* text : {"S是", "W錯", "Y刪?"}) {
        int width = 0, needed = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Measured while the box is open, since its final width is known only once it has been
            // laid out.
            width = box->width();
            // The caption beside the title bar's close, maximise and minimise buttons.
            needed = QFontMetrics(box->font()).horizontalAdvance(box->windowTitle())
                     + 3 * box->style()->pixelMetric(QStyle::PM_TitleBarButtonSize);
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
        ui::msgbox(QString::fromUtf8(text));
        EXPECT_GE(width, needed) << text;
    }
}
