// Printing sales invoices to PDF through the invoice print: a batch of 1,000 one-page
// invoices of 5 lines on the eight-row form, each its whole run (check code, numerals, the
// work table and its blank rows, the count and the output, the printed mark under the
// lock), in invoices per second.

#include "bench_site.h"
#include "core/globals.h"
#include "core/printer_choice.h"
#include "core/site.h"
#include "framework/prtseter.h"
#include "invoices/windows/poutrecp.h"
#include "platform/store/database.h"
#include "platform/ui/answerer.h"

#include <QDate>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {

constexpr int batch = 1000;

bool exec(const QString& sql, const QVariantList& params = {}) { return store::connection().exec(sql, params); }

// The site's invoices AB00000000 ... of 5 lines each, company T1 on form 1, method 3.
bool writeInvoices(int count)
{
    if (!exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, chkrpno, recpform) VALUES ('T1', '大同科技', 3, 1)")))
        return false;
    const QString date = QDate(2024, 3, 5).toString(Qt::ISODate);
    exec(QStringLiteral("BEGIN"));
    for (int n = 0; n < count; ++n) {
        const QString recpno = QStringLiteral("AB%1").arg(n, 8, 10, QLatin1Char('0'));
        exec(QStringLiteral("INSERT INTO outrecp (recpno, recpdate, recptype, ctmno, ctmname, titleno, pmark, amount, tax, tamount) "
                            "VALUES (?, ?, 3, 'C001', '台北電子', 'T1', 0, 1500, 75, 1575)"),
             {recpno, date});
        for (int i = 1; i <= 5; ++i)
            exec(QStringLiteral("INSERT INTO outritem2 (recpno, recpdate, line_no, goodname, tradeqty, unit, saleprice, amount, pkno) "
                                "VALUES (?, ?, ?, ?, 1, '個', 300, 300, ?)"),
                 {recpno, date, i, QStringLiteral("品名%1").arg(i), i});
    }
    return exec(QStringLiteral("COMMIT"));
}

void InvoicesToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!bench::openSite(dir.path()) || !writeInvoices(batch)) {
        state.SkipWithError("the site could not be made");
        return;
    }
    core::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    core::programPrinter().setOutputFileName(dir.path() + QStringLiteral("/invoice.pdf"));
    ui::Answerer quiet;
    quiet.allowWaitWindows();
    int printed = 0;
    for (auto _ : state) {
        for (int n = 0; n < batch; ++n) {
            core::globals().setText(QStringLiteral("cRecpno"), QStringLiteral("AB%1").arg(n, 8, 10, QLatin1Char('0')));
            invoices::windows::Poutrecp w;
            w.printBar()->prtbtn->click();
            ++printed;
        }
        state.PauseTiming();
        exec(QStringLiteral("UPDATE outrecp SET pmark = 0"));
        state.ResumeTiming();
    }
    state.counters["invoices_per_second"] = benchmark::Counter(printed, benchmark::Counter::kIsRate);
    store::connection().close();
}
BENCHMARK(InvoicesToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return tav::bench::runOffscreenBenchmarks(argc, argv);
}
