/*
 * Turns a text with a leading kind letter into a message box or a wait window and returns the
 * answer code. msgbox() splits off the letter and hands the prompt to ask(), which runs showBox()
 * or lets an Answerer reply. The entries of boxKinds() decide icon, title, buttons, default and
 * escape answer. Wait windows take another path: ask() only reports them and showWaitWindow()
 * draws them.
 */
#include "platform/ui/msgbox.h"

#include "platform/ui/prompt.h"
#include "platform/ui/wait_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QPointer>

namespace tav::ui {

namespace {

// Becomes null by itself when the window is destroyed, so dialogParent() then returns null and not
// a dangling pointer.
QPointer<QWidget> g_mainWindow;

struct BoxKind {
    char letter;
    QMessageBox::Icon icon;
    const char* title;
    QList<QMessageBox::StandardButton> buttons;   // the first is the default
};

const QList<BoxKind>& boxKinds()
{
    static const QList<BoxKind> kinds = {
        {'S', QMessageBox::Information, "訊息視窗", {QMessageBox::Ok}},
        {'W', QMessageBox::Critical, "警示視窗", {QMessageBox::Ok}},
        {'X', QMessageBox::Critical, "警示視窗", {QMessageBox::Ok, QMessageBox::Cancel}},
        {'Y', QMessageBox::Question, "選擇視窗", {QMessageBox::Yes, QMessageBox::No}},
        {'Z', QMessageBox::Question, "選擇視窗", {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}},
        {'R', QMessageBox::Question, "訊息視窗", {QMessageBox::Retry, QMessageBox::Cancel}},
        {'I', QMessageBox::Question, "訊息視窗", {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}},
    };
    return kinds;
}

int answerOf(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return 0;
    }
}

// The answer of a box closed without a button (Esc): its cancelling button's answer.
int escapeAnswer(const BoxKind& kind)
{
    for (auto b : kind.buttons)
        if (b == QMessageBox::Cancel || b == QMessageBox::No)
            return answerOf(b);
    return answerOf(kind.buttons.last());
}

// The width a box needs for its caption and the title bar's buttons around it.
int captionRoom(const QWidget& box)
{
    const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle());
    const int buttons = 3 * box.style()->pixelMetric(QStyle::PM_TitleBarButtonSize) + 2 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return title + buttons;
}

int showBox(const BoxKind& kind, const QString& text)
{
    QMessageBox box(kind.icon, QString::fromUtf8(kind.title), text, QMessageBox::NoButton, dialogParent());
    for (auto b : kind.buttons)
        box.addButton(b);
    box.setDefaultButton(kind.buttons.first());
    box.setWindowModality(Qt::ApplicationModal);
    // A box of a short text is kept wide enough for its whole caption beside the title bar's
    // buttons (the message box sizes itself by its text alone).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(captionRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    box.exec();
    auto* clicked = box.clickedButton();
    if (!clicked)
        return escapeAnswer(kind);
    return answerOf(box.standardButton(clicked));
}

}  // namespace

void setMainWindow(QWidget* window) { g_mainWindow = window; }
QWidget* mainWindow() { return g_mainWindow; }

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return g_mainWindow;
}

int msgbox(const QString& text, int* nchoice)
{
    // The wait windows leave this 0, and nchoice receives it as well.
    int answer = 0;
    if (!text.isEmpty()) {
        // A small letter chooses the same box as its capital.
        const QChar letter = text.at(0).toUpper();
        QString body = text.mid(1).trimmed();
        // CR LF goes first, so that a pair becomes one line break and not two; "a\r\nb\rc" ends as
        // three lines.
        body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QChar('\r'), QChar('\n'));
        if (letter == 'C' || letter == 'D') {
            const bool wait = letter == 'D';
            // With no dialog to pass, ask() returns the fallback when no Answerer is installed;
            // the result is dropped because a wait window has no answer.
            ask(Prompt{PromptKind::Wait, letter, QString(), body, 0}, nullptr);
            showWaitWindow(body, wait);
        } else {
            for (const auto& kind : boxKinds()) {
                if (letter != QChar(kind.letter))
                    continue;
                // The escape answer is also the fallback, so a Y box that an Answerer did not
                // expect returns IDNO.
                Prompt p{PromptKind::Message, letter, QString::fromUtf8(kind.title), body,
                         escapeAnswer(kind)};
                answer = ask(p, [&] { return QVariant(showBox(kind, body)); }).toInt();
                break;
            }
        }
    }
    if (nchoice)
        *nchoice = answer;
    return answer;
}

}  // namespace tav::ui
