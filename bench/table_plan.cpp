// The table plan's refresh (what its timer does every round): one area of N tables read and
// drawn by the display rule on the server source, N = 50 and 400, with a quarter of the tables
// dining with a time bar.

#include "bench_site.h"
#include "platform/store/catalogue.h"
#include "schema/catalogue.h"
#include "touch/table_plan.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A server database with one area of tables, made once for a given table count. The tables are
// created before the rows go in, and the rows go in under one transaction.
struct Server {
    QTemporaryDir dir;
    std::unique_ptr<tav::touch::OrderingSource> source;
    explicit Server(int tables)
    {
        tav::store::setCatalogue([](const QString& n) { return tav::schema::findTable(n); },
                                 [](const QString& n) { return tav::schema::findView(n); });
        tav::bench::openSqliteServer(dir.filePath(QStringLiteral("server.db")));
        source = tav::touch::serverSource();
        source->createTables();
        source->transaction([&] {
            for (int i = 1; i <= tables; ++i) {
                // Every fourth table is dining, which gives 12 of 50 and 100 of 400; the others
                // get an empty condition and time and zero figures.
                const bool dining = i % 4 == 0;
                source->insert(QStringLiteral("tstable"),
                               {{"areano", "A"}, {"pkno", i}, {"line_no", i}, {"tableno", QString::number(i)},
                                {"tbwidth", 80}, {"tbheight", 60}, {"tbfont", "Sans,12,"}, {"usetime", 120},
                                {"nowcond", dining ? QStringLiteral("用餐中") : QString()}, {"intime", dining ? "12:00" : ""},
                                {"inpeople", dining ? 4 : 0}, {"tamount", dining ? 800 : 0}});
            }
            return true;
        });
    }
};

void BM_PlanRefresh(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count; the
    // static map keeps each filled server, so the set-up happens once per table count.
    static std::map<int, std::unique_ptr<Server>> servers;
    const int tables = static_cast<int>(state.range(0));
    auto& server = servers[tables];
    if (!server)
        server = std::make_unique<Server>(tables);
    // The plan is made outside the loop, so rounds after the first refresh one that has been
    // placed already, as a repeating timer would.
    tav::touch::TablePlan plan;
    plan.pNowareano = QStringLiteral("A");
    const tav::touch::TablePlanSettings settings;
    // A fixed clock, 90 minutes after the 12:00 at which the dining tables began, keeps the time
    // bars the same in every run.
    const QDateTime now(QDate(2026, 12, 26), QTime(13, 30));
    for (auto _ : state) {
        tav::touch::placeTables(plan, *server->source, settings, now);
        benchmark::DoNotOptimize(plan.buttons.size());
    }
    // Counts tables, not refreshes, so the rates for 50 and 400 tables can be compared directly.
    state.SetItemsProcessed(state.iterations() * tables);
}
BENCHMARK(BM_PlanRefresh)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tav::bench::runBenchmarks(argc, argv);
    return 0;
}
