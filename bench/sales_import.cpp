// Importing a CSV file of 100,000 sales into the staged list (packed, the file read a part at a
// time) and saving it (as 101 entries of at most 999 lines, every line under the import's
// rules, the lines walked a batch at a time), beside the floor: the sqlite3 shell's .import of
// the same file followed by one INSERT ... SELECT into the register lines; and beside the same
// work done set-based in plain SQL by the shell: the file imported into a staging table, the
// duplicate test, the bought-range test and the buyers' look-up as one statement each, then
// each entry's header and lines in one transaction. Goal: within 3x of the floor and 1.5x of
// the set-based reference; both ratios are printed.

#include "bench_site.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/site.h"
#include "import/import_save.h"
#include "import/sale_staging.h"
#include "platform/store/database.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tav;

// The file's lines: 100,000, or as many as TAV_BENCH_LINES says (to read the peak memory at
// other sizes).
const int kLines = qEnvironmentVariableIntValue("TAV_BENCH_LINES") > 0 ? qEnvironmentVariableIntValue("TAV_BENCH_LINES") : 100000;
QString g_csv;

void seed(const QString& folder)
{
    store::Connection& c = store::connection();
    c.exec(QStringLiteral("INSERT INTO ga.company (titleno, busitypeno) VALUES ('C1', '1')"));
    c.exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
    c.exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                          "VALUES ('R1', 'C1', '11503', '11504', 'AB', '00000000', '99999999')"));
    c.exec(QStringLiteral("INSERT INTO st.ctm (ctmno, idno) VALUES ('K1', '12345676')"));
    g_csv = folder + QStringLiteral("/sales.csv");
    QFile f(g_csv);
    f.open(QIODevice::WriteOnly);
    f.write("date,number,voucher,amount,taxno,tax,id,format\n");
    for (int i = 1; i <= kLines; ++i)
        f.write(QStringLiteral("0115.04.15,AB%1,,\"1,000\",1,50,12345676,31\n").arg(i, 8, 10, QLatin1Char('0')).toLatin1());
}

void clearRegister()
{
    store::Connection& c = store::connection();
    c.exec(QStringLiteral("DELETE FROM trecitem"));
    c.exec(QStringLiteral("DELETE FROM trecp"));
    c.exec(QStringLiteral("DELETE FROM seqno"));
    c.exec(QStringLiteral("DROP TABLE IF EXISTS shell_stage"));
}

void BM_ImportCsvAndSave(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        clearRegister();
        state.ResumeTiming();
        const import::PackedStaging staged = import::stageSaleFile(import::SaleForm::Csv, g_csv, {});
        import::ImportHeader h;
        h.datadate = QDate(2026, 4, 30);
        h.billno = QStringLiteral("T00001");
        h.titleno = QStringLiteral("C1");
        h.monthno = QStringLiteral("11504");
        const auto out = import::saveImport(h, staged.lines, [](const QString&) { return 6; });
        if (out.result != registers::SaveResult::Saved)
            state.SkipWithError("the save failed");
        state.counters["entries"] = out.billnos.size();
    }
    state.counters["lines"] = store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toDouble();
    state.counters["peak_MB"] = double(bench::peakKb()) / 1024;
}

void BM_ShellImport(benchmark::State& state)
{
    const QString db = store::connection().databaseFile(QStringLiteral("tax"));
    const QString extension = bench::big5Extension();
    const QString sql = QStringLiteral(
        ".load %1\n"
        ".import --csv %2 shell_stage\n"
        "BEGIN IMMEDIATE;"
        "INSERT INTO trecitem (billno, recpno, line_no, recpfmt, recpdate, recphead, recpno3, amount, tax, idno, taxno) "
        "SELECT 'X' || ((rowid - 1) / 999), number, ((rowid - 1) % 999) + 1, format, '2026-04-15', substr(number, 1, 2), "
        "substr(number, 3, 8), CAST(replace(amount, ',', '') AS INTEGER), tax, id, taxno FROM shell_stage;"
        "COMMIT;\n")
                            .arg(extension, g_csv);
    for (auto _ : state) {
        state.PauseTiming();
        clearRegister();
        state.ResumeTiming();
        tav::bench::runShell(state, {db}, sql);
    }
    state.counters["lines"] = store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toDouble();
}

// The set-based reference: the file imported into a staging table and numbered, then
// (2) the duplicate test, (3) the bought-range test and (4) the buyers' look-up as one
// statement each over the staged lines, and (1) each entry's header with (5) its lines by
// one INSERT ... SELECT, all in one transaction as the program commits them.
void BM_ShellSetBasedReference(benchmark::State& state)
{
    store::Connection& c = store::connection();
    const QString db = c.databaseFile(QStringLiteral("tax"));
    const QString extension = bench::big5Extension();
    QString sql = QStringLiteral(
                      ".load %1\n"
                      "ATTACH '%2' AS st;\n"
                      ".import --csv %3 shell_stage\n"
                      "CREATE TEMP TABLE g (rn INTEGER PRIMARY KEY, recpno, idno, amount, tax, taxno, recpfmt, ctmno);"
                      "INSERT INTO g SELECT rowid, number, id, CAST(replace(amount, ',', '') AS INTEGER), tax, taxno, format, NULL "
                      "FROM shell_stage;\n"
                      "BEGIN;"
                      "SELECT count(*) FROM g JOIN trecitem t ON t.recphead = substr(g.recpno, 1, 2) "
                      "AND t.recpno3 = substr(g.recpno, 3, 8) AND t.recpfmt = g.recpfmt AND t.billno <> 'X' || ((g.rn - 1) / 999);"
                      "SELECT count(*) FROM g WHERE NOT EXISTS (SELECT 1 FROM recpseq r WHERE r.titleno = 'C1' "
                      "AND r.brecpmoth = '11503' AND r.erecpmoth = '11504' AND r.rphead3 = substr(g.recpno, 1, 2) "
                      "AND r.init3 <= substr(g.recpno, 3, 8) AND r.final3 >= substr(g.recpno, 3, 8));"
                      "UPDATE g SET ctmno = (SELECT k.ctmno FROM st.ctm k WHERE k.idno = g.idno ORDER BY k._rid LIMIT 1);"
                      "COMMIT;\n")
                      .arg(extension, c.databaseFile(QStringLiteral("st")), g_csv);
    // All entries in one transaction, as the program commits them.
    sql += QStringLiteral("BEGIN IMMEDIATE;\n");
    for (int e = 0; e * 999 < kLines; ++e)
        sql += QStringLiteral(
                   "INSERT INTO trecp (billno, monthno, titleno, datadate) VALUES ('X%1', '11504', 'C1', '2026-04-30');"
                   "INSERT INTO trecitem (billno, recpno, line_no, recpfmt, recpdate, recphead, recpno3, amount, tax, idno, taxno, "
                   "ctmno) SELECT 'X%1', g.recpno, g.rn - %2, g.recpfmt, '2026-04-15', substr(g.recpno, 1, 2), "
                   "substr(g.recpno, 3, 8), g.amount, g.tax, g.idno, g.taxno, g.ctmno FROM g WHERE g.rn > %2 AND g.rn <= %2 + 999;\n")
                   .arg(e)
                   .arg(e * 999);
    sql += QStringLiteral("COMMIT;\n");
    for (auto _ : state) {
        state.PauseTiming();
        clearRegister();
        state.ResumeTiming();
        tav::bench::runShell(state, {db}, sql);
    }
    state.counters["lines"] = c.scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toDouble();
}

}  // namespace

BENCHMARK(BM_ImportCsvAndSave)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellImport)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellSetBasedReference)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir site;
    core::site().setRoot(site.path());
    if (!bench::openSite(site.path()))
        return 1;
    bench::setMark(QStringLiteral("_xsysmark"), 31, QStringLiteral("0"));
    bench::setMark(QStringLiteral("_xsysmark"), 306, QStringLiteral("0"));
    bench::setMark(QStringLiteral("_xsysmark"), 307, QStringLiteral("T"));
    core::Init(2);
    seed(site.path());
    tav::bench::runBenchmarksWithRatios(argc, argv,
                                        {{"BM_ImportCsvAndSave", "BM_ShellImport"},
                                         {"BM_ImportCsvAndSave", "BM_ShellSetBasedReference"}},
                                        true);
    return 0;
}
