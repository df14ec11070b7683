// Bringing in and saving an output register period of 100,000 printed invoices (gather,
// map, cut into entries of 999 lines, every entry saved under the line rules), beside the
// floor: an INSERT ... SELECT of the same rows run by the sqlite3 shell on the same file;
// and beside the same work done set-based in plain SQL by the shell: the invoices gathered,
// the duplicate test, the bought-range test and the buyers' look-up as one statement each,
// then each entry's header and lines, committed as the program commits them. Goal: within 3x of the
// floor and 1.5x of the set-based reference; both ratios are printed.

#include "bench_site.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/site.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "registers/bring_in.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tav;

// The period's invoices: 100,000, or as many as TAV_BENCH_LINES says (to read the peak memory
// at other sizes).
const int kInvoices = qEnvironmentVariableIntValue("TAV_BENCH_LINES") > 0 ? qEnvironmentVariableIntValue("TAV_BENCH_LINES") : 100000;

void seed()
{
    store::Connection& c = store::connection();
    c.exec(QStringLiteral("BEGIN"));
    c.exec(QStringLiteral("INSERT INTO ga.company (titleno, busitypeno) VALUES ('C1', '1')"));
    c.exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
    c.exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                          "VALUES ('R1', 'C1', '11503', '11504', 'AB', '00000000', '99999999')"));
    c.exec(QStringLiteral("INSERT INTO st.ctm (ctmno, idno) VALUES ('K1', '12345676')"));
    for (int i = 1; i <= kInvoices; ++i)
        c.exec(QStringLiteral("INSERT INTO outrecp (recpno, recpdate, recptype, taxmark, outmark, pmark, titleno, idno, ctmno, "
                              "amount, tax, tamount) VALUES (?, '2026-04-10', 1, 1, 0, 1, 'C1', '12345676', 'K1', 1000, 50, 1050)"),
               {QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'))});
    c.exec(QStringLiteral("COMMIT"));
}

void clearRegister()
{
    store::Connection& c = store::connection();
    c.exec(QStringLiteral("DELETE FROM trecitem"));
    c.exec(QStringLiteral("DELETE FROM trecp"));
    c.exec(QStringLiteral("DELETE FROM seqno"));
}

void BM_BringInAndSavePeriod(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        clearRegister();
        state.ResumeTiming();
        store::DataSession session;
        store::Cursor* h = session.openView(QStringLiteral("trecp_v"));
        session.openView(QStringLiteral("trecitem_v"));
        h->append();
        h->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
        h->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
        session.requery(QStringLiteral("trecitem_v"));
        const registers::BringInRange range{QStringLiteral("C1"), QDate(2026, 4, 1), QDate(2026, 4, 30), false, false};
        const auto yes = [](const QString&) { return 6; };
        registers::bringIn(registers::Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), range, yes);
        registers::saveEntry(registers::Register::Output, session, QStringLiteral("trecp_v"), QStringLiteral("trecitem_v"), true, yes);
    }
    state.counters["lines"] = store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toDouble();
    state.counters["peak_MB"] = double(bench::peakKb()) / 1024;
}

void BM_ShellInsertSelect(benchmark::State& state)
{
    const QString db = store::connection().databaseFile(QStringLiteral("tax"));
    const QString extension = bench::big5Extension();
    const QString sql = QStringLiteral(
        ".load %1\n"
        "BEGIN IMMEDIATE;"
        "INSERT INTO trecitem (billno, recpno, line_no, recpfmt, recpdate, recphead, recpno3, amount, tax, idno, taxno, ctmno) "
        "SELECT 'X' || ((rn - 1) / 999), recpno, ((rn - 1) % 999) + 1, '31', recpdate, substr(recpno, 1, 2), "
        "substr(recpno, 3, 8), amount, tax, substr(idno, 1, 8), '1', ctmno FROM "
        "(SELECT row_number() OVER (ORDER BY recpno) AS rn, * FROM outrecp WHERE pmark = 1 AND titleno = 'C1' "
        "AND recpdate BETWEEN '2026-04-01' AND '2026-04-30');"
        "COMMIT;\n")
                            .arg(extension);
    for (auto _ : state) {
        state.PauseTiming();
        clearRegister();
        state.ResumeTiming();
        tav::bench::runShell(state, {db}, sql);
    }
    state.counters["lines"] = store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toDouble();
}

// The set-based reference: (1) each entry's header row, (2) the duplicate test as one
// SELECT of the period's invoices joined to the other entries' lines on track, number and
// format, (3) the bought-range test as one SELECT joined to the company's bought ranges,
// (4) the buyers by one join on the business number, (5) each entry's lines by one
// INSERT ... SELECT with its header, committed as the program commits them.
void BM_ShellSetBasedReference(benchmark::State& state)
{
    store::Connection& c = store::connection();
    const QString db = c.databaseFile(QStringLiteral("tax"));
    const QString extension = bench::big5Extension();
    QString sql = QStringLiteral(
                      ".load %1\n"
                      "ATTACH '%2' AS st;\n"
                      "CREATE TEMP TABLE g (rn INTEGER PRIMARY KEY, recpno, recpdate, idno, amount, tax, ctmno);"
                      "INSERT INTO g SELECT row_number() OVER (ORDER BY recpno), recpno, recpdate, idno, amount, tax, NULL "
                      "FROM outrecp WHERE pmark = 1 AND titleno = 'C1' AND recpdate BETWEEN '2026-04-01' AND '2026-04-30';\n"
                      "BEGIN;"
                      "SELECT count(*) FROM g JOIN trecitem t ON t.recphead = substr(g.recpno, 1, 2) "
                      "AND t.recpno3 = substr(g.recpno, 3, 8) AND t.recpfmt = '31' AND t.billno <> 'X' || ((g.rn - 1) / 999);"
                      "SELECT count(*) FROM g WHERE NOT EXISTS (SELECT 1 FROM recpseq r WHERE r.titleno = 'C1' "
                      "AND r.brecpmoth = '11503' AND r.erecpmoth = '11504' AND r.rphead3 = substr(g.recpno, 1, 2) "
                      "AND r.init3 <= substr(g.recpno, 3, 8) AND r.final3 >= substr(g.recpno, 3, 8));"
                      "UPDATE g SET ctmno = (SELECT k.ctmno FROM st.ctm k WHERE k.idno = substr(g.idno, 1, 8) ORDER BY k._rid LIMIT 1);"
                      "COMMIT;\n")
                      .arg(extension, c.databaseFile(QStringLiteral("st")));
    // As the program commits them: the further entries together, then the first.
    const auto entry = [](int e) {
        return QStringLiteral(
                   "INSERT INTO trecp (billno, monthno, titleno, datadate) VALUES ('X%1', '11504', 'C1', '2026-04-30');"
                   "INSERT INTO trecitem (billno, recpno, line_no, recpfmt, recpdate, recphead, recpno3, amount, tax, idno, taxno, "
                   "ctmno) SELECT 'X%1', g.recpno, g.rn - %2, '31', g.recpdate, substr(g.recpno, 1, 2), substr(g.recpno, 3, 8), "
                   "g.amount, g.tax, substr(g.idno, 1, 8), '1', g.ctmno FROM g WHERE g.rn > %2 AND g.rn <= %2 + 999;\n")
            .arg(e)
            .arg(e * 999);
    };
    sql += QStringLiteral("BEGIN IMMEDIATE;\n");
    for (int e = 1; e * 999 < kInvoices; ++e)
        sql += entry(e);
    sql += QStringLiteral("COMMIT;\nBEGIN IMMEDIATE;\n") + entry(0) + QStringLiteral("COMMIT;\n");
    for (auto _ : state) {
        state.PauseTiming();
        clearRegister();
        state.ResumeTiming();
        tav::bench::runShell(state, {db}, sql);
    }
    state.counters["lines"] = c.scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toDouble();
}

}  // namespace

BENCHMARK(BM_BringInAndSavePeriod)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellInsertSelect)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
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
    seed();
    tav::bench::runBenchmarksWithRatios(argc, argv,
                                        {{"BM_BringInAndSavePeriod", "BM_ShellInsertSelect"},
                                         {"BM_BringInAndSavePeriod", "BM_ShellSetBasedReference"}},
                                        true);
    return 0;
}
