// What the bound controls cost a move: a navigator move in a record window made of a
// declaration (ten boxes bound to the sales invoice header, its item grid) beside the
// same move in a window with the toolbar, the navigator and the views alone.

#include "bench_site.h"
#include "core/site.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/forms/control_table.h"
#include "framework/patterns/record_pattern.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tav;
using framework::ControlKind;

namespace {

// Measures navigator moves through 1,000 seeded invoices in a record window built from a
// declaration, with or without bound boxes. folder() builds the database on its first call and
// returns the same folder afterwards, so both variants read the same data. It closes the shared
// connection after seeding, and the benchmark opens it again on that folder for its own run.
// declaration() describes the window, and BM_NavigatorNext builds it and steps through the
// records.
QTemporaryDir* folder()
{
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir;
        bench::openSchemaStore(d->path(), {"outrecp", "outritem"}, {"outrecp_v", "outritem_v"});
        store::connection().exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO outrecp (recpno, recpdate, ctmno, ctmname, addressr, amount, tax, tamount, ttype, idno) "
            "SELECT printf('AB%08d', i), '2026-01-02', 'C001', '王小明', '台北市信義路', i * 10, i, i * 11, 1, '12345678' "
            "FROM n"));
        // Integer division gives each invoice two lines: i = 1 and i = 2 both yield AB00000001,
        // with line numbers 2 and 1, and i = 2000 yields AB00001000.
        store::connection().exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO outritem (recpno, line_no, goodname, pkno) "
            "SELECT printf('AB%08d', (i + 1) / 2), 1 + i % 2, '鉛筆', 1 + i % 2 FROM n"));
        store::connection().close();
        return d;
    }();
    return dir;
}

framework::RecordDecl declaration(bool boxes)
{
    // The header view, key and item grid are set before the early return, so both variants share
    // them and differ in the controls alone.
    framework::RecordDecl d{.name = "outrecp", .caption = "銷貨發票", .header = "outrecp_v", .mainkey = "recpno",
                            .items = {{.view = "outritem_v", .columns = {{"line_no", "項次"}, {"goodname", "品名"}}}}};
    if (!boxes)
        return d;
    // Each box names a column that folder() fills, so a move has a value to show in all ten.
    d.controls = {
        {.kind = ControlKind::fgetkey, .name = "fgetkey1", .field = "recpno", .lookup = {.mainkey = true}},
        {.kind = ControlKind::stextbox, .name = "recpdate", .field = "recpdate"},
        {.kind = ControlKind::fgetkey, .name = "ctmno", .field = "ctmno"},
        {.kind = ControlKind::getkey, .name = "ctmname", .field = "ctmname"},
        {.kind = ControlKind::getkey, .name = "addressr", .field = "addressr"},
        {.kind = ControlKind::getkey, .name = "amount", .field = "amount"},
        {.kind = ControlKind::getkey, .name = "tax", .field = "tax"},
        {.kind = ControlKind::getkey, .name = "tamount", .field = "tamount"},
        {.kind = ControlKind::spin, .name = "ttype", .field = "ttype"},
        {.kind = ControlKind::getkey, .name = "idno", .field = "idno"},
    };
    return d;
}

// range(0): 0 the window without boxes (the baseline), 1 with the ten bound boxes.
void BM_NavigatorNext(benchmark::State& state)
{
    store::ConnectOptions o;
    o.dataDir = folder()->path();
    store::connection().open(o);
    {
        // The inner block destroys the window before the connection is closed below, while its
        // views can still reach the store.
        framework::RecordWindow w(declaration(state.range(0) == 1));
        w.navigator()->first();
        for (auto _ : state) {
            w.navigator()->next();
            // Going back to the first record at about half of the 1,000 invoices keeps next() from
            // being timed at the end of the table. The jump itself is left out of the timing.
            if (w.header()->recno() > 500) {
                state.PauseTiming();
                w.navigator()->first();
                state.ResumeTiming();
            }
        }
    }
    store::connection().close();
}

}  // namespace

BENCHMARK(BM_NavigatorNext)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return tav::bench::runWindowBenchmarks(argc, argv); }
