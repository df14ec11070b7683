// Printing sales invoices to PDF through the invoice print: a batch of 1,000 one-page
// invoices of 5 lines on the eight-row form, each its whole run (check code, numerals, the
// work table and its blank rows, the count and the output, the printed mark under the
// lock), in invoices per second; beside the floor: the same 1,000 invoices read by a plain
// SELECT each, drawn into a one-page QPdfWriter file each (the form's texts at its places),
// each followed by one synced UPDATE of its printed mark. The goal is within 1.5 times.

#include "bench_site.h"
#include "core/globals.h"
#include "core/printer_choice.h"
#include "core/site.h"
#include "framework/bars/prtseter.h"
#include "invoices/windows/poutrecp.h"
#include "platform/store/database.h"
#include "platform/ui/answerer.h"

#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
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

QString g_folder;

QString recpnoOf(int n) { return QStringLiteral("AB%1").arg(n, 8, 10, QLatin1Char('0')); }

void InvoicesToPdf(benchmark::State& state)
{
    core::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    core::programPrinter().setOutputFileName(g_folder + QStringLiteral("/invoice.pdf"));
    ui::Answerer quiet;
    quiet.allowWaitWindows();
    int printed = 0;
    for (auto _ : state) {
        for (int n = 0; n < batch; ++n) {
            core::globals().setText(QStringLiteral("cRecpno"), recpnoOf(n));
            invoices::windows::Poutrecp w;
            w.printBar()->prtbtn->click();
            ++printed;
        }
        state.PauseTiming();
        exec(QStringLiteral("UPDATE outrecp SET pmark = 0"));
        state.ResumeTiming();
    }
    state.counters["invoices_per_second"] = benchmark::Counter(printed, benchmark::Counter::kIsRate);
}

// The texts of the eight-row form at their places (mm from the paper's corner, 241 x 140):
// the number, check code, date, buyer, business number, address, the rows of goods, the
// blank-row mark, the totals and the eight boxes of the total in numerals.
void drawInvoice(QPainter& painter, const QFontMetricsF& metrics, double mm, const QSqlRecord& invoice,
                 const QList<QStringList>& lines)
{
    const auto text = [&](double x, double y, const QString& s) {
        painter.drawText(QPointF(x * mm, (y + 2.5) * mm + (metrics.ascent() - metrics.descent()) / 2), s);
    };
    const QDate date = invoice.value(1).toDate();
    text(24, 18, invoice.value(0).toString());
    text(82, 18, QStringLiteral("7"));
    text(185, 18, QStringLiteral("%1 年 %2 月 %3 日").arg(date.year() - 1911).arg(date.month()).arg(date.day()));
    text(24, 23, invoice.value(2).toString());
    text(138, 23, invoice.value(3).toString());
    text(24, 28, invoice.value(4).toString());
    double y = 40;
    for (const QStringList& line : lines) {
        const double xs[] = {24, 120, 140, 160, 190};
        for (int c = 0; c < line.size() && c < 5; ++c)
            text(xs[c], y, line.at(c));
        y += 6;
    }
    text(24, y, QStringLiteral("     ----- 以下空白 -----"));
    const QLocale english(QLocale::English);
    text(190, 90, english.toString(invoice.value(5).toLongLong()));
    text(190, 96, english.toString(invoice.value(6).toLongLong()));
    text(190, 102, english.toString(invoice.value(7).toLongLong()));
    for (int b = 0; b < 8; ++b)
        text(40 + b * 15, 110, QStringLiteral("零壹貳參肆伍陸柒捌玖").mid(b % 10, 1));
}

void PlainInvoicePdfs(benchmark::State& state)
{
    int printed = 0;
    for (auto _ : state) {
        for (int n = 0; n < batch; ++n) {
            const QString recpno = recpnoOf(n);
            QSqlQuery head(store::connection().db());
            head.prepare(QStringLiteral("SELECT recpno, recpdate, ctmname, idno, addressr, amount, tax, tamount FROM outrecp WHERE recpno = ?"));
            head.addBindValue(recpno);
            head.exec();
            head.next();
            QSqlQuery items(store::connection().db());
            items.prepare(QStringLiteral("SELECT goodname, tradeqty, unit, saleprice, amount FROM outritem2 WHERE recpno = ? ORDER BY line_no"));
            items.addBindValue(recpno);
            items.exec();
            QList<QStringList> lines;
            while (items.next())
                lines.append({items.value(0).toString(), items.value(1).toString(), items.value(2).toString(),
                              items.value(3).toString(), items.value(4).toString()});
            {
                QPdfWriter writer(g_folder + QStringLiteral("/plain.pdf"));
                writer.setResolution(300);
                writer.setPageLayout(QPageLayout(QPageSize(QSizeF(241, 140), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
                QPainter painter(&writer);
                QFont font(QStringLiteral("Noto Sans CJK TC"));
                font.setPointSizeF(9);
                painter.setFont(font);
                drawInvoice(painter, QFontMetricsF(font, &writer), 300 / 25.4, head.record(), lines);
            }
            exec(QStringLiteral("UPDATE outrecp SET pmark = 1 WHERE recpno = ?"), {recpno});
            ++printed;
        }
        state.PauseTiming();
        exec(QStringLiteral("UPDATE outrecp SET pmark = 0"));
        state.ResumeTiming();
    }
    state.counters["invoices_per_second"] = benchmark::Counter(printed, benchmark::Counter::kIsRate);
}

BENCHMARK(InvoicesToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(PlainInvoicePdfs)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    if (!bench::openSite(dir.path()) || !writeInvoices(batch))
        return 1;
    bench::runBenchmarksWithRatios(argc, argv, {{"InvoicesToPdf", "PlainInvoicePdfs"}}, true);
    store::connection().close();
    return 0;
}
