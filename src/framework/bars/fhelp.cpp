/*
 * Gives data-entry windows a calculator, a help topic and a calendar, each reachable from a button
 * and from a picture wired to the same slot. The calculator and calendar go through free functions
 * that wrap the real action in a lambda handed to ui::ask(), together with a prompt describing it.
 * The action therefore runs only if the prompt layer calls the lambda. The calendar is built in
 * two steps, so that another dialog can be dressed the same way and add its own controls below the
 * calendar.
 */
#include "framework/bars/fhelp.h"

#include "framework/bars/help_viewer.h"
#include "framework/base/window_access.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

scmdbtn* barButton(QWidget* parent, const BarButton& def)
{
    auto* b = new scmdbtn(parent);
    dressBarButton(b, def, false);
    return b;
}

QString calculatorProgram()
{
    // The list order is the order of preference: with both kcalc and xcalc installed, kcalc is
    // returned. An empty string means that none was found.
    for (const char* p : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(p));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

}  // namespace

ClickPicture::ClickPicture(QWidget* parent, const QString& name, const QString& picture) : QLabel(parent)
{
    setObjectName(name);
    setPixmap(QIcon(picturePath(picture)).pixmap(QSize(20, 20)));
    setCursor(Qt::PointingHandCursor);
}

void ClickPicture::mouseReleaseEvent(QMouseEvent* e)
{
    // The click counts on release and only inside the picture, so a user can press, drag off and
    // let go to cancel, as with a button.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(e);
}

void startCalculator()
{
    const QString program = calculatorProgram();
    // The program path is part of the prompt text; with no program the trim removes the space left
    // at the end. The last value is the answer expected of a working start, true when a program
    // was found.
    const ui::Prompt p{ui::PromptKind::Other, QChar(), QStringLiteral("計算機"),
                       (QStringLiteral("計算機 ") + program).trimmed(), QVariant(!program.isEmpty())};
    // The emptiness test comes first, so no start is tried without a program. A detached process
    // outlives this application and is not waited for.
    const bool started = ui::ask(p, [&] { return QVariant(!program.isEmpty() && QProcess::startDetached(program, {})); }).toBool();
    if (!started && program.isEmpty())
        ui::msgbox(QStringLiteral("W找不到計算機程式,請先安裝計算機程式"));
}

// Fills `w` and returns the calendar, so that the caller can connect to it. The fixed size takes
// the larger value in each direction: a size hint of 340 by 180 gives 340 by 192. `caller` may be
// null; the calendar then keeps its default colours.
QCalendarWidget* dressCalendarWindow(QDialog* w, QWidget* caller)
{
    w->setWindowTitle(QStringLiteral("萬年曆"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                      | Qt::WindowMaximizeButtonHint);
    w->setWindowIcon(QIcon(picturePath(QStringLiteral("meltrix.ico"))));
    auto* calendar = new QCalendarWidget(w);
    calendar->setObjectName(QStringLiteral("Calendar1"));
    // 300 by 192 at the least, and as large as its seven day columns need in the font used.
    calendar->setFixedSize(QSize(300, 192).expandedTo(calendar->sizeHint()));
    if (caller) {
        QPalette pal = calendar->palette();
        pal.setColor(QPalette::Window, caller->window()->palette().color(QPalette::Window));
        calendar->setPalette(pal);
        // Without this the widget would not paint its own background, and the colour just set
        // might not show.
        calendar->setAutoFillBackground(true);
    }
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(calendar);
    // The size follows the layout, so controls added below the calendar later enlarge the window,
    // and the user cannot resize it.
    lay->setSizeConstraint(QLayout::SetFixedSize);   // the window takes the control's size
    return calendar;
}

QDialog* makeCalendarWindow(QWidget* caller)
{
    // The parent is the caller's top-level window rather than the caller itself, so the dialog
    // belongs to the whole window and showCalendar() can centre over it.
    auto* w = new QDialog(caller ? caller->window() : nullptr);
    w->setObjectName(QStringLiteral("kvcalendar"));
    dressCalendarWindow(w, caller);
    return w;
}

void showCalendar(QWidget* caller)
{
    const ui::Prompt p{ui::PromptKind::Other, QChar(), QStringLiteral("萬年曆"), QStringLiteral("萬年曆"), true};
    ui::ask(p, [&] {
        // Built inside the lambda, so no dialog exists unless the prompt layer runs it. The
        // pointer deletes the dialog when exec() returns, instead of leaving it to its parent.
        std::unique_ptr<QDialog> w(makeCalendarWindow(caller));
        // With no caller there is no parent to centre over, and the position is left to the
        // system.
        if (QWidget* over = w->parentWidget())
            w->move(over->geometry().center() - w->rect().center());
        w->exec();
        return QVariant(true);
    });
}

fhelp::fhelp(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    cacul = barButton(this, {"cacul", "計算", "X", "計算機", "", 0});
    kvhelp = barButton(this, {"kvhelp", "說明", "Z", "操作說明", "", 0});
    cale = barButton(this, {"cale", "日曆", "Y", "萬年曆", "", 0});
    Image1 = new ClickPicture(this, QStringLiteral("Image1"), QStringLiteral("kvcalc2.gif"));
    Image2 = new ClickPicture(this, QStringLiteral("Image2"), QStringLiteral("kvcala2.gif"));
    Image3 = new ClickPicture(this, QStringLiteral("Image3"), QStringLiteral("kvhelp2.gif"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    // Each picture stands before its button, so the numbers do not run in order: `Image3` goes
    // with the help and `Image2` with the calendar.
    lay->addWidget(Image1);
    lay->addWidget(cacul);
    lay->addWidget(Image3);
    lay->addWidget(kvhelp);
    lay->addWidget(Image2);
    lay->addWidget(cale);
    connect(cacul, &QPushButton::clicked, this, &fhelp::calculator);
    connect(kvhelp, &QPushButton::clicked, this, &fhelp::help);
    connect(cale, &QPushButton::clicked, this, &fhelp::calendar);
    connect(Image1, &ClickPicture::clicked, this, &fhelp::calculator);
    connect(Image2, &ClickPicture::clicked, this, &fhelp::calendar);
    connect(Image3, &ClickPicture::clicked, this, &fhelp::help);
}

void fhelp::calculator() { startCalculator(); }

void fhelp::help()
{
    // A blank topic is a valid setting, and the click then does nothing.
    if (ptopic.trimmed().isEmpty())
        return;
    showHelpTopic(ptopic, window());
}

void fhelp::calendar()
{
    showCalendar(this);
    // showCalendar() is modal, so this refresh runs once the calendar has been closed.
    refreshWindow(this);
}

}  // namespace tav::framework
