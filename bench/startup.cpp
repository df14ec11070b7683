// Time from the start of the program to its main window with the launcher up, on a site
// whose tax database holds 1,000,000 sales invoices and whose audit log is one row over the
// archive threshold (so every start archives it). Beside it, the same start with a small
// log as the baseline.

#include "bench_site.h"
#include "core/audit_log.h"
#include "core/globals.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "core/windows/launcher.h"
#include "core/windows/ledrix.h"
#include "core/windows/main_window.h"
#include "core/windows/register_windows.h"
#include "platform/store/database.h"
#include "platform/ui/answerer.h"
#include "platform/ui/msgbox.h"
#include "schema/builders.h"
#include "schema/store_catalogue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {

// Made by the first prepareSite() and kept for both benchmarks; main() deletes it, which removes
// the site from the disk.
QTemporaryDir* g_dir = nullptr;

bool run(const QString& sql, QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(sql);
}

// Counted back from the table after the fill, since the results of run() are not looked at there;
// runStarts() refuses to measure unless it is exactly 1,000,000.
qint64 g_invoices = 0;

void prepareSite()
{
    if (g_dir)
        return;
    g_dir = new QTemporaryDir;
    schema::installCatalogue();
    core::prepareSite(g_dir->path(), schema::buildSiteDatabases);
    core::restoreGlobals(core::globals());
    QString s = core::globals().text("_xsysmark");
    // Positions count from 0, so this sets the 104th character and leaves the length as it was.
    s.replace(103, 1, "1");   // audit log on
    core::globals().setText("_xsysmark", s);
    core::writeSettings(core::globals());
    core::Crtkvlog();

    store::ConnectOptions options;
    options.dataDir = core::site().dataDir();
    options.create = false;
    store::connection().open(options);
    QSqlDatabase db = store::connection().db();
    run("BEGIN", db);
    // The recursive part counts i from 1 to 1,000,000, giving AB00000001 to AB01000000. i % 5000
    // spreads them over C00000 to C04999, 200 invoices for each customer.
    run("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000000) "
        "INSERT INTO outrecp (recpno, recpdate, recptype, ctmno, ctmname, taxmark, amount, tax, tamount) "
        "SELECT printf('AB%08d', i), '2024-03-15', 1, printf('C%05d', i % 5000), '客戶名稱', 1, 1000, 50, 1050 FROM c",
        db);
    run("COMMIT", db);
    g_invoices = store::connection().scalar("SELECT count(*) FROM outrecp").toLongLong();
    // Closed again so that the start being timed has to open the databases itself.
    store::connection().close();
}

// Empties the log and writes exactly the given number of rows. It runs before each start, because
// a start that archives the log changes what the next would find.
void fillLog(qint64 rows)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "benchlog");
        db.setDatabaseName(core::auditLogPath());
        db.open();
        run("DELETE FROM syskvlog", db);
        run(QString("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                    "INSERT INTO syskvlog (datadate, sysname, tradeno, starttime, okmark, transnote) "
                    "SELECT '2024-03-15', '銷貨發票開立', printf('AB%08d', i), '14:05:00', 'OK', '20240315/OK' FROM c")
                .arg(rows),
            db);
        db.close();
    }
    // The block above ends first so that its QSqlDatabase is gone; Qt warns that a connection is
    // still in use if it is removed while a handle to it lives.
    QSqlDatabase::removeDatabase("benchlog");
}

// One start: from the call of the start-up program until the launcher is on screen.
double timeToMainWindow()
{
    QElapsedTimer clock;
    double seconds = 0;
    QTimer poll;
    // With interval 0 the timer fires each time the event loop comes round, so the launcher is
    // noticed soon after it shows.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* main = qobject_cast<core::windows::MainWindow*>(ui::mainWindow());
        auto* launcher = main ? main->workspace()->viewport()->findChild<core::windows::Launcher*>() : nullptr;
        // Early ticks may find no main window or no launcher yet; they just wait for the next one.
        if (!launcher || !launcher->isVisible())
            return;
        // The time is read before the click, so closing down is not counted. The poll is stopped
        // first, so that events handled during the click cannot bring it in here again.
        seconds = clock.nsecsElapsed() / 1e9;
        poll.stop();
        launcher->click(1);
    });
    poll.start();
    clock.start();
    // Runs the event loop in which the poll fires. Nothing else here ends the program, so the
    // launcher click is what lets this call return.
    core::windows::ledrix();
    return seconds;
}

void runStarts(benchmark::State& state, qint64 logRows)
{
    prepareSite();
    if (g_invoices != 1000000) {
        state.SkipWithError("the tax database does not hold 1,000,000 invoices");
        return;
    }
    state.counters["invoices"] = double(g_invoices);
    ui::Answerer answers;   // the archive's progress note
    for (auto _ : state) {
        state.PauseTiming();
        fillLog(logRows);
        state.ResumeTiming();
        // The benchmarks use manual time, so only this value is reported and refilling the log
        // stays out of the figure.
        state.SetIterationTime(timeToMainWindow());
    }
}

void BM_StartWithLogOverThreshold(benchmark::State& state) { runStarts(state, 10001); }
void BM_StartWithSmallLog(benchmark::State& state) { runStarts(state, 10); }

}  // namespace

// Five starts each, a fixed count in place of the library's own search for one.
BENCHMARK(BM_StartWithSmallLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartWithLogOverThreshold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // A platform already chosen by the caller is kept, so the start can also be timed on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Done once, before the first start that needs the windows.
    core::windows::registerWindows(core::windowRegistry());
    tav::bench::runBenchmarks(argc, argv);
    delete g_dir;
    return 0;
}
