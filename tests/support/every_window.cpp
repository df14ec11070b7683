/*
 * Sets up a site with its databases and main window, then opens registered windows by name and
 * hands each to a caller's function. EveryWindowSite builds and connects the databases, optionally
 * fills them, registers the windows and prepares the table of openings; visit() takes a window's
 * arguments from that table and reaches it whether it opens modally or not. ProgramMainWindow does
 * the registry and main window part alone. Both work on the same process-wide registry and main
 * window pointer and clear them when destroyed, so their lifetimes should not overlap.
 */
#include "support/every_window.h"

#include "app/window_libraries.h"
#include "core/site.h"
#include "core/windows/main_menu.h"
#include "framework/base/stdforms.h"
#include "platform/store/database.h"
#include "platform/ui/answerer.h"
#include "platform/ui/msgbox.h"
#include "schema/builders.h"
#include "schema/catalogue.h"
#include "schema/store_catalogue.h"

#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tav::test {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Tables of "tax" are named without a prefix and the others with their database: a table x of "st"
// becomes "st.x".
QString sqlName(const store::TableDef& t) { return t.database == QLatin1String("tax") ? t.name : t.database + QLatin1Char('.') + t.name; }

// Row n's value of a field: one that sorts as n among the rows.
QVariant valueOf(const store::FieldDef& f, int n)
{
    // Text sorts like the number for single digits alone: "1" comes before "2", but "10" would
    // too. A date takes n as a day of November, so n must lie in 1..30. Logical fields are 0 in
    // each row and do not tell the rows apart.
    switch (f.type) {
    case store::FieldType::Char: return QString::number(n);
    case store::FieldType::Date: return QDate(2026, 11, n).toString(Qt::ISODate);
    case store::FieldType::Memo: return QString::number(n);
    case store::FieldType::Logical: return 0;
    default: return n;
    }
}

}  // namespace

// Maps a registered window name to the arguments it is opened with. A newly registered window
// needs an entry here, or openingOf() fails the test. The scr_ entries that carry a string pass
// the name without its prefix, so scr_pctm gets "pctm"; kvpreview alone receives `previewCaller`,
// which is why the table is built per call and not kept as a constant.
std::map<QString, core::WindowArgs> windowOpenings(const QVariant& previewCaller)
{
    return {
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
        {S("kvpreview"), {0, 0, {S("rsales"), previewCaller}}},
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
}

// Leaves two rows in each table of the three databases named below, and needs the store connection
// to be open. A failed statement ends the filling at that table, because the assertion returns
// from this function.
void fillTwoRows()
{
    for (const store::TableDef& t : schema::tables()) {
        if (t.database != QLatin1String("tax") && t.database != QLatin1String("st") && t.database != QLatin1String("ga"))
            continue;
        // Emptied first, so the count of two does not depend on rows that were there before.
        ASSERT_TRUE(store::connection().exec(QStringLiteral("DELETE FROM %1").arg(sqlName(t))));
        // Row 2 goes in before row 1, so the order of insertion is the reverse of the sort order
        // and a sorted reading can be told from an unsorted one.
        for (int n : {2, 1}) {
            QStringList names, marks;
            QVariantList values;
            for (const store::FieldDef& f : t.fields) {
                names << f.name;
                marks << QStringLiteral("?");
                values << valueOf(f, n);
            }
            // Names, marks and values grow together in the loop above, so they match by position.
            // A table x of "ga" with fields a and b gives "INSERT INTO ga.x (a,b) VALUES (?,?)",
            // with the values bound separately.
            ASSERT_TRUE(store::connection().exec(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(sqlName(t), names.join(','), marks.join(',')), values))
                << t.name.toStdString() << ": " << store::connection().lastError().toStdString();
        }
    }
}

ProgramMainWindow::ProgramMainWindow(const QSize& size)
{
    // Assigning a fresh registry drops whatever an earlier test registered, so the registration
    // that follows starts from nothing.
    registry() = core::WindowRegistry();
    app::registerEveryWindow(registry());
    m_main = std::make_unique<core::windows::MainWindow>();
    m_main->resize(size);
    m_main->show();
    // Possible only now, because the workspace belongs to the main window made above.
    registry().setWorkspace(m_main->workspace());
    ui::setMainWindow(m_main.get());
}

ProgramMainWindow::~ProgramMainWindow()
{
    // Comes before the registry is replaced: a fresh registry would know nothing of the windows
    // still open.
    registry().closeAll();
    registry() = core::WindowRegistry();
    // The member m_main is destroyed after this body, so the pointer is withdrawn while the window
    // still exists.
    ui::setMainWindow(nullptr);
}

core::WindowRegistry& ProgramMainWindow::registry() const { return core::windowRegistry(); }

EveryWindowSite::EveryWindowSite(bool twoRows) : m_report(30)
{
    schema::installCatalogue();
    // Any connection left from an earlier test is closed before the databases are built; the one
    // used from here on is opened below on the site's data folder.
    store::connection().close();
    QString error;
    EXPECT_TRUE(schema::buildSiteDatabases(error)) << error.toStdString();
    store::ConnectOptions o;
    o.dataDir = core::site().dataDir();
    o.create = false;
    EXPECT_TRUE(store::connection().open(o));
    EXPECT_TRUE(m_report.session.select(S("rsales")));
    // Filling runs over the connection opened above, so it cannot move ahead of it.
    if (twoRows)
        fillTwoRows();

    core::WindowRegistry& r = core::windowRegistry();
    // `r` refers to the global registry itself, so the assignment replaces its content and the
    // reference stays good for the calls below.
    r = core::WindowRegistry();
    app::registerEveryWindow(r);
    m_main = std::make_unique<core::windows::MainWindow>();
    new core::windows::MainMenu(m_main->menuBar(), r, [] {});
    m_main->resize(800, 523);
    m_main->show();
    m_main->activateWindow();
    // The window system grants activation asynchronously; waiting here lets the visits start from
    // an active main window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    r.setWorkspace(m_main->workspace());
    ui::setMainWindow(m_main.get());
    // The openings are given the address of this object's own m_report.caller, so they belong to
    // this object and are not to be shared with another one.
    m_openings = windowOpenings(core::callerArgument(&m_report.caller));
}

EveryWindowSite::~EveryWindowSite()
{
    // The order matters: the windows are closed through the registry that knows them, their
    // pending deletions are carried out, and after that the registry and the main window go.
    registry().closeAll();
    // deleteLater() waits for an event loop, which may not run again in a test; sending the events
    // here frees the closed windows while the main window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    registry() = core::WindowRegistry();
    ui::setMainWindow(nullptr);
    // Destroyed here and not with the other members, so the main window is gone while the rest of
    // this object, the report included, is still alive.
    m_main.reset();
}

core::WindowRegistry& EveryWindowSite::registry() const { return core::windowRegistry(); }

QStringList EveryWindowSite::names() const { return registry().names(); }

// A missing entry is recorded as a failure of the test, yet empty arguments are returned, so a
// loop over all names goes on and reports each gap in one run.
core::WindowArgs EveryWindowSite::openingOf(const QString& name) const
{
    const auto it = m_openings.find(name);
    if (it != m_openings.end())
        return it->second;
    ADD_FAILURE() << "registered window without its opening: " << name.toStdString();
    return {};
}

// Opens the window `name` and runs `visit` on it; false when no window could be reached. A modal
// window holds up open() until it is closed, so it is visited from a timer inside that call, while
// a window that open() returns is visited afterwards.
bool EveryWindowSite::visit(const QString& name, const std::function<void(QWidget&)>& visit)
{
    ui::Answerer boxes;   // what a window says as it opens is not the question here
    bool visited = false;
    QTimer timer;
    // The timer fires in the event loop that a modal window runs while open() is blocked, and
    // looks again every 5 ms until such a window is active.
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || visited)
            return;
        // Marked and stopped before the visit, because the visit may process events itself; a
        // further tick would otherwise start a second visit inside the first.
        visited = true;
        timer.stop();
        visit(*w);
        // The visit may already have closed the dialog. One still visible is ended here, which
        // leaves its event loop and lets open() return.
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->done(0);
    });
    timer.start();
    const core::Opened o = registry().open(name, openingOf(name));
    // Stopped before the second branch, so that a dialog opened during that visit is not taken for
    // the window being visited.
    timer.stop();
    if (o.window) {
        visited = true;
        const QPointer<QWidget> window = o.window;   // the visit may close it for good
        visit(*window);
        // If the visit destroyed the window, the QPointer is null, the cast gives null as well,
        // and release() is skipped.
        if (auto* f = qobject_cast<framework::stdforms*>(window.data()))
            f->release();
        // Carries out pending deletions now, so that the next visit does not start with remains of
        // this window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return visited;
}

}  // namespace tav::test
