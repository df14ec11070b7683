// The report runner printing a 100-page report over a cursor of 4,200 rows to a PDF
// printer, by page count: the full run and the file run (a count that keeps no page, then
// the pages laid out as they print), no count (the caller's total), and the full run of a
// layout that prints the runner's count. Pages per second of output.

#include "bench_site.h"
#include "core/globals.h"
#include "core/printer_choice.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/xreport.h"
#include "platform/store/builder.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "platform/ui/answerer.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {

constexpr int kRows = 4200;

QByteArray layoutJson(const char* name, bool printsCount)
{
    // nTotpage is the variable that the caller shares with the runner, _pagetotal the layout's own
    // total. Apart from this and the name, the two layouts are the same.
    const QString footer = printsCount ? QStringLiteral("'第 ' + _pageno + ' 頁,共 ' + nTotpage + ' 頁'")
                                       : QStringLiteral("'第 ' + _pageno + ' 頁,共 ' + _pagetotal + ' 頁'");
    // Both arguments go in together, so a %1 inside the footer would not be replaced in turn. The
    // JSON must hold no closing bracket followed by a quote, which would end the raw string.
    return QStringLiteral(R"({"format": "tavonel-layout", "version": 1, "name": "%1",
  "printer": {"paper": "A4"}, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10},
  "variables": [{"name": "gamount", "expr": "amount", "reset": "ctm"}, {"name": "tamount", "expr": "amount"}],
  "groups": [{"name": "ctm", "expr": "ctmno",
    "header": {"height": 6, "elements": [{"type": "field", "x": 0, "y": 0, "w": 90, "h": 6, "expr": "ctmno + ' ' + ctmname"}]},
    "footer": {"height": 6, "elements": [
      {"type": "field", "x": 110, "y": 0, "w": 40, "h": 6, "expr": "gamount", "pattern": "999,999,999", "align": "right"}]}}],
  "bands": {
    "pageHeader": {"height": 10, "elements": [
      {"type": "label", "x": 0, "y": 0, "w": 190, "h": 8, "text": "銷項發票明細表", "align": "center"}]},
    "detail": {"height": 6, "elements": [
      {"type": "field", "x": 0, "y": 0, "w": 35, "h": 6, "expr": "recpno"},
      {"type": "field", "x": 35, "y": 0, "w": 30, "h": 6, "expr": "recpdate", "pattern": "yyyy/MM/dd"},
      {"type": "field", "x": 65, "y": 0, "w": 45, "h": 6, "expr": "ctmname"},
      {"type": "field", "x": 110, "y": 0, "w": 40, "h": 6, "expr": "amount", "pattern": "999,999,999", "align": "right"}]},
    "pageFooter": {"height": 6, "elements": [
      {"type": "field", "x": 0, "y": 0, "w": 190, "h": 6, "expr": "%2", "align": "center"}]},
    "summary": {"height": 6, "elements": [
      {"type": "field", "x": 110, "y": 0, "w": 40, "h": 6, "expr": "tamount", "pattern": "999,999,999", "align": "right"}]}
  }})")
        .arg(QString::fromLatin1(name), footer)
        .toUtf8();
}

struct Site {
    // Declared before session, so the folder is removed only after the session is gone.
    QTemporaryDir dir;
    store::DataSession session;
    Site()
    {
        core::prepareSite(dir.path());
        core::restoreGlobals(core::globals());
        store::ConnectOptions o;
        o.dataDir = dir.filePath(QStringLiteral("data"));
        // SQLite creates a missing file but not a missing folder, so this comes before the open.
        QDir().mkpath(o.dataDir);
        store::connection().open(o);
        store::TableDef def;
        def.database = QStringLiteral("temp");
        def.name = QStringLiteral("rbench");
        def.fields = {{QStringLiteral("ctmno"), store::FieldType::Char, 10},
                      {QStringLiteral("ctmname"), store::FieldType::Char, 50, 0, false, true},
                      {QStringLiteral("recpno"), store::FieldType::Char, 10},
                      {QStringLiteral("recpdate"), store::FieldType::Date},
                      {QStringLiteral("amount"), store::FieldType::Numeric, 14, 0}};
        store::createTable(def);
        store::Transaction t({QStringLiteral("temp")});
        // 4200 rows in steps of 200 give exactly 21 groups, C000 to C020, in ascending order so
        // that each stays in one piece. AB10000000 to AB10004199 fill the ten characters of
        // recpno, and the amounts, 1000 to 13500, need no decimals.
        for (int i = 0; i < kRows; ++i)
            store::connection().exec(
                QStringLiteral("INSERT INTO temp.rbench (ctmno, ctmname, recpno, recpdate, amount) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("C%1").arg(i / 200, 3, 10, QLatin1Char('0')), QStringLiteral("台北電子股份有限公司"),
                 QStringLiteral("AB%1").arg(10000000 + i), QDate(2024, 1, 1).addDays(i % 60).toString(Qt::ISODate),
                 double(1000 + (i * 37 % 101) * 125)});
        t.commit();
        session.openTable(def, QStringLiteral("rbench"), store::Buffering::Table);
        // The runner is later given only the session and the variables, so the selected cursor is
        // what tells it which rows to print.
        session.select(QStringLiteral("rbench"));
        for (const auto& [name, counts] : {std::pair{"rbench", false}, std::pair{"rbenchn", true}}) {
            // The name is the one later given to xReport2. QFile makes no folders, so rpt has to
            // exist by now; f closes at the end of each turn, which puts the layout on disk before
            // a run reads it.
            QFile f(dir.filePath(QStringLiteral("rpt/%1.json").arg(QString::fromLatin1(name))));
            f.open(QIODevice::WriteOnly);
            f.write(layoutJson(name, counts));
        }
        core::programPrinter().setOutputFormat(QPrinter::PdfFormat);
        core::programPrinter().setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    }
};

Site& site()
{
    // Built once, since the connection, globals and printer it sets up are shared by the whole
    // program. run calls this before its loop, so the set-up is not timed.
    static Site s;
    return s;
}

// nTotpage picks the way of counting: 0 asks for the full run, -1 for the file run whose count
// keeps no page, and a positive total is taken as it stands with no count.
void run(benchmark::State& state, const char* report, double nTotpage)
{
    Site& s = site();
    ui::Answerer quiet;   // the progress note, without a main window
    core::ReportCaller caller{&s.session, {}};
    int pages = 0;
    for (auto _ : state) {
        // Set again on each pass, because the runner writes the page count back into nTotpage.
        // Left alone, a pass that began at 0 might leave 99, and the next would take that as the
        // caller's total and skip its count.
        caller.variables = {{QStringLiteral("nTotpage"), nTotpage}};
        core::xReport2(caller, core::RUN_PRINTER, QString::fromLatin1(report));
        pages += int(caller.variables.value(QStringLiteral("nTotpage")).toDouble());
    }
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

void BM_FullRun(benchmark::State& state) { run(state, "rbench", 0); }
void BM_FileRun(benchmark::State& state) { run(state, "rbench", -1); }
// The caller passes the right total, as the invoice print window does.
void BM_NoCount(benchmark::State& state)
{
    ui::Answerer quiet;
    // This first run is not timed. It starts without nTotpage and leaves the count there, which
    // the timed runs below then pass in as the known total.
    core::ReportCaller counted{&site().session, {}};
    core::xReport2(counted, core::RUN_PRINTER, QStringLiteral("rbench"));
    run(state, "rbench", counted.variables.value(QStringLiteral("nTotpage")).toDouble());
}
void BM_FullRunLayoutPrintsCount(benchmark::State& state) { run(state, "rbenchn", 0); }

}  // namespace

BENCHMARK(BM_FullRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRunLayoutPrintsCount)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tav::bench::runBenchmarks(argc, argv);
    // Closed while the static Site still stands: its folder, which holds the database files, is
    // removed only after main returns.
    store::connection().close();
    return 0;
}
