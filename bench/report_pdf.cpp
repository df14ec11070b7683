// Rendering a 100-page report to PDF: pages per second for the whole run (the pages counted,
// then laid out whole and the PDF drawn from them), the same with each page drawn as it is laid
// out, beside its two halves measured apart, and the mending of the PDF's text layer (part of
// the PDF half) on its own.

#include "bench_site.h"
#include "platform/report/layout.h"
#include "platform/report/page_outputs.h"
#include "platform/report/painter.h"
#include "platform/report/paginator.h"
#include "platform/report/pdf_text_map.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tav::report;

namespace {

// A4's 297 mm less 20 of margins, 10 of page header and 6 of page footer leaves 261 mm, room for
// 43 bands of 6 mm. The 4240 details, 22 group headers, 22 group footers and the summary make 4285
// bands, just under the 4300 that fill 100 pages. Changing a band height, a margin or the group
// size moves the page count.
constexpr int rowsFor100Pages = 4240;   // about 42 detail rows a page with the group bands

// The json delimiter is needed: after 0.05 the text holds a closing bracket followed by a quote,
// which would end a plain raw string. The footer prints _pagetotal, so the total must be known
// before page 1 can be finished.
const char* layoutJson = R"json({
  "format": "tavonel-layout", "version": 1, "name": "rbench",
  "printer": {"paper": "A4"},
  "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10},
  "variables": [{"name": "gamount", "expr": "amount", "reset": "ctm"},
                {"name": "tamount", "expr": "amount"}],
  "groups": [{"name": "ctm", "expr": "ctmno",
    "header": {"height": 6, "elements": [{"type": "field", "x": 0, "y": 0, "w": 90, "h": 6, "expr": "ctmno + ' ' + ctmname"}]},
    "footer": {"height": 6, "elements": [
      {"type": "label", "x": 60, "y": 0, "w": 40, "h": 6, "text": "小計"},
      {"type": "field", "x": 110, "y": 0, "w": 40, "h": 6, "expr": "gamount", "pattern": "999,999,999", "align": "right"}]}}],
  "bands": {
    "pageHeader": {"height": 10, "elements": [
      {"type": "label", "x": 0, "y": 0, "w": 190, "h": 8, "text": "銷項發票明細表", "align": "center", "font": {"size": 14}},
      {"type": "line", "x": 0, "y": 9, "w": 190, "h": 0}]},
    "detail": {"height": 6, "elements": [
      {"type": "field", "x": 0, "y": 0, "w": 35, "h": 6, "expr": "recpno"},
      {"type": "field", "x": 35, "y": 0, "w": 30, "h": 6, "expr": "recpdate", "pattern": "yyyy/MM/dd"},
      {"type": "field", "x": 65, "y": 0, "w": 45, "h": 6, "expr": "ctmname"},
      {"type": "field", "x": 110, "y": 0, "w": 40, "h": 6, "expr": "amount", "pattern": "999,999,999", "align": "right"},
      {"type": "field", "x": 150, "y": 0, "w": 40, "h": 6, "expr": "Math.round(amount * 0.05)", "pattern": "999,999", "align": "right"}]},
    "pageFooter": {"height": 6, "elements": [
      {"type": "field", "x": 0, "y": 0, "w": 190, "h": 6, "expr": "'第 ' + _pageno + ' 頁,共 ' + _pagetotal + ' 頁'", "align": "center"}]},
    "summary": {"height": 6, "elements": [
      {"type": "label", "x": 60, "y": 0, "w": 40, "h": 6, "text": "總計"},
      {"type": "field", "x": 110, "y": 0, "w": 40, "h": 6, "expr": "tamount", "pattern": "999,999,999", "align": "right"}]}
  }
})json";

struct Fixture {
    Layout layout;
    TableRows rows{{"ctmno", "ctmname", "recpno", "recpdate", "amount"}};
    Fixture()
    {
        layoutFromJson(layoutJson, layout);
        // i / 200 gives C000 to C021 in ascending runs, the last of 40 rows, so each group stays
        // in one piece. Dates cycle through 60 days, 2024-01-01 to 2024-02-29. Amounts lie between
        // 1000 and 13500: row 3 gives 111 % 101 = 10, so 2250.
        for (int i = 0; i < rowsFor100Pages; ++i)
            rows.append({QStringLiteral("C%1").arg(i / 200, 3, 10, QLatin1Char('0')), QStringLiteral("台北電子股份有限公司"),
                         QStringLiteral("AB%1").arg(10000000 + i), QDate(2024, 1, 1).addDays(i % 60),
                         double(1000 + (i * 37 % 101) * 125)});
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

Document document()
{
    Document doc;
    // Paginates afresh on each call, so a caller inside a timed loop pays for it and one before
    // the loop does not.
    paginate(fixture().layout, fixture().rows, {}, doc);
    return doc;
}

void BM_LayoutToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        const Document doc = document();
        writePdf(doc, dir.filePath("out.pdf"));
        pages += doc.pageCount();
    }
    // One more pagination after the timing has ended, to report the length of a single document;
    // pages is the sum over the iterations.
    state.counters["pages"] = double(document().pageCount());
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

void BM_LayoutDrawnAsLaidOut(benchmark::State& state)
{
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        LaidOutPages laidOut(fixture().layout, fixture().rows, {});
        writePdf(laidOut, dir.filePath("out.pdf"));
        // Read only after writePdf, since the pages are laid out while it draws them.
        pages += laidOut.pagesLaidOut();
    }
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

void BM_PaginateOnly(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state)
        pages += document().pageCount();
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

void BM_PdfFromPageModel(benchmark::State& state)
{
    QTemporaryDir dir;
    // Made before the loop so that only writePdf is timed. To set the two halves against the
    // whole, add times, not rates: 400 pages a second for one and 100 for the other give 1 /
    // (1/400 + 1/100) = 80 together.
    const Document doc = document();
    int pages = 0;
    for (auto _ : state) {
        writePdf(doc, dir.filePath("out.pdf"));
        pages += doc.pageCount();
    }
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

void BM_PdfTextMapOnly(benchmark::State& state)
{
    const Document doc = document();
    QByteArray pdf;
    {
        // pdf is complete only once this block ends: painter, writer and buffer are destroyed in
        // that order, and ending the painter finishes the PDF.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        QPainter painter(&writer);
        for (int i = 0; i < doc.pageCount(); ++i) {
            // The first page is there once painting begins; a newPage before it would leave a
            // blank sheet in front.
            if (i > 0)
                writer.newPage();
            // 300 dots an inch is about 11.8 dots a mm, so this factor must change along with
            // setResolution above.
            paintPage(painter, doc.pages.at(i), 300 / 25.4);
        }
    }
    QString drawn;
    QList<FontSpec> specs;
    for (const Page& page : doc.pages)
        for (const Item& item : page.items)
            if (item.kind == Item::Kind::Text) {
                drawn += item.text;
                if (!specs.contains(item.font))
                    specs.append(item.font);
            }
    QList<QRawFont> fonts;
    for (const FontSpec& spec : specs)
        fonts.append(QRawFont::fromFont(fontFor(spec)));
    int pages = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mendPdfTextMap(pdf, fonts, drawn));
        // One call mends the whole file, so all its pages are added to keep the rate comparable
        // with the other benchmarks.
        pages += doc.pageCount();
    }
    state.counters["pdf_kb"] = double(pdf.size()) / 1024;
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_LayoutToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutDrawnAsLaidOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfFromPageModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfTextMapOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tav::bench::runBenchmarks(argc, argv);
    return 0;
}
