// Opening a document window (base window, record toolbar, navigator, the sales invoice
// header view with its two item views) and a navigator move, on a header table of 1,000
// and of 1,000,000 rows: the header view is read by key on demand, so both stay flat.

#include "bench_site.h"
#include "core/site.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/stdforms.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace tav;

namespace {

std::map<long, std::unique_ptr<QTemporaryDir>> g_folders;

// A data folder whose outrecp holds `rows` invoices of two lines each for the first 1,000.
QString folderFor(long rows)
{
    auto& slot = g_folders[rows];
    if (slot)
        return slot->path();
    slot = std::make_unique<QTemporaryDir>();
    bench::openSchemaStore(slot->path(), {"outrecp", "outritem", "outritem2"}, {"outrecp_v", "outritem_v", "outritem2_v"});
    store::connection().exec(QStringLiteral("BEGIN"));
    store::connection().exec(QStringLiteral(
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "INSERT INTO outrecp (recpno, ctmname) SELECT printf('AB%08d', i), '王小明' FROM n"),
                             {qlonglong(rows)});
    store::connection().exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO outritem (recpno, line_no, pkno) SELECT printf('AB%08d', (i + 1) / 2), 1 + i % 2, 1 + i % 2 FROM n"));
    store::connection().exec(QStringLiteral("COMMIT"));
    store::connection().close();
    return slot->path();
}

class BenchWindow : public framework::stdforms {
public:
    BenchWindow() : stdforms(QStringLiteral("outrecp"))
    {
        toolbar = new framework::cmdmenu(this);
        nav = new framework::fpointer(this);
        framework::RecordSettings& s = toolbar->settings();   // shared with the navigator
        s.ptablename = QStringLiteral("outrecp_v");
        s.potom = s.pviewdbf = true;
        s.pitemtable = QStringLiteral("outritem_v");
        s.pitemtable2 = QStringLiteral("outritem2_v");
        nav->pmainkey = toolbar->pmainfield = QStringLiteral("recpno");
        for (const char* v : {"outrecp_v", "outritem_v", "outritem2_v"})
            session().openView(QString::fromLatin1(v));
        open({1, 1});
    }
    framework::cmdmenu* toolbar;
    framework::fpointer* nav;
};

void openFolder(long rows)
{
    store::ConnectOptions o;
    o.dataDir = folderFor(rows);
    store::connection().open(o);
}

void BM_OpenWindow(benchmark::State& state)
{
    openFolder(state.range(0));
    for (auto _ : state) {
        BenchWindow w;
        benchmark::DoNotOptimize(w.session().cursor(QStringLiteral("outrecp_v"))->rid());
    }
    store::connection().close();
}

void BM_NavigatorNext(benchmark::State& state)
{
    openFolder(state.range(0));
    BenchWindow w;
    w.nav->first();
    for (auto _ : state) {
        w.nav->next();   // re-queries the header by key, reloads both item views
        if (w.session().cursor(QStringLiteral("outrecp_v"))->recno() > 500) {
            state.PauseTiming();
            w.nav->first();
            state.ResumeTiming();
        }
    }
    store::connection().close();
}

}  // namespace

BENCHMARK(BM_OpenWindow)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavigatorNext)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return tav::bench::runWindowBenchmarks(argc, argv); }
