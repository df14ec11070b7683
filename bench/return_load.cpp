// The load of a 401 return from registers holding 1,000,000 lines (800,000 output lines in
// 10,000 entries, 200,000 input lines in 2,000), beside a hand-written GROUP BY over the same
// file in the sqlite3 shell, run in the same process. The goal is the load within 1.5 times
// the shell's time (wall clock, the shell's start included).

#include "bench_site.h"
#include "platform/store/database.h"
#include "returns/return_load.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {

QTemporaryDir* g_folder = nullptr;

QString folder()
{
    if (g_folder)
        return g_folder->path();
    g_folder = new QTemporaryDir;
    bench::openSchemaStore(g_folder->path(), {"trecp", "trecitem", "elsrecp", "elsritem", "busi401"}, {});
    store::Connection& c = store::connection();
    c.exec(QStringLiteral("BEGIN"));
    const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    c.exec(series + QStringLiteral("INSERT INTO trecp (billno, monthno, titleno) SELECT printf('O%09d', i), '11502', 'C01' FROM n"),
           {10000});
    c.exec(series + QStringLiteral(
                        "INSERT INTO trecitem (billno, line_no, recpfmt, taxno, amount, tax, idno, tmark, outtype) "
                        "SELECT printf('O%09d', (i - 1) / 80 + 1), (i - 1) % 80 + 1, "
                        "CASE i % 5 WHEN 0 THEN '31' WHEN 1 THEN '32' WHEN 2 THEN '35' WHEN 3 THEN '36' ELSE '33' END, "
                        "CASE WHEN i % 7 = 0 THEN '2' ELSE '1' END, 100 + i % 900, 5 + i % 45, "
                        "CASE WHEN i % 3 = 0 THEN '' ELSE '12345675' END, 0, i % 2 FROM n"),
           {800000});
    c.exec(series + QStringLiteral("INSERT INTO elsrecp (billno, monthno, titleno) SELECT printf('I%09d', i), '11502', 'C01' FROM n"),
           {2000});
    c.exec(series + QStringLiteral(
                        "INSERT INTO elsritem (billno, line_no, recpfmt, datatype, amount, tax, erecpno) "
                        "SELECT printf('I%09d', (i - 1) / 100 + 1), (i - 1) % 100 + 1, "
                        "CASE i % 4 WHEN 0 THEN '21' WHEN 1 THEN '22' WHEN 2 THEN '25' ELSE '28' END, "
                        "CASE WHEN i % 5 = 0 THEN '2' ELSE '1' END, 100 + i % 900, CASE WHEN i % 6 = 0 THEN 0 ELSE 5 END, "
                        "CASE WHEN i % 2 = 0 THEN 'V' ELSE '' END FROM n"),
           {200000});
    c.exec(QStringLiteral("COMMIT"));
    return g_folder->path();
}

void BM_Load401(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        returns::ReturnBoxes boxes;
        const returns::LoadRequest r{.titleno = "C01", .year = "115", .month = "02"};
        if (returns::loadReturn(returns::ReturnForm::f401, r, boxes) != returns::LoadOutcome::Loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(boxes["ta101"]);
    }
}

// The same sums written by hand: the output and input lines of the company and period
// gathered by format and tax type (input: by format and deduction code).
const QString kOutputByHand = QStringLiteral(
    "SELECT i.recpfmt, i.taxno, SUM(i.amount), SUM(i.tax) FROM trecp h JOIN trecitem i ON i.billno = h.billno "
    "WHERE h.titleno = 'C01' AND h.monthno = '11502' GROUP BY i.recpfmt, i.taxno");
const QString kInputByHand = QStringLiteral(
    "SELECT i.recpfmt, i.datatype, SUM(i.amount), SUM(i.tax) FROM elsrecp h JOIN elsritem i ON i.billno = h.billno "
    "WHERE h.titleno = 'C01' AND h.monthno = '11502' GROUP BY i.recpfmt, i.datatype");

void BM_ShellGroupBy(benchmark::State& state)
{
    const QString db = folder() + QStringLiteral("/tax.db");
    const QString sql = kOutputByHand + QLatin1Char(';') + kInputByHand + QLatin1Char(';');
    for (auto _ : state)
        bench::runShell(state, {QStringLiteral("-readonly"), db, sql});
}

// The same hand-written statements on the program's own connection, beside the shell.
void BM_ConnectionGroupBy(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (const QString& sql : {kOutputByHand, kInputByHand}) {
            QSqlQuery q(store::connection().db());
            if (!q.exec(sql))
                state.SkipWithError("query failed");
            while (q.next())
                benchmark::DoNotOptimize(q.value(2));
        }
}

BENCHMARK(BM_Load401)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ConnectionGroupBy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ShellGroupBy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tav::bench::runBenchmarks(argc, argv);
    delete g_folder;
    return 0;
}
