// Appending rows through the store beside plain prepared inserts through Qt SQL and the raw
// sqlite3 C API: the same table and indexes, one transaction and the same count each run.

#include "bench_site.h"
#include "store_bench_table.h"

#include "platform/store/data_session.h"
#include "platform/store/transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace storebench;

namespace {

constexpr int kRows = 10000;
const char* kInsert = "INSERT INTO main.hdr (recpno, recpdate, ctmno, ctmname, amount, tax, tamount, monthno, ttype) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        build(dir.path());
        open(dir.path());
    }
    ~Folder() { connection().close(); }
    void empty() { connection().exec(QStringLiteral("DELETE FROM hdr")); }
};

void BM_AppendThroughStore(benchmark::State& state)
{
    Folder f;
    DataSession s;
    Cursor* t = s.openTable(QStringLiteral("hdr"));
    const QDate day(2024, 3, 5);
    for (auto _ : state) {
        state.PauseTiming();
        f.empty();
        state.ResumeTiming();
        Transaction tx({QStringLiteral("tax")});
        for (int i = 0; i < kRows; ++i)
            t->appendRow({key(i), day, QStringLiteral("C001"), QStringLiteral("王小明股份有限公司"), 1000.0 + i % 1000, 50.0,
                          1050.0 + i % 1000, QStringLiteral("11303"), 0});
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_AppendThroughQtSql(benchmark::State& state)
{
    Folder f;
    const QString day = QStringLiteral("2024-03-05");
    for (auto _ : state) {
        state.PauseTiming();
        f.empty();
        state.ResumeTiming();
        Transaction tx({QStringLiteral("tax")});
        QSqlQuery q(connection().db());
        q.prepare(QString::fromLatin1(kInsert));
        for (int i = 0; i < kRows; ++i) {
            q.addBindValue(key(i));
            q.addBindValue(day);
            q.addBindValue(QStringLiteral("C001"));
            q.addBindValue(QStringLiteral("王小明股份有限公司"));
            q.addBindValue(1000.0 + i % 1000);
            q.addBindValue(50.0);
            q.addBindValue(1050.0 + i % 1000);
            q.addBindValue(QStringLiteral("11303"));
            q.addBindValue(0);
            q.exec();
        }
        q.finish();
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_AppendThroughSqliteApi(benchmark::State& state)
{
    Folder f;
    sqlite3* db = connection().handle();
    const QByteArray name = QStringLiteral("王小明股份有限公司").toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        f.empty();
        state.ResumeTiming();
        Transaction tx({QStringLiteral("tax")});
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray k = key(i).toLatin1();
            sqlite3_bind_text(st, 1, k.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, "2024-03-05", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, "C001", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 4, name.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 5, 1000.0 + i % 1000);
            sqlite3_bind_double(st, 6, 50.0);
            sqlite3_bind_double(st, 7, 1050.0 + i % 1000);
            sqlite3_bind_text(st, 8, "11303", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 9, 0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_AppendThroughStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendThroughQtSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendThroughSqliteApi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tav::bench::runBenchmarks(argc, argv);
    return 0;
}
