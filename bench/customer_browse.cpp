// The customer browse over 1,000 and 100,000 customers: the caller's copy of every field of
// every customer into a cursor (a plain SELECT of the rows into memory), the browse opening
// over that copy (its first order, by code, built over the cursor), and a quick search by
// name after opening, which halves over the ordered rows and so stays flat.

#include "bench_site.h"
#include "core/site.h"
#include "framework/base/stdforms.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/patterns/browse_window.h"
#include "lookup/windows/lookctmbrs.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace tav;

namespace {

std::map<long, std::unique_ptr<QTemporaryDir>> g_folders;
const QString kCopy = QStringLiteral("_ctmbrs");

// A data folder whose ctm holds `rows` customers, their names in another order than their codes.
void openFolder(long rows)
{
    auto& slot = g_folders[rows];
    if (!slot) {
        slot = std::make_unique<QTemporaryDir>();
        store::setCatalogue(schema::findTable, schema::findView);
        store::buildDatabase(slot->path() + QStringLiteral("/tax.db"), {}, {}, {});
        store::buildDatabase(slot->path() + QStringLiteral("/st.db"), {schema::findTable(QStringLiteral("ctm"))}, {}, {});
        store::ConnectOptions o;
        o.dataDir = slot->path();
        store::connection().open(o);
        store::connection().exec(QStringLiteral("BEGIN"));
        store::connection().exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO ctm (ctmno, ctmname, tel1, fax1, idno, addressc, addressr, attention, paytype, payday) "
                           "SELECT printf('C%07d', i), '客戶' || printf('%06d', (i * 7919) % ?), printf('02-%08d', i), "
                           "printf('03-%08d', i), printf('%08d', (i * 31) % 100000000), '臺北市中正區' || i, '臺北市' || i, "
                           "'王小明', 1 + i % 2, 30 FROM n"),
            {qlonglong(rows), qlonglong(rows)});
        store::connection().exec(QStringLiteral("COMMIT"));
        store::connection().close();
    }
    store::ConnectOptions o;
    o.dataDir = slot->path();
    store::connection().open(o);
}

// The caller's copy: every field of every customer into a cursor, selected at its first row.
store::Cursor* copyCustomers(store::DataSession& s)
{
    const store::TableDef* ctm = store::findTable(QStringLiteral("ctm"));
    QStringList names;
    for (const store::FieldDef& f : ctm->fields)
        names << f.name;
    store::Cursor* c = s.query(QStringLiteral("SELECT %1 FROM ctm").arg(names.join(QLatin1String(", "))), {}, kCopy, ctm->fields);
    s.select(kCopy);
    c->goTop();
    return c;
}

QVariantList fromCaller(framework::stdforms& caller) { return {QVariant::fromValue(static_cast<QObject*>(&caller))}; }

void BM_CopyCustomers(benchmark::State& state)
{
    openFolder(state.range(0));
    for (auto _ : state) {
        store::DataSession s;
        benchmark::DoNotOptimize(copyCustomers(s)->rowCount());
    }
    store::connection().close();
}

void BM_OpenBrowse(benchmark::State& state)
{
    openFolder(state.range(0));
    framework::stdforms caller(QStringLiteral("ctm"));
    copyCustomers(caller.session());
    for (auto _ : state) {
        framework::BrowseWindow w(lookup::windows::customerBrowse(), fromCaller(caller));
        benchmark::DoNotOptimize(w.markedColumn());
    }
    store::connection().close();
}

void BM_QuickSearchByName(benchmark::State& state)
{
    openFolder(state.range(0));
    framework::stdforms caller(QStringLiteral("ctm"));
    store::Cursor* c = copyCustomers(caller.session());
    framework::BrowseWindow w(lookup::windows::customerBrowse(), fromCaller(caller));
    w.Combo1->setEditText(QStringLiteral("客戶名稱"));
    const long rows = state.range(0);
    long i = 0;
    for (auto _ : state) {
        w.GETKEY1->Text1->setText(QStringLiteral("客戶%1").arg((i++ * 104729) % rows, 6, 10, QLatin1Char('0')));
        w.quickSearch();
        benchmark::DoNotOptimize(c->eof());
    }
    store::connection().close();
}

}  // namespace

BENCHMARK(BM_CopyCustomers)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBrowse)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchByName)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir site;
    core::site().setRoot(site.path());
    tav::bench::runBenchmarks(argc, argv);
    return 0;
}
