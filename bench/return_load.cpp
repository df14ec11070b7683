// The load of a 401 return from registers holding 1,000,000 lines (800,000 output lines in
// 10,000 entries, 200,000 input lines in 2,000), the previous period's return filed so that
// its carried credit is looked up, beside two references over the same file in the sqlite3
// shell, run in the same process: a hand-written two-sum GROUP BY, and the fair one, the same
// conditional sums as the load's statements (the blank-ID part, customs, the format-36 line
// split, the count without a way of export) over the same grouping columns; and the fair
// statements again on the program's own connection. The goal is the load within 1.2 times the
// fair reference (wall clock, the shell's start included).

#include "bench_site.h"
#include "filing/return_load.h"
#include "platform/store/database.h"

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
    c.exec(QStringLiteral("INSERT INTO busi401 (titleno, recpdatey, recpdatem, ta115) VALUES ('C01', '115', '01', 1234)"));
    c.exec(QStringLiteral("COMMIT"));
    return g_folder->path();
}

void BM_Load401(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        filing::ReturnBoxes boxes;
        const filing::LoadRequest r{
            .titleno = "C01", .year = "115", .month = "02", .previousYear = "115", .previousMonth = "01"};
        if (filing::loadReturn(filing::ReturnForm::f401, r, boxes) != filing::LoadOutcome::Loaded)
            state.SkipWithError("load failed");
        if (boxes["ta108"] != 1234)
            state.SkipWithError("the carried credit was not found");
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

// The conditional sums of the load's own statements, written out: the output lines by
// format, tax type and special-rate code with the blank-ID part (an ID of blanks on a line
// that is no summary line), the part through customs, format 36's blank-ID lines' nets each
// rounded half away from zero, and the lines without a way of export; the input lines by
// format and deduction code with the part of the pools of tax-included amounts.
const QString kOutputConditional = QStringLiteral(
    "SELECT i.recpfmt, i.taxno, i.staxno, SUM(i.amount), SUM(i.tax), "
    "SUM(CASE WHEN trim(i.idno) = '' AND i.tmark <> 1 THEN i.amount ELSE 0 END), "
    "SUM(CASE WHEN trim(i.idno) = '' AND i.tmark <> 1 THEN i.tax ELSE 0 END), "
    "SUM(CASE WHEN i.outtype = 1 THEN i.amount ELSE 0 END), "
    "SUM(CASE WHEN i.recpfmt = '36' AND trim(i.idno) = '' AND i.tmark <> 1 THEN "
    "(CASE WHEN (CAST(i.amount AS INTEGER)) < 0 THEN -((-(CAST(i.amount AS INTEGER)) * 200 + 105) / 210) "
    "ELSE ((CAST(i.amount AS INTEGER)) * 200 + 105) / 210 END) ELSE 0 END), "
    "SUM(CASE WHEN i.outtype = 0 THEN 1 ELSE 0 END) "
    "FROM main.trecp h JOIN main.trecitem i ON i.billno = h.billno "
    "WHERE h.titleno = 'C01' AND h.monthno = '11502' GROUP BY 1, 2, 3");
const QString kInputConditional = QStringLiteral(
    "SELECT i.recpfmt, i.datatype, SUM(i.amount), SUM(i.tax), "
    "SUM(CASE WHEN (i.recpfmt = '22' AND (trim(i.erecpno) = '' OR i.tax = 0)) OR (i.recpfmt = '27' AND i.tax = 0) "
    "THEN i.amount ELSE 0 END), "
    "SUM(CASE WHEN (i.recpfmt = '22' AND (trim(i.erecpno) = '' OR i.tax = 0)) OR (i.recpfmt = '27' AND i.tax = 0) "
    "THEN i.tax ELSE 0 END), COUNT(*) "
    "FROM main.elsrecp h JOIN main.elsritem i ON i.billno = h.billno "
    "WHERE h.titleno = 'C01' AND h.monthno = '11502' GROUP BY 1, 2");

void BM_ShellConditionalSums(benchmark::State& state)
{
    const QString db = folder() + QStringLiteral("/tax.db");
    const QString sql = kOutputConditional + QLatin1Char(';') + kInputConditional + QLatin1Char(';');
    for (auto _ : state)
        bench::runShell(state, {QStringLiteral("-readonly"), db, sql});
}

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

// The fair statements on the program's own connection, beside the shell.
void BM_ConnectionConditionalSums(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        for (const QString& sql : {kOutputConditional, kInputConditional}) {
            QSqlQuery q(store::connection().db());
            if (!q.exec(sql))
                state.SkipWithError("query failed");
            while (q.next())
                benchmark::DoNotOptimize(q.value(2));
        }
}
// The fair statements on the program's connection with its temporary storage on file for
// the run: the connection keeps it in memory (the saves' stagings never spill to a file),
// where SQLite sorts a GROUP BY's rows one allocation each instead of in runs of pages.
void BM_ConnectionConditionalSumsTempFile(benchmark::State& state)
{
    folder();
    store::connection().exec(QStringLiteral("PRAGMA temp_store=FILE"));
    BM_ConnectionConditionalSums(state);
    store::connection().exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
}

BENCHMARK(BM_Load401)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_ConnectionGroupBy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_ShellGroupBy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_ShellConditionalSums)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_ConnectionConditionalSums)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_ConnectionConditionalSumsTempFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Repetitions(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tav::bench::runBenchmarksWithRatios(argc, argv,
                                        {{"BM_Load401", "BM_ShellConditionalSums"},
                                         {"BM_Load401", "BM_ConnectionConditionalSums"},
                                         {"BM_Load401", "BM_ConnectionConditionalSumsTempFile"},
                                         {"BM_ConnectionConditionalSums", "BM_ConnectionConditionalSumsTempFile"},
                                         {"BM_Load401", "BM_ShellGroupBy"},
                                         {"BM_Load401", "BM_ConnectionGroupBy"}},
                                        true);
    delete g_folder;
    return 0;
}
