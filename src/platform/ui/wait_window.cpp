#include "platform/ui/wait_window.h"

#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace tav::ui {

namespace {

// Watches the application for the key press or click that ends a wait window.
class InputWatcher : public QObject {
public:
    std::function<void()> onInput;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            if (onInput)
                onInput();
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<QLabel> g_label;
InputWatcher* g_watcher = nullptr;
bool g_removeOnInput = false;
bool g_waitingForKey = false;   // a D window's own wait for its key is running

// The work that showed the note has ended once the event loop is about to wait for input,
// unless that loop is a D window's wait for its key.
void watchForTheEndOfWork()
{
    static bool watching = false;
    auto* dispatcher = QAbstractEventDispatcher::instance(qApp->thread());
    if (watching || !dispatcher)
        return;
    watching = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
        if (!g_waitingForKey && g_label && g_label->isVisible())
            clearWaitWindow();
    });
}

QLabel* label()
{
    // A note made before the main window was set (a new site built at the start) is not
    // kept on its own at the screen's corner once there is one, nor the other way round.
    if (g_label && g_label->parentWidget() != mainWindow())
        delete g_label.data();
    if (!g_label) {
        QWidget* parent = mainWindow();
        g_label = new QLabel(parent);
        g_label->setObjectName(QStringLiteral("waitWindow"));
        g_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        g_label->setMargin(6);
        g_label->setAutoFillBackground(true);
        g_label->setWindowFlags(parent ? Qt::Widget : (Qt::ToolTip | Qt::FramelessWindowHint));
    }
    return g_label;
}

InputWatcher* watcher()
{
    if (!g_watcher) {
        g_watcher = new InputWatcher;
        g_watcher->setParent(qApp);
        qApp->installEventFilter(g_watcher);
    }
    return g_watcher;
}

}  // namespace

void showWaitWindow(const QString& text, bool waitForKey)
{
    QLabel* l = label();
    l->setText(text);
    l->adjustSize();
    // Row 12, column 30 of the main window, in character cells of its font.
    const QFontMetrics fm(l->font());
    const QPoint cell(30 * fm.averageCharWidth(), 12 * fm.height());
    if (l->parentWidget())
        l->move(cell);
    else if (auto* active = QApplication::activeWindow())
        l->move(active->mapToGlobal(cell));
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        l->move(screen->availableGeometry().center() - l->rect().center());
    watchForTheEndOfWork();
    l->show();
    if (l->parentWidget())
        l->raise();   // a note of its own window stays on top by its window flags

    g_removeOnInput = !waitForKey;
    watcher()->onInput = [] {
        if (g_removeOnInput)
            clearWaitWindow();
    };
    if (waitForKey && !answering()) {
        QEventLoop loop;
        watcher()->onInput = [&loop] { loop.quit(); };
        g_waitingForKey = true;
        loop.exec();
        g_waitingForKey = false;
        watcher()->onInput = [] {
            if (g_removeOnInput)
                clearWaitWindow();
        };
    }
}

void clearWaitWindow()
{
    if (g_label)
        g_label->hide();
    g_removeOnInput = false;
}

QString waitWindowText()
{
    return g_label && g_label->isVisible() ? g_label->text() : QString();
}

}  // namespace tav::ui
