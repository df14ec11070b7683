// Long tables in the grids: opening and painting a pick window over the invoices' search
// view from a start value, with 1,000 and with 1,000,000 invoices; painting the item grid of
// a 99-line and of a 999-line document with its last line current. The grids read the rows a
// cursor holds by place, and the search view is read by key on demand, so each pair should
// stay flat. The peak memory of a child that opens the pick is printed beside its row count.

#include "bench_site.h"
#include "core/site.h"
#include "framework/base/stdforms.h"
#include "framework/grids/showgrid.h"
#include "framework/grids/xbrowse.h"
#include "framework/rules/item_lines.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/tag_key.h"
#include "schema/catalogue.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <memory>

using namespace tav;

namespace {

std::map<long, std::unique_ptr<QTemporaryDir>> g_folders;

const QString kPickStart = QStringLiteral("AB00000500");

// A data folder with `invoices` invoices; the first holds 99 lines, the second 999.
QString folderFor(long invoices)
{
    auto& slot = g_folders[invoices];
    if (slot)
        return slot->path();
    slot = std::make_unique<QTemporaryDir>();
    bench::openSchemaStore(slot->path(), {"outrecp", "outritem"}, {"outrecp_v", "outritem_v", "outrecp_sv"});
    store::connection().exec(QStringLiteral("BEGIN"));
    store::connection().exec(QStringLiteral(
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "INSERT INTO outrecp (recpno, ctmname, amount) SELECT printf('AB%08d', i), '王小明股份有限公司', i FROM n"),
                             {qlonglong(invoices)});
    for (const auto& [recpno, lines] : {std::pair{"AB00000001", 99}, std::pair{"AB00000002", 999}})
        store::connection().exec(QStringLiteral(
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                     "INSERT INTO outritem (recpno, line_no, goodno, goodname, tradeqty, unit, saleprice, amount, pkno) "
                                     "SELECT ?, i, printf('G%05d', i), '原子筆', i, '支', 12.5, 12.5 * i, i FROM n"),
                                 {lines, QString::fromLatin1(recpno)});
    store::connection().exec(QStringLiteral("COMMIT"));
    store::connection().close();
    return slot->path();
}

void openFolder(long invoices)
{
    store::ConnectOptions o;
    o.dataDir = folderFor(invoices);
    store::connection().open(o);
}

// A pick window of the invoices from a start value, as the invoice pickers place it.
class PickWindow : public framework::stdforms {
public:
    PickWindow() : stdforms(QStringLiteral("benchpick"))
    {
        auto* lay = new QVBoxLayout(this);
        grid = new framework::showgrid(this);
        lay->addWidget(grid);
        resize(430, 320);
        session().setKeyValue(kPickStart);
        grid->setSource(session().openView(QStringLiteral("outrecp_sv")),
                        {{QStringLiteral("recpno"), QStringLiteral("發票號碼")}, {QStringLiteral("ctmname"), QStringLiteral("客戶名稱")}});
        open();
    }
    ~PickWindow() override { session().closeAll(); }
    framework::showgrid* grid;
};

// A document window's item grid over the lines of `recpno`, its last line current.
class LinesWindow : public framework::stdforms {
public:
    explicit LinesWindow(const QString& recpno) : stdforms(QStringLiteral("benchlines"))
    {
        auto* lay = new QVBoxLayout(this);
        grid = new framework::xbrowse(this);
        grid->pbrowselect = QStringLiteral("outritem_v");
        grid->setColumns({{QStringLiteral("line_no"), QStringLiteral("序號")},
                          {QStringLiteral("goodno"), QStringLiteral("貨品代號")},
                          {QStringLiteral("goodname"), QStringLiteral("品名")},
                          {QStringLiteral("tradeqty"), QStringLiteral("數量")},
                          {QStringLiteral("unit"), QStringLiteral("單位")},
                          {QStringLiteral("saleprice"), QStringLiteral("單價")},
                          {QStringLiteral("amount"), QStringLiteral("金額")}});
        lay->addWidget(grid);
        resize(800, 500);
        store::Cursor* header = session().openView(QStringLiteral("outrecp_v"));
        header->seek(store::fieldKey(header->fields(), {QStringLiteral("recpno")}), {recpno});
        items = session().openView(QStringLiteral("outritem_v"));
        pcondflag = framework::COND_EDIT;
        open();
        items->goBottom();
        grid->refreshControl();
    }
    ~LinesWindow() override { session().closeAll(); }
    framework::xbrowse* grid;
    store::Cursor* items;
};

void BM_OpenPickWindow(benchmark::State& state)
{
    openFolder(state.range(0));
    for (auto _ : state) {
        PickWindow w;
        w.show();
        benchmark::DoNotOptimize(w.grid->Grid1->grab());   // the first paint
    }
    state.counters["rows_shown"] = double(PickWindow().grid->model()->rowCount());
    store::connection().close();
}

void BM_PaintItemGrid(benchmark::State& state)
{
    openFolder(1000);
    LinesWindow w(state.range(0) == 99 ? QStringLiteral("AB00000001") : QStringLiteral("AB00000002"));
    w.show();
    if (w.grid->model()->rowCount() != state.range(0))
        state.SkipWithError("the document's lines were not read");
    for (auto _ : state)
        benchmark::DoNotOptimize(w.grid->Grid1->grab());
    store::connection().close();
}

// A line deleted and a blank one inserted in its place (the cursor rewritten twice), on the
// 99-line and the 999-line document: time in proportion to the lines, not to their square.
void BM_DeleteAndInsertLine(benchmark::State& state)
{
    openFolder(1000);
    LinesWindow w(state.range(0) == 99 ? QStringLiteral("AB00000001") : QStringLiteral("AB00000002"));
    QString why;
    for (auto _ : state) {
        if (!framework::deleteRowAt(*w.items, 2, true, &why) || !framework::insertBlankAfter(*w.items, 1, &why)) {
            static std::string message;   // the library keeps the pointer
            message = why.toStdString();
            state.SkipWithError(message.c_str());
            break;
        }
    }
    store::connection().close();
}

// The child: opens and paints the pick window once, prints its peak memory.
int childPick(const QString& dir)
{
    store::ConnectOptions o;
    o.dataDir = dir;
    store::connection().open(o);
    {
        PickWindow w;
        w.show();
        w.grid->Grid1->grab();
        std::printf("%ld\n", tav::bench::peakKb());
    }
    store::connection().close();
    return 0;
}

}  // namespace

BENCHMARK(BM_OpenPickWindow)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintItemGrid)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAndInsertLine)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir site;
    core::site().setRoot(site.path());
    store::setCatalogue(schema::findTable, schema::findView);
    if (argc == 3 && QByteArray(argv[1]) == "--child-pick")
        return childPick(QString::fromLocal8Bit(argv[2]));
    for (long rows : {1000L, 1000000L}) {
        std::printf("peak memory of a child opening the pick window over %7ld invoices: %s kB\n", rows,
                    tav::bench::childPeak(QStringLiteral("--child-pick"), folderFor(rows)).constData());
    }
    tav::bench::runBenchmarks(argc, argv);
    g_folders.clear();
    return 0;
}
