// The invoice media file of 1,000,000 register lines (10,000 output entries of 100 lines),
// selected, checked, laid out, written as it is laid out and put in place whole, beside the
// sqlite3 shell's CSV dump of the same rows into a file, run in the same process. The goal is
// the file within 2 times the shell's time (wall clock, the shell's start included).

#include "bench_site.h"
#include "filing/invoice_media.h"
#include "platform/store/database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {

QTemporaryDir* g_folder = nullptr;

// The register lines: 1,000,000, or as many as TAV_BENCH_LINES says (to read the peak memory at
// other sizes), 100 to an entry.
const int kLines = qEnvironmentVariableIntValue("TAV_BENCH_LINES") > 0 ? qEnvironmentVariableIntValue("TAV_BENCH_LINES") : 1000000;

QString folder()
{
    if (g_folder)
        return g_folder->path();
    g_folder = new QTemporaryDir;
    bench::openSchemaStore(g_folder->path(), {"trecp", "trecitem"}, {});
    store::Connection& c = store::connection();
    c.exec(QStringLiteral("BEGIN"));
    const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    c.exec(series + QStringLiteral("INSERT INTO trecp (billno, monthno, titleno) SELECT printf('O%09d', i), '11502', 'C01' FROM n"),
           {(kLines + 99) / 100});
    c.exec(series + QStringLiteral(
                        "INSERT INTO trecitem (billno, line_no, recpfmt, recpdate, recphead, recpno3, amount, tax, idno, "
                        "taxno, tmark, recpnoe) "
                        "SELECT printf('O%09d', (i - 1) / 100 + 1), (i - 1) % 100 + 1, "
                        "CASE i % 3 WHEN 0 THEN '31' WHEN 1 THEN '32' ELSE '35' END, "
                        "printf('2026-%02d-%02d', 1 + i % 2, 1 + i % 28), 'AB', printf('%08d', i), 100 + i % 900, "
                        "5 + i % 45, CASE WHEN i % 3 = 0 THEN '' ELSE '12345675' END, '1', i % 50 = 0, "
                        "CASE WHEN i % 50 = 0 THEN printf('%08d', i + 9) ELSE '' END FROM n"),
           {kLines});
    c.exec(QStringLiteral("COMMIT"));
    return g_folder->path();
}

void BM_InvoiceMediaFile(benchmark::State& state)
{
    const QString path = folder() + QStringLiteral("/12345675.txt");
    filing::MediaCompany company;
    company.found = true;
    company.idno = QStringLiteral("12345675");
    company.taxno = QStringLiteral("351234567");
    const filing::InvoiceMediaRequest r{.side = filing::MediaSide::Output, .period = "11502", .titleno = "C01",
                                         .folder = folder()};
    for (auto _ : state) {
        filing::WholeFile file(path);
        QString error;
        if (!filing::writeInvoiceMedia(r, company, file) || !file.putInPlace(&error))
            state.SkipWithError("media file failed");
        state.counters["bytes"] = double(QFileInfo(path).size());
    }
    state.counters["peak_MB"] = double(bench::peakKb()) / 1024;
}

// The rows of the file in its order, as the shell dumps them and the program fetches them.
const QString kRows = QStringLiteral(
        "SELECT i.billno, i.line_no, i.recpfmt, i.recpdate, i.recphead, i.recpno3, i.erecpno, i.amount, i.tax, i.idno, "
        "i.taxno, i.tmark, i.recpnoe, i.staxno, i.smoke FROM trecp h JOIN trecitem i ON i.billno = h.billno "
        "WHERE h.titleno = 'C01' AND substr(h.monthno || '          ', 1, 5) = '11502' "
        "ORDER BY i.billno, i.recpfmt, i.recphead, i.recpno3, i.recpdate, i._rid");

// The same rows in the same order dumped as CSV by the shell into a file.
void BM_ShellCsvDump(benchmark::State& state)
{
    const QString db = folder() + QStringLiteral("/tax.db");
    const QString sql = kRows + QLatin1Char(';');
    for (auto _ : state) {
        bench::runShell(state, {QStringLiteral("-readonly"), QStringLiteral("-csv"), db, sql}, {},
                        folder() + QStringLiteral("/dump.csv"));
    }
}

// The same rows fetched on the program's own connection, every column read: the part of the
// file's time that is the store's.
void BM_ConnectionFetch(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        store::Statement q = store::connection().statement(kRows);
        if (!q.exec())
            state.SkipWithError("query failed");
        while (q.next())
            for (int c = 0; c < 15; ++c)
                benchmark::DoNotOptimize(q.value(c));
    }
}

BENCHMARK(BM_InvoiceMediaFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_ConnectionFetch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_ShellCsvDump)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Repetitions(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tav::bench::runBenchmarksWithRatios(argc, argv, {{"BM_InvoiceMediaFile", "BM_ShellCsvDump"}, {"BM_ConnectionFetch", "BM_ShellCsvDump"}});
    delete g_folder;
    return 0;
}
