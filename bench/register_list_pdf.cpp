// The register list "期間客戶銷項明細表" (pctecp) of 100,000 output lines printed to PDF through
// its print window (the selection, the page count and the output), beside the floor: the
// same lines read by one plain SELECT and drawn straight into one QPdfWriter at the list's
// places (each text at a point, as plain drawing draws it), with the list's page count. The
// goal is the list within 1.5 times the floor. A second floor draws each text as the program
// does, glyph by glyph from the font's character map without shaping, which plain drawing's
// shaping of every text makes slower than the program's own drawing. Before the run, the
// peak memory of a child printing the list of 10,000 lines and of one printing 100,000: the
// goal is at most 300 MB for both. `--seed-list <folder> <lines>` only builds such a site
// and `--child-list <folder>` only prints its list, so that the child can be run on its own
// under a memory measure or a profiler.

#include "bench_site.h"
#include "core/dates.h"
#include "core/init.h"
#include "core/printer_choice.h"
#include "framework/bars/prtseter.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_x.h"
#include "platform/store/database.h"
#include "platform/ui/answerer.h"
#include "registers/period_lists.h"
#include "registers/windows/register_list.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRawFont>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace tav;

namespace {

constexpr int kLines = 100000;

// Lines of the year 2026 in entries of 999, over 100 customers and 5 clerks.
bool seed(int lines)
{
    store::Connection& c = store::connection();
    const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    return c.exec(QStringLiteral("BEGIN")) &&
           c.exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, idno, busitypeno) VALUES ('C1', '大安電子', '12345676', '1')")) &&
           c.exec(series + QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname, idno) SELECT printf('K%03d', i), "
                                          "'台北電子股份有限公司' || i, '12345676' FROM n"),
                  {100}) &&
           c.exec(series + QStringLiteral("INSERT INTO waker (wakerno, wakename) SELECT printf('W%d', i), '王經辦' || i FROM n"), {5}) &&
           c.exec(series + QStringLiteral("INSERT INTO trecp (billno, titleno, monthno, datadate) "
                                          "SELECT printf('T%05d', i), 'C1', '11502', '2026-02-10' FROM n"),
                  {(lines + 998) / 999}) &&
           c.exec(series + QStringLiteral(
                               "INSERT INTO trecitem (billno, line_no, recpno, recphead, recpno3, recpfmt, taxno, recpdate, amount, "
                               "tax, idno, ctmno, wakerno, tradeno) SELECT printf('T%05d', (i - 1) / 999 + 1), (i - 1) % 999 + 1, "
                               "printf('AB%08d', i), 'AB', printf('%08d', i), CASE i % 7 WHEN 0 THEN '33' ELSE '31' END, '1', "
                               "date('2026-01-01', '+' || (i % 365) || ' days'), 1000 + i % 9000, 50 + i % 450, '12345676', "
                               "printf('K%03d', i % 100 + 1), printf('W%d', i % 5 + 1), printf('%04d', i % 1000) FROM n"),
                  {lines}) &&
           c.exec(QStringLiteral("COMMIT"));
}

// A site in `dir` holding `lines` register lines, opened; false when any step fails.
bool openListSite(const QString& dir, int lines)
{
    core::site().setRoot(dir);
    if (!bench::openSite(dir))
        return false;
    bench::setMark(QStringLiteral("_xsysmark"), 31, QStringLiteral("0"));
    core::Init(2);
    return lines == 0 || seed(lines);
}

// The list of the whole year printed once to `pdf` through its window.
void printList(const QString& pdf)
{
    core::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    core::programPrinter().setOutputFileName(pdf);
    ui::Answerer quiet;
    quiet.allowWaitWindows();
    registers::windows::RegisterList w(*registers::registerListMember(QStringLiteral("pctecp")));
    w.show();
    w.dates()->xbeginno->setText(core::dateText(QDate(2026, 1, 1)));
    w.dates()->xendno->setText(core::dateText(QDate(2026, 12, 31)));
    w.printBar()->prtbtn->click();
}

QString g_folder;

void BM_RegisterListToPdf(benchmark::State& state)
{
    const QString pdf = g_folder + QStringLiteral("/list.pdf");
    for (auto _ : state) {
        QFile::remove(pdf);
        printList(pdf);
    }
    state.counters["pdf_kB"] = double(QFile(pdf).size()) / 1024;
}

// The places of the list's layout (rpctecp): landscape A4, 10 mm margins, a 23 mm title on
// the first page, a 9 mm page header, 5 mm lines, an 8 mm page footer, the 10 mm summary.
struct Column {
    double x, w;
    int align;
};
const Column kColumns[] = {{0, 24.4, Qt::AlignLeft},    {24.4, 28.8, Qt::AlignLeft}, {53.2, 11.1, Qt::AlignLeft},
                           {64.3, 22.2, Qt::AlignLeft}, {86.5, 48.8, Qt::AlignLeft}, {135.3, 22.2, Qt::AlignLeft},
                           {157.5, 13.3, Qt::AlignLeft}, {170.8, 29.0, Qt::AlignRight}, {201.8, 22.4, Qt::AlignRight},
                           {226.2, 26.6, Qt::AlignLeft}, {252.8, 24.4, Qt::AlignLeft}};
const char* const kHeadings[] = {"發票日期", "發票號碼", "格式", "客戶代號", "客戶名稱", "統一編號", "課稅別", "銷售額", "稅額", "參考單號", "經辦人"};
constexpr double kTop = 10, kLimit = 210 - 10 - 8, kTitle = 23, kHeader = 9, kLine = 5, kSummary = 10;

int plainPageCount(int lines)
{
    int pages = 1;
    double y = kTop + kTitle + kHeader;
    for (int i = 0; i < lines; ++i) {
        if (y + kLine > kLimit) {
            ++pages;
            y = kTop + kHeader;
        }
        y += kLine;
    }
    return y + kSummary > kLimit ? pages + 1 : pages;
}

// The floor's drawing of one text: shaped by the painter, or (`glyphRuns`) set glyph by glyph
// from the font's character map as the program sets it, with no shaping.
void plainList(benchmark::State& state, bool glyphRuns)
{
    const QString pdf = g_folder + QStringLiteral("/plain.pdf");
    const QString sql = QStringLiteral(
        "SELECT i.recpdate, i.recpno, i.recpfmt, i.ctmno, p.ctmname, i.idno, i.taxno, i.amount, i.tax, i.tradeno, k.wakename "
        "FROM trecitem i LEFT JOIN st.ctm p ON p.ctmno = i.ctmno LEFT JOIN waker k ON k.wakerno = i.wakerno "
        "WHERE i.recpdate BETWEEN '2026-01-01' AND '2026-12-31' ORDER BY i.recpdate, i._rid");
    const QLocale english(QLocale::English);
    for (auto _ : state) {
        const int lines = store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toInt();
        const int total = plainPageCount(lines);
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        const double mm = 300 / 25.4;
        QFont font(QStringLiteral("Noto Sans CJK TC"));
        font.setPointSizeF(8);
        painter.setFont(font);
        const QFontMetricsF metrics(font, &writer);
        QRawFont raw = QRawFont::fromFont(font);
        raw.setPixelSize(8 * 300 / 72.0);
        // Each text at its baseline in the middle of its box, a right-aligned one by its width.
        const auto text = [&](double x, double y, double w, double h, int align, const QString& s) {
            const double left = (10 + x) * mm;
            const double baseline = (y + h / 2) * mm + (metrics.ascent() - metrics.descent()) / 2;
            if (!glyphRuns) {
                const double at = align == Qt::AlignRight    ? left + w * mm - metrics.horizontalAdvance(s)
                                  : align == Qt::AlignHCenter ? left + (w * mm - metrics.horizontalAdvance(s)) / 2
                                                              : left;
                painter.drawText(QPointF(at, baseline), s);
                return;
            }
            const QList<quint32> glyphs = raw.glyphIndexesForString(s);
            QList<QPointF> positions;
            positions.reserve(glyphs.size());
            double width = 0;
            for (const QPointF& a : raw.advancesForGlyphIndexes(glyphs)) {
                positions.append(QPointF(width, 0));
                width += a.x();
            }
            const double at = align == Qt::AlignRight ? left + w * mm - width : align == Qt::AlignHCenter ? left + (w * mm - width) / 2 : left;
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(at, baseline), run);
        };
        int page = 1;
        double y = kTop;
        const auto header = [&] {
            for (int c = 0; c < 11; ++c)
                text(kColumns[c].x, y + 1, kColumns[c].w, 6, kColumns[c].align, QString::fromUtf8(kHeadings[c]));
            y += kHeader;
        };
        const auto footer = [&] {
            text(0, kLimit + 1, 277, 6, Qt::AlignRight, QStringLiteral("第 %1 頁,共 %2 頁").arg(page).arg(total));
        };
        text(0, y, 277, 9, Qt::AlignHCenter, QStringLiteral("期間客戶銷項明細表"));
        y += kTitle;
        header();
        QSqlQuery q(store::connection().db());
        q.setForwardOnly(true);
        q.exec(sql);
        double amount = 0, tax = 0;
        int n = 0;
        while (q.next()) {
            if (y + kLine > kLimit) {
                footer();
                writer.newPage();
                ++page;
                y = kTop;
                header();
            }
            const QDate d = q.value(0).toDate();
            const QString cells[] = {QStringLiteral("%1.%2.%3").arg(d.year() - 1911).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0')),
                                     q.value(1).toString(),
                                     q.value(2).toString(), q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                                     q.value(6).toString(), english.toString(q.value(7).toLongLong()),
                                     english.toString(q.value(8).toLongLong()), q.value(9).toString(), q.value(10).toString()};
            for (int c = 0; c < 11; ++c)
                text(kColumns[c].x, y, kColumns[c].w, kLine, kColumns[c].align, cells[c]);
            amount += q.value(7).toDouble();
            tax += q.value(8).toDouble();
            ++n;
            y += kLine;
        }
        if (y + kSummary > kLimit) {
            footer();
            writer.newPage();
            ++page;
            y = kTop;
            header();
        }
        text(0, y + 2, 100, 6, Qt::AlignLeft, QStringLiteral("共 %1 筆").arg(n));
        text(170.8, y + 2, 29, 6, Qt::AlignRight, english.toString(qint64(amount)));
        text(201.8, y + 2, 22.4, 6, Qt::AlignRight, english.toString(qint64(tax)));
        footer();
        painter.end();
    }
    state.counters["pdf_kB"] = double(QFile(pdf).size()) / 1024;
}

BENCHMARK(BM_RegisterListToPdf)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PlainPdfWriter(benchmark::State& state) { plainList(state, false); }
void BM_PlainPdfGlyphRuns(benchmark::State& state) { plainList(state, true); }

BENCHMARK(BM_PlainPdfWriter)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainPdfGlyphRuns)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The child: prints the list of the site `dir` once and prints its peak memory in kB.
int childList(const QString& dir)
{
    if (!openListSite(dir, 0))
        return 1;
    printList(dir + QStringLiteral("/list.pdf"));
    std::printf("%ld\n", bench::peakKb());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--child-list")
        return childList(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && QByteArray(argv[1]) == "--seed-list") {
        const bool seeded = openListSite(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        store::connection().close();
        return seeded ? 0 : 1;
    }
    QTemporaryDir small;
    if (!openListSite(small.path(), 10000))
        return 1;
    store::connection().close();
    std::printf("peak memory of a child printing the list of  10,000 lines: %s kB\n",
                bench::childPeak(QStringLiteral("--child-list"), small.path()).constData());
    QTemporaryDir large;
    g_folder = large.path();
    if (!openListSite(large.path(), kLines))
        return 1;
    std::printf("peak memory of a child printing the list of 100,000 lines: %s kB\n",
                bench::childPeak(QStringLiteral("--child-list"), large.path()).constData());
    bench::runBenchmarksWithRatios(argc, argv, {{"BM_RegisterListToPdf", "BM_PlainPdfWriter"}, {"BM_RegisterListToPdf", "BM_PlainPdfGlyphRuns"}}, true);
    store::connection().close();
    return 0;
}
