// Every window of the program opens within a 1280 x 800 screen and the default main window
// (800 x 523): its buttons visible and outside any scroll area, a picture button showing its
// picture and its meaning in its tooltip. Content taller than that
// scrolls: a window's pages inside it, a modeless window inside the main window.

#include "app/window_libraries.h"
#include "core/report_site.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "core/windows/main_menu.h"
#include "core/windows/main_window.h"
#include "core/windows/register_windows.h"
#include "framework/register_windows.h"
#include "framework/stdforms.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "reporting/windows/register_windows.h"
#include "schema/builders.h"
#include "schema/store_catalogue.h"
#include "schema/windows/register_windows.h"
#include "support/boxes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QCheckBox>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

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

// Opens `name`; a modal window is measured while it runs, then closed.
void openAndMeasure(const QString& name, const core::WindowArgs& args)
{
    bool measured = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || measured)
            return;
        measured = true;
        timer.stop();
        measure(name, w);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(0);
    });
    timer.start();
    const core::Opened o = core::windowRegistry().open(name, args);
    timer.stop();
    if (o.window) {
        measure(name, o.window);
        if (name == QLatin1String("setmark")) {   // about 1,290 pixels of parameters
            QScrollBar* bar = pageScrollBar(o.window);
            ASSERT_NE(bar, nullptr) << "its pages scroll";
            EXPECT_GT(bar->maximum(), 0) << "the first page scrolls inside the main window";
        }
        measured = true;
        if (auto* f = qobject_cast<framework::stdforms*>(o.window))
            f->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(measured) << name.toStdString() << " did not open";
}

}  // namespace

TEST(WindowSizes, EveryRegisteredWindowFitsTheScreenAndTheMainWindow)
{
    test::ReportSite r(30);   // a report to preview, on a built site
    schema::installCatalogue();
    store::connection().close();
    QString error;
    ASSERT_TRUE(schema::buildSiteDatabases(error)) << error.toStdString();
    store::ConnectOptions o;
    o.dataDir = core::site().dataDir();
    o.create = false;
    ASSERT_TRUE(store::connection().open(o));
    ASSERT_TRUE(r.session.select(S("rsales")));

    core::WindowRegistry& registry = core::windowRegistry();
    registry = core::WindowRegistry();
    app::registerEveryWindow(registry);

    core::windows::MainWindow main;
    new core::windows::MainMenu(main.menuBar(), registry, [] {});
    main.resize(800, 523);
    main.show();
    registry.setWorkspace(main.workspace());
    ui::setMainWindow(&main);

    // How each window is opened from the menu or by the window that opens it.
    const std::map<QString, core::WindowArgs> openings = {
        {S("getpass"), {}},
        {S("kvtool"), {}},
        {S("settitle"), {10, 7, {}}},
        {S("setmark"), {10, 6, {}}},
        {S("usermark"), {10, 5, {}}},
        {S("recphead"), {6, 8, {}}},
        {S("recpseq"), {1, 3, {}}},
        {S("recpitem"), {6, 9, {}}},
        {S("recpheadtran"), {10, 8, {}}},
        {S("tranout"), {7, 1, {}}},
        {S("tranout_old"), {0, 0, {}}},
        {S("outputo"), {0, 0, {}}},
        {S("outputi"), {0, 0, {}}},
        {S("inchoice"), {0, 0, {}}},
        {S("overpri"), {0, 0, {}}},
        {S("recpseqform"), {0, 0, {}}},
        {S("poutrecp"), {0, 0, {}}},
        {S("pobrecpform"), {0, 0, {}}},
        {S("pipbrecpform"), {0, 0, {}}},
        {S("pgoutrecp"), {1, 4, {}}},
        {S("obrecpform"), {0, 0, {}}},
        {S("ipbrecpform"), {0, 0, {}}},
        {S("inprecpform"), {0, 0, {}}},
        {S("obrecp"), {1, 2, {}}},
        {S("ipbrecp"), {2, 2, {}}},
        {S("inprecp"), {2, 1, {}}},
        {S("outrecp"), {1, 1, {}}},
        {S("outrecpform"), {0, 0, {}}},
        {S("pusermark"), {0, 0, {S("")}}},
        {S("kvcalendar"), {0, 0, {S("")}}},
        {S("seekphra"), {0, 0, {S("")}}},
        {S("seeksales"), {0, 0, {S("")}}},
        {S("seekuser"), {0, 0, {S("")}}},
        {S("seekinp"), {0, 0, {S("")}}},
        {S("seekibp"), {0, 0, {S("")}}},
        {S("seekoutp"), {0, 0, {S("")}}},
        {S("seekoutpback"), {0, 0, {S("")}}},
        {S("lookoutrbrs"), {}},
        {S("lookinprbrs"), {}},
        {S("lookobrbrs"), {}},
        {S("lookipbrbrs"), {}},
        {S("lookrecpseqbrs"), {}},
        {S("lookbusi403brs"), {}},
        {S("lookbusi401brs"), {}},
        {S("lookcompanybrs"), {}},
        {S("looksupbrs"), {}},
        {S("lookgoodbrs"), {}},
        {S("seekcompany"), {0, 0, {S("")}}},
        {S("seekoutrecp"), {0, 0, {S("")}}},
        {S("seekgood"), {0, 0, {S("")}}},
        {S("seekctm"), {0, 0, {S("")}}},
        {S("seekinprecp"), {0, 0, {S("")}}},
        {S("seeksup"), {0, 0, {S("")}}},
        {S("seekobrecp"), {0, 0, {S("")}}},
        {S("seekipbrecp"), {0, 0, {S("")}}},
        {S("seekelsrecp"), {0, 0, {S("")}}},
        {S("seekbusi"), {0, 0, {S("")}}},
        {S("seekbusi1"), {0, 0, {S("")}}},
        {S("seekhelp"), {0, 0, {S("")}}},
        {S("seektrecp"), {0, 0, {S("")}}},
        {S("seekwaker"), {0, 0, {S("")}}},
        {S("seekrecpseq"), {0, 0, {S("")}}},
        {S("seekrecphead"), {0, 0, {S("")}}},
        {S("seekcity1"), {}},
        {S("lookctmbrs"), {}},
        {S("recpisfmt"), {}},
        {S("companysfmt"), {}},
        {S("lookrecpseq"), {}},
        {S("kvpreview"), {0, 0, {S("rsales"), core::callerArgument(&r.caller)}}},
        {S("getppage"), {}},
        {S("allrptset"), {10, 3, {}}},
        {S("autondx"), {10, 3, {}}},
        {S("company"), {6, 7, {}}},
        {S("ctm"), {6, 1, {}}},
        {S("sup"), {6, 2, {}}},
        {S("getaddr"), {}},
        {S("addredit"), {10, 13, {}}},
        {S("addrtran"), {}},
        {S("addrtran2"), {}},
        {S("trecp"), {3, 1, {}}},
        {S("elsrecp"), {4, 1, {}}},
        {S("outrecp0"), {3, 2, {}}},
        {S("precpno"), {9, 1, {}}},
        {S("poutrecp0"), {9, 5, {}}},
        {S("pobrecp"), {9, 2, {}}},
        {S("pinprecp"), {9, 3, {}}},
        {S("pipbrecp"), {9, 4, {}}},
        {S("pcbtecp"), {9, 6, {}}},
        {S("pctecp"), {9, 7, {}}},
        {S("pcstecp"), {9, 8, {}}},
        {S("psirecp"), {9, 9, {}}},
        {S("pstirecp"), {9, 10, {}}},
        {S("ptrecp"), {}},
        {S("pelsrecp"), {}},
        {S("loadform"), {}},
        {S("ctmsfmt"), {}},
        {S("lookcsales"), {}},
        {S("goodsfmt"), {}},
        {S("lookgood"), {}},
        {S("supssfmt"), {}},
        {S("looksup"), {}},
        {S("helpsfmt"), {}},
        {S("lookhelp"), {}},
        {S("outrecpsfmt"), {}},
        {S("lookoutrecp"), {}},
        {S("inprecpsfmt"), {}},
        {S("lookinprecp"), {}},
        {S("obrecpsfmt"), {}},
        {S("lookobrecp"), {}},
        {S("ipbrecpsfmt"), {}},
        {S("lookipbrecp"), {}},
        {S("trecpsfmt"), {}},
        {S("looktrecp"), {}},
        {S("elsrecpsfmt"), {}},
        {S("lookelsrecp"), {}},
        {S("outrecp0sfmt"), {}},
        {S("lookoutrecp0"), {}},
        {S("kind"), {6, 4, {}}},
        {S("saletype"), {6, 5, {}}},
        {S("waker"), {6, 6, {}}},
        {S("sales"), {6, 10, {}}},
        {S("phrase"), {10, 4, {}}},
        {S("goods"), {6, 3, {}}},
        {S("goodref"), {}},
        {S("pctm"), {}},
        {S("psup"), {}},
        {S("pgoods"), {}},
        {S("phelpkv"), {}},
        {S("helpkv"), {10, 2, {}}},
        {S("busiform"), {}},
        {S("business"), {5, 1, {}}},
        {S("busi401"), {5, 2, {}}},
        {S("pbusi403"), {}},
        {S("pbusi401"), {}},
        {S("inoutexp"), {8, 1, {}}},
        {S("ininpexp"), {8, 2, {}}},
        {S("inioexp"), {8, 3, {}}},
        {S("inbusi"), {8, 4, {}}},
        {S("appnosfmt"), {}},
        {S("appnosfmt1"), {}},
        {S("lookbusi"), {}},
        {S("lookbusi1"), {}},
        {S("pbackup"), {10, 9, {}}},
        {S("preduce"), {10, 10, {}}},
        {S("delst"), {10, 11, {}}},
        {S("versview"), {10, 12, {}}},
        {S("scr_pctm"), {0, 0, {S("pctm")}}},
        {S("scr_psup"), {0, 0, {S("psup")}}},
        {S("scr_pgoods"), {0, 0, {S("pgoods")}}},
        {S("scr_phelpkv"), {0, 0, {S("phelpkv")}}},
        {S("scr_poutrecp"), {0, 0, {S("poutrecp")}}},
        {S("scr_pobrecpform"), {0, 0, {S("pobrecpform")}}},
        {S("scr_pipbrecpform"), {0, 0, {S("pipbrecpform")}}},
        {S("scr_pgoutrecp"), {0, 0, {S("pgoutrecp")}}},
        {S("scr_ptrecp"), {0, 0, {S("ptrecp")}}},
        {S("scr_pelsrecp"), {0, 0, {S("pelsrecp")}}},
        {S("scr_precpno"), {0, 0, {S("precpno")}}},
        {S("scr_pobrecp"), {0, 0, {S("pobrecp")}}},
        {S("scr_pinprecp"), {0, 0, {S("pinprecp")}}},
        {S("scr_pipbrecp"), {0, 0, {S("pipbrecp")}}},
        {S("scr_poutrecp0"), {0, 0, {S("poutrecp0")}}},
        {S("scr_pcbtecp"), {0, 0, {S("pcbtecp")}}},
        {S("scr_pctecp"), {0, 0, {S("pctecp")}}},
        {S("scr_pcstecp"), {0, 0, {S("pcstecp")}}},
        {S("scr_psirecp"), {0, 0, {S("psirecp")}}},
        {S("scr_pstirecp"), {0, 0, {S("pstirecp")}}},
        {S("scr_pbusi403"), {0, 0, {S("pbusi403")}}},
        {S("scr_pbusi401"), {0, 0, {S("pbusi401")}}},
        {S("scr_pusermark"), {0, 0, {S("pusermark")}}},
        {S("scr_ctm"), {}},
        {S("scr_sup"), {}},
        {S("scr_goods"), {}},
        {S("scr_company"), {}},
        {S("scr_helpkv"), {}},
        {S("scr_kind"), {}},
        {S("scr_saletype"), {}},
        {S("scr_waker"), {}},
        {S("scr_sales"), {}},
        {S("scr_phrase"), {}},
        {S("scr_outrecp"), {}},
        {S("scr_obrecp"), {}},
        {S("scr_inprecp"), {}},
        {S("scr_ipbrecp"), {}},
        {S("scr_recphead"), {}},
        {S("scr_recpseq"), {}},
        {S("scr_recpitem"), {}},
        {S("scr_trecp"), {}},
        {S("scr_elsrecp"), {}},
        {S("scr_outrecp0"), {}},
        {S("scr_business"), {}},
        {S("scr_busi401"), {}},
    };
    for (const QString& name : registry.names()) {
        const auto it = openings.find(name);
        if (it == openings.end()) {
            ADD_FAILURE() << "registered window not measured: " << name.toStdString();
            continue;
        }
        ui::Answerer boxes;   // whatever a window says at its opening is not the question here
        openAndMeasure(name, it->second);
    }
    registry.closeAll();
    registry = core::WindowRegistry();
    ui::setMainWindow(nullptr);
}

TEST(WindowSizes, AModelessWindowTallerThanTheMainWindowScrollsInsideIt)
{
    test::TempSite site;
    core::windows::MainWindow main;
    main.resize(800, 523);
    main.show();
    core::WindowRegistry& registry = core::windowRegistry();
    registry = core::WindowRegistry();
    registry.setWorkspace(main.workspace());
    registry.add(S("tall"), core::WindowMode::Modeless, [](const core::WindowArgs&) {
        auto* w = new framework::stdforms(S("tall"));
        auto* content = new QWidget;
        content->setMinimumSize(300, 900);   // cannot be made smaller
        (new QVBoxLayout(w))->addWidget(content);
        w->open();
        return w;
    });
    const core::Opened o = registry.open(S("tall"));
    ASSERT_NE(o.window, nullptr);
    QCoreApplication::processEvents();
    QScrollBar* bar = main.workspace()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GE(bar->maximum(), o.window->parentWidget()->height() - main.workspace()->viewport()->height())
        << "its bottom can be scrolled into view";
    registry.closeAll();
    registry = core::WindowRegistry();
}

TEST(WindowSizes, AModelessWindowWiderThanTheWorkspaceOpensFromItsLeftEdge)
{
    test::TempSite site;
    core::windows::MainWindow main;
    main.resize(800, 523);
    main.show();
    core::WindowRegistry& registry = core::windowRegistry();
    registry = core::WindowRegistry();
    registry.setWorkspace(main.workspace());
    registry.add(S("wide"), core::WindowMode::Modeless, [](const core::WindowArgs&) {
        auto* w = new framework::stdforms(S("wide"));
        auto* content = new QWidget;
        content->setMinimumSize(1000, 200);   // cannot be made narrower
        (new QVBoxLayout(w))->addWidget(content);
        w->open();
        return w;
    });
    const core::Opened o = registry.open(S("wide"));
    ASSERT_NE(o.window, nullptr);
    QCoreApplication::processEvents();
    const QPoint at = o.window->parentWidget()->pos();
    EXPECT_GE(at.x(), 0);
    EXPECT_GE(at.y(), 0);
    registry.closeAll();
    registry = core::WindowRegistry();
}
