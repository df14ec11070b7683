// Every window of the program opens within a 1280 x 800 screen and the default main window
// (800 x 523): its buttons visible and outside any scroll area, a picture button showing its
// picture and its meaning in its tooltip. Content taller than that
// scrolls: a window's pages inside it, a modeless window inside the main window.

#include "core/window_registry.h"
#include "core/windows/main_window.h"
#include "framework/base/stdforms.h"
#include "support/every_window.h"
#include "support/temp_site.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QCheckBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QSize kScreen(1280, 800);

// The room a window has: the screen for a window of its own, the workspace for one placed
// in the main window.
QRect roomOf(const QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub->mdiArea()->viewport()->rect();
    QRect screen(QPoint(0, 0), kScreen);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = screen.intersected(s->availableGeometry());
    return screen;
}

bool insideAScrollArea(const QWidget* w, const QWidget* top)
{
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// Measures the window as it is on screen.
void measure(const QString& name, QWidget* w)
{
    SCOPED_TRACE(name.toStdString());
    QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    const QRect room = roomOf(w);
    const QRect placed = frame->parentWidget() ? frame->geometry() : frame->frameGeometry();
    EXPECT_TRUE(room.contains(placed)) << "room " << room.width() << "x" << room.height() << " at " << room.x() << ","
                                       << room.y() << ", window " << placed.width() << "x" << placed.height() << " at "
                                       << placed.x() << "," << placed.y();
    // A window of its own fits over the default main window too, unless it is maximised.
    if (!frame->parentWidget() && !(w->windowState() & Qt::WindowMaximized))
        EXPECT_TRUE(QRect(QPoint(0, 0), QSize(800, 523)).contains(QRect(QPoint(0, 0), placed.size())))
            << placed.width() << "x" << placed.height() << " is larger than the main window";
    int buttons = 0;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(w) || qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b))
            continue;
        const bool picture = b->text().trimmed().isEmpty() && !b->icon().isNull();
        if (picture && !b->objectName().startsWith(QLatin1String("qt_")))   // its meaning as its tooltip
            EXPECT_FALSE(b->toolTip().trimmed().isEmpty()) << b->objectName().toStdString() << " says nothing";
        // A button without a caption shows its picture, which ships with the program.
        if (b->text().trimmed().isEmpty() && !b->objectName().startsWith(QLatin1String("qt_"))
            && !qobject_cast<QAbstractItemView*>(b->parentWidget()))   // a grid's own corner
            EXPECT_FALSE(b->icon().pixmap(QSize(16, 16)).isNull()) << b->objectName().toStdString() << " is blank";
        if (insideAScrollArea(b, w))
            continue;   // a grid's or a page's own buttons scroll with it
        ++buttons;
        const QRect at(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(w->rect().contains(at)) << b->objectName().toStdString() << " is cut off";
    }
    if (!w->findChildren<QAbstractButton*>().isEmpty())
        EXPECT_GT(buttons, 0) << "no button outside a scroll area";
}

// The scroll bar of the page shown in `w`'s page frame, when it sits in a scroll area.
QScrollBar* pageScrollBar(QWidget* w)
{
    auto* pages = w->findChild<QTabWidget*>();
    auto* area = pages ? qobject_cast<QAbstractScrollArea*>(pages->currentWidget()) : nullptr;
    return area ? area->verticalScrollBar() : nullptr;
}

}  // namespace

TEST(WindowSizes, EveryRegisteredWindowFitsTheScreenAndTheMainWindow)
{
    test::EveryWindowSite site(false);
    for (const QString& name : site.names()) {
        const bool opened = site.visit(name, [&](QWidget& w) {
            measure(name, &w);
            if (name == QLatin1String("setmark")) {   // about 1,290 pixels of parameters
                QScrollBar* bar = pageScrollBar(&w);
                ASSERT_NE(bar, nullptr) << "its pages scroll";
                EXPECT_GT(bar->maximum(), 0) << "the first page scrolls inside the main window";
            }
        });
        EXPECT_TRUE(opened) << name.toStdString() << " did not open";
    }
}

// In a main window of 1280 x 800 every window's header shows whole, without a sideways
// scroll bar, wherever the workspace has room for it.
TEST(WindowSizes, EveryHeaderShowsWholeInAMainWindowOf1280By800)
{
    test::EveryWindowSite site(false);
    site.main().resize(1280, 800);
    QCoreApplication::processEvents();
    int headers = 0;
    for (const QString& name : site.names()) {
        site.visit(name, [&](QWidget& w) {
            measure(name, &w);   // and never larger than its room
            auto* pane = w.findChild<QScrollArea*>(QStringLiteral("controlpane"));
            if (!pane || !pane->widget())
                return;
            SCOPED_TRACE(name.toStdString());
            ++headers;
            const int wanted = pane->widget()->minimumSizeHint().width() + 40;   // the window's margins
            if (wanted > roomOf(&w).width())
                return;   // scrolls where the workspace has no room for it
            EXPECT_FALSE(pane->horizontalScrollBar()->isVisible())
                << "header " << pane->widget()->sizeHint().width() << " wide in a pane of "
                << pane->viewport()->width() << ", window " << w.width();
        });
    }
    EXPECT_GT(headers, 0);
}

namespace {

// Opens, in the default main window, one modeless window whose content cannot be made
// smaller than `content`, and hands the main window and the window's frame to `check`.
void openOneWindow(const QSize& content, const std::function<void(core::windows::MainWindow&, QWidget*)>& check)
{
    test::TempSite site;
    core::windows::MainWindow main;
    main.resize(800, 523);
    main.show();
    core::WindowRegistry& registry = core::windowRegistry();
    registry = core::WindowRegistry();
    registry.setWorkspace(main.workspace());
    registry.add(S("one"), core::WindowMode::Modeless, [content](const core::WindowArgs&) {
        auto* w = new framework::stdforms(S("one"));
        auto* inner = new QWidget;
        inner->setMinimumSize(content);
        (new QVBoxLayout(w))->addWidget(inner);
        w->open();
        return w;
    });
    const core::Opened o = registry.open(S("one"));
    EXPECT_NE(o.window, nullptr);
    QCoreApplication::processEvents();
    if (o.window)
        check(main, o.window->parentWidget());
    registry.closeAll();
    registry = core::WindowRegistry();
}

}  // namespace

TEST(WindowSizes, AModelessWindowTallerThanTheMainWindowScrollsInsideIt)
{
    openOneWindow(QSize(300, 900), [](core::windows::MainWindow& main, QWidget* frame) {
        QScrollBar* bar = main.workspace()->verticalScrollBar();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_GE(bar->maximum(), frame->height() - main.workspace()->viewport()->height())
            << "its bottom can be scrolled into view";
    });
}

TEST(WindowSizes, AModelessWindowWiderThanTheWorkspaceOpensFromItsLeftEdge)
{
    openOneWindow(QSize(1000, 200), [](core::windows::MainWindow&, QWidget* frame) {
        EXPECT_GE(frame->pos().x(), 0);
        EXPECT_GE(frame->pos().y(), 0);
    });
}
