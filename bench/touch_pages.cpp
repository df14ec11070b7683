// Turning the goods row of the ordering window to page P of a long kind (2000 goods on 13
// places) on the server source: page 2 is the baseline of the deeper pages, each read as the
// page's own rows and priced from the goods master.

#include "bench_site.h"
#include "platform/store/catalogue.h"
#include "schema/catalogue.h"
#include "touch/ordering_lists.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 2000;
constexpr int kPlaces = 13;

struct Server {
    QTemporaryDir dir;
    std::unique_ptr<tav::touch::OrderingSource> source;
    Server()
    {
        tav::store::setCatalogue([](const QString& n) { return tav::schema::findTable(n); },
                                 [](const QString& n) { return tav::schema::findView(n); });
        tav::bench::openSqliteServer(dir.filePath(QStringLiteral("server.db")));
        source = tav::touch::serverSource();
        source->createTables();
        source->transaction([&] {
            for (int i = 1; i <= kGoods; ++i) {
                const QString code = QStringLiteral("G%1").arg(i);
                source->insert(QStringLiteral("tsmmg"), {{"tsmno", "M1"}, {"kpkno", 1}, {"pkno", i}, {"line_no", i},
                                                         {"goodno", code}, {"goodname2", code}, {"listprice", 10}});
                source->insert(QStringLiteral("goods"), {{"goodno", code}, {"listprice", 12}});
            }
            return true;
        });
    }
};

Server& server()
{
    static Server s;
    return s;
}

void BM_GoodsPage(benchmark::State& state)
{
    const int page = static_cast<int>(state.range(0));
    tav::touch::TouchSettings settings;
    tav::touch::OrderingWindow w(2, 2, kPlaces);
    w.ptsmenuno = QStringLiteral("M1");
    w.ptskno = 1;
    w.goodsPages.total = (kGoods + kPlaces - 2) / (kPlaces - 1);
    for (auto _ : state) {
        w.goodsPages.current = page - 1;
        tav::touch::turnOrderingPage(w, *server().source, settings, 3, true);
        benchmark::DoNotOptimize(w.goods.buttons[0].pprice);
    }
}
BENCHMARK(BM_GoodsPage)->Arg(2)->Arg(20)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return tav::bench::runOffscreenBenchmarks(argc, argv);
}
