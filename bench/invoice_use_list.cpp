// The invoice-use list of a period of 50,000 bought numbers (1,000 ranges of 50) against
// 40,000 register lines of the declaration month: the numbers walked range by range with
// their states and totals, beside the floor of one pass of the selection's rows read by
// the same connection. Goal: within 3x of the floor, and memory growing with the rows only.

#include "bench_site.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/site.h"
#include "registers/invoice_use.h"

#include <QSqlQuery>

namespace {

using namespace tav;

// Times the invoice-use list and a bare read of register lines against one seeded database. main()
// makes a temporary site, sets it as the program's root, opens it and fills it once through
// seed(); both benchmarks then read those rows through the shared store connection, so the site
// must be open first. The list is asked for the same company C1 and month 11502 that seed()
// writes.
constexpr int kRanges = 1000;
// Lines take the numbers 0 to 39999, so ranges 0 to 799 are used in full and ranges 800 to 999
// have no line.
constexpr int kLines = 40000;

void seed()
{
    store::Connection& c = store::connection();
    // One transaction holds all 41,002 inserts, which spares a commit for each row.
    c.exec(QStringLiteral("BEGIN"));
    c.exec(QStringLiteral("INSERT INTO ga.company (titleno, busitypeno) VALUES ('C1', '1')"));
    c.exec(QStringLiteral("INSERT INTO trecp (billno, titleno, monthno) VALUES ('T1', 'C1', '11502')"));
    // Range r starts at r * 50 and ends 49 later: r = 3 gives 00000150 to 00000199, so neighbours
    // neither overlap nor leave a gap.
    for (int r = 0; r < kRanges; ++r)
        c.exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                              "VALUES (?, 'C1', '11501', '11502', 'AB', ?, ?)"),
               {QStringLiteral("R%1").arg(r), QStringLiteral("%1").arg(r * 50, 8, 10, QLatin1Char('0')),
                QStringLiteral("%1").arg(r * 50 + 49, 8, 10, QLatin1Char('0'))});
    for (int i = 0; i < kLines; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        c.exec(QStringLiteral("INSERT INTO trecitem (billno, line_no, recpno, recphead, recpno3, recpfmt, taxno, amount, tax) "
                              "VALUES ('T1', ?, ?, 'AB', ?, '31', ?, 1000, 50)"),
               {i + 1, QStringLiteral("AB") + n, n, i % 97 == 0 ? QStringLiteral("F") : QStringLiteral("1")});
    }
    c.exec(QStringLiteral("COMMIT"));
}

void BM_InvoiceUseList(benchmark::State& state)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        const registers::InvoiceUseList list = registers::invoiceUseList(
            {1, QStringLiteral("C1"), QStringLiteral("11502"), QStringLiteral("11501"), QStringLiteral("11502")});
        rows = list.rows.size();
        benchmark::DoNotOptimize(list.totals.tamo21);
    }
    state.counters["rows"] = double(rows);
    state.counters["peak_kB"] = double(bench::peakKb());
}

void BM_FloorReadTheLines(benchmark::State& state)
{
    for (auto _ : state) {
        QSqlQuery q(store::connection().db());
        // Must come before exec(); it lets Qt drop rows already passed instead of caching them.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT i.recpno, i.recpfmt, i.taxno, i.idno, i.amount, i.tax FROM trecitem i JOIN trecp h ON h.billno = i.billno "
                              "WHERE h.monthno = '11502' AND h.titleno = 'C1' AND i.recpfmt IN ('31', '35') "
                              "ORDER BY i.recphead, i.recpno3, i._rid"));
        // Summing makes the loop fetch a value from each row; the seeded lines give 40,000 * 1000
        // = 40,000,000.
        double sum = 0;
        while (q.next())
            sum += q.value(4).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(BM_FloorReadTheLines)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceUseList)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to be set
    // earlier.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir site;
    core::site().setRoot(site.path());
    if (!bench::openSite(site.path()))
        return 1;
    seed();
    tav::bench::runBenchmarks(argc, argv);
    return 0;
}
