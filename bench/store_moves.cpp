// Moves in a header entry view read by key on demand, over 10,000 to 1,000,000 rows: first,
// last, next from random keys and previous from the end, each on the file opened afresh; and
// the peak memory of a child process that opens the view, beside the row count.

#include "bench_site.h"
#include "store_bench_table.h"

#include "platform/store/data_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>

using namespace storebench;

namespace {

std::map<long, std::unique_ptr<QTemporaryDir>> g_folders;

// A data folder with `rows` rows, inserted in random key order through the raw C API.
QString folderFor(long rows)
{
    auto& slot = g_folders[rows];
    if (slot)
        return slot->path();
    slot = std::make_unique<QTemporaryDir>();
    build(slot->path());
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(QDir(slot->path()).filePath(QStringLiteral("tax.db"))).constData(), &db);
    registerBig5Collation(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO hdr (recpno, recpdate, ctmno, ctmname, amount, tax, tamount, monthno, ttype) "
                           "VALUES (?, '2024-03-05', 'C001', '王小明股份有限公司', ?, ?, ?, '11303', 0)", -1, &st, nullptr);
    std::vector<long> order(static_cast<size_t>(rows));
    for (long i = 0; i < rows; ++i)
        order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (long i : order) {
        const QByteArray k = key(i).toLatin1();
        sqlite3_bind_text(st, 1, k.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, 1000 + i % 1000);
        sqlite3_bind_double(st, 3, 50);
        sqlite3_bind_double(st, 4, 1050 + i % 1000);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return slot->path();
}

struct Opened {
    DataSession session;
    Cursor* view = nullptr;
    explicit Opened(long rows)
    {
        open(folderFor(rows));   // the file opened afresh
        view = session.openView(QStringLiteral("hdr_v"));
    }
    ~Opened()
    {
        session.closeAll();
        connection().close();
    }
};

void BM_First(benchmark::State& state)
{
    Opened o(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(o.view->goTop());
}

void BM_Last(benchmark::State& state)
{
    Opened o(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(o.view->goBottom());
}

// A seek of a random key, then the move to the next row: the two moves timed together.
void BM_NextFromRandomKey(benchmark::State& state)
{
    Opened o(state.range(0));
    std::mt19937 rnd(11);
    std::uniform_int_distribution<long> pick(0, state.range(0) - 2);
    const auto keyPart = tagKey(table(), table().tags[0]);
    for (auto _ : state) {
        o.view->seek(keyPart, {key(pick(rnd))});
        benchmark::DoNotOptimize(o.view->skip(1));
    }
}

void BM_PreviousFromEnd(benchmark::State& state)
{
    Opened o(state.range(0));
    o.view->goBottom();
    for (auto _ : state)
        if (!o.view->skip(-1))
            o.view->goBottom();
}

BENCHMARK(BM_First)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Last)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextFromRandomKey)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviousFromEnd)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The child: opens the view, moves to both ends and a little through it, prints its peak.
int childOpen(const QString& dir)
{
    {
        DataSession s;
        open(dir);
        Cursor* v = s.openView(QStringLiteral("hdr_v"));
        if (!v)
            return 1;
        v->goBottom();
        for (int i = 0; i < 1000; ++i)
            v->skip(-1);
        v->goTop();
        std::printf("%ld\n", tav::bench::peakKb());
        s.closeAll();
        connection().close();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--child-open")
        return childOpen(QString::fromLocal8Bit(argv[2]));
    for (long rows : {10000L, 100000L, 1000000L}) {
        std::printf("peak memory of a child opening the view over %7ld rows: %s kB\n", rows,
                    tav::bench::childPeak(QStringLiteral("--child-open"), folderFor(rows)).constData());
    }
    tav::bench::runBenchmarks(argc, argv);
    g_folders.clear();
    return 0;
}
