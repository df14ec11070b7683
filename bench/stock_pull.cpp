// The receipt pull of a purchase invoice over a large stock file: 100,000 receipt lines of
// 10,000 receipts from 20 suppliers, one supplier's free lines (5,000) pulled with every
// range open, beside the baseline: a plain join of the same lines and receipts by supplier,
// with no goods look-up and no first-row choice of duplicated receipt numbers.

#include "invoices/stock_pulls.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "schema/catalogue.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tav;

// The counts set what both runs must find: 10,000 receipts over 20 suppliers give each supplier
// 500 receipts, and at 10 lines a receipt that is 5,000 lines.
constexpr int kReceipts = 10000;
constexpr int kLinesEach = 10;
constexpr int kSuppliers = 20;

// Held by pointer so that main can remove the folder after the connection has closed.
QTemporaryDir* g_dir = nullptr;

bool build()
{
    store::setCatalogue(schema::findTable, schema::findView);
    std::vector<const store::TableDef*> st{schema::findTable(QStringLiteral("inp")), schema::findTable(QStringLiteral("ipitem")),
                                           schema::findTable(QStringLiteral("goods"))};
    g_dir = new QTemporaryDir;
    if (!store::buildDatabase(g_dir->filePath(QStringLiteral("st.db")), st, {}, {}))
        return false;
    store::ConnectOptions o;
    o.dataDir = g_dir->path();
    if (!store::connection().open(o))
        return false;
    // One transaction holds all 110,500 inserts (500 goods, 10,000 receipts, 100,000 lines);
    // without it SQLite would commit each insert by itself and the set-up would take far longer.
    store::Transaction t({QStringLiteral("st")});
    store::Connection& db = store::connection();
    // Numbers run from G00000 to G00499, padded to five digits just as the receipt lines write
    // them, so each line finds its goods row.
    for (int g = 0; g < 500; ++g)
        db.exec(QStringLiteral("INSERT INTO st.goods (goodno, goodname, unit) VALUES (?, ?, 'PCS')"),
                {QStringLiteral("G%1").arg(g, 5, 10, QLatin1Char('0')), QStringLiteral("goods %1").arg(g)});
    for (int r = 0; r < kReceipts; ++r) {
        const QString tradeno = QStringLiteral("R%1").arg(r, 8, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO st.inp (tradeno, supno, tradedate, taxmark) VALUES (?, ?, '2007-01-10', 1)"),
                {tradeno, QStringLiteral("S%1").arg(r % kSuppliers)});
        for (int l = 1; l <= kLinesEach; ++l)
            db.exec(QStringLiteral("INSERT INTO st.ipitem (tradeno, line_no, goodno, tradeqty, saleprice) VALUES (?, ?, ?, 2, 10.5)"),
                    {tradeno, l, QStringLiteral("G%1").arg((r + l) % 500, 5, 10, QLatin1Char('0'))});
    }
    return t.commit();
}

invoices::PullRequest request()
{
    invoices::PullRequest r;
    r.source = invoices::PullSource::Receipts;
    // The upper bounds of Z sort after the generated numbers, which begin with R, S or G, and the
    // receipts' date 2007-01-10 lies inside the date span.
    r.criteria = {QString(), QStringLiteral("ZZZZZZZZZZ"), QString(), QStringLiteral("ZZZZZZZZZZZZZZZZZZZZ"), QDate(2000, 1, 1),
                  QDate(2099, 12, 31)};
    // Supplier S7 owns receipts 7, 27, 47 up to 9987; the baseline binds the same supplier, so the
    // two line counts can be compared.
    r.party = QStringLiteral("S7");
    r.recptype = 1;
    r.taxmark = 1;
    r.decimals = {0, 2, 0};
    return r;
}

void BM_ReceiptPull(benchmark::State& state)
{
    size_t lines = 0;
    for (auto _ : state) {
        QString error;
        const auto pulled = invoices::pullLines(request(), &error);
        // A failed pull counts as 0 lines, so it shows in the counter instead of passing for a
        // fast run.
        lines = pulled ? pulled->size() : 0;
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
}

void BM_PlainJoinBaseline(benchmark::State& state)
{
    int lines = 0;
    for (auto _ : state) {
        QSqlQuery& q = store::connection().prepared(
            QStringLiteral("SELECT i.tradeno, i.line_no, i.goodno, i.tradeqty, i.saleprice, n.taxmark FROM st.ipitem i "
                           "JOIN st.inp n ON n.tradeno = i.tradeno WHERE n.supno = ? AND i.recpno = '' AND n.recpno = '' "
                           "ORDER BY i.tradeno, i._rid"));
        q.addBindValue(QStringLiteral("S7"));
        q.exec();
        lines = 0;
        while (q.next())
            ++lines;
        // The query is a reference to one the connection holds, so its read is ended before the
        // next round binds to it again.
        q.finish();
    }
    state.counters["lines"] = lines;
}

BENCHMARK(BM_ReceiptPull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJoinBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!build())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The connection closes before the folder is deleted, because deleting the QTemporaryDir
    // removes the database file under it.
    store::connection().close();
    delete g_dir;
    return 0;
}
