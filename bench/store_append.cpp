// Appending rows through the store beside plain prepared inserts through Qt SQL and the raw
// sqlite3 C API: the same table and indexes, one transaction and the same count each run.
// Then the register lines: 100,000 rows of `trecitem` (every column, its three indexes)
// through a table-buffered cursor's update, beside one reused C-API statement binding the
// same values; the store's goal is within 1.2x of the statement.

#include "bench_site.h"
#include "store_bench_table.h"

#include "platform/store/data_session.h"
#include "platform/store/field_value.h"
#include "schema/catalogue.h"
#include "platform/store/transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace storebench;

namespace {

constexpr int kRows = 10000;
// The nine columns stand in the order of the table's fields. The Qt and C-API runs bind by
// position and the store run passes its row in the same order, so a change here must be made in
// all three.
const char* kInsert = "INSERT INTO main.hdr (recpno, recpdate, ctmno, ctmname, amount, tax, tamount, monthno, ttype) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The destructor's body runs before the members are destroyed, so the connection is closed while
// the folder still exists, and only then does QTemporaryDir remove it.
struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        build(dir.path());
        open(dir.path());
    }
    ~Folder() { connection().close(); }
    // Deleting the rows keeps the table and its indexes, so each iteration starts empty without a
    // rebuild. The callers run it with the timer paused.
    void empty() { connection().exec(QStringLiteral("DELETE FROM hdr")); }
};

// The transaction begins after the timer resumes and commits before the iteration ends, so the
// cost of the commit is part of the figure, as in the two runs below.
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
        // The key differs for each row, as the unique tag demands, and the amounts repeat every
        // 1000 rows: row 1234 gets 1234, tax 50 and total 1284.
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
        // The statement is prepared once per iteration, inside the timed part, and then reused for
        // all the rows.
        QSqlQuery q(connection().db());
        q.prepare(QString::fromLatin1(kInsert));
        for (int i = 0; i < kRows; ++i) {
            // Values are added by position, and after exec() the next addBindValue starts again at
            // the first mark, so each row must supply all nine.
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
    // Encoded once, outside the timing. It is bound as SQLITE_STATIC, which makes SQLite keep the
    // pointer, so it has to outlive the statement.
    const QByteArray name = QStringLiteral("王小明股份有限公司").toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        f.empty();
        state.ResumeTiming();
        Transaction tx({QStringLiteral("tax")});
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            // This buffer dies at the end of each pass, so it is bound as SQLITE_TRANSIENT and
            // SQLite takes its own copy; the literals below live on and need none.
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
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

constexpr int kLines = 100000;

// The register lines' values by field type, the same for both runs: texts that vary where
// the indexes look (entry, track and number), figures within their widths.
QVariant lineValue(const FieldDef& f, int i)
{
    const QString name = f.name;
    switch (f.type) {
    case FieldType::Char:
        if (name == QLatin1String("billno"))
            return QStringLiteral("T%1").arg(i / 999, 9, 10, QLatin1Char('0'));
        if (name == QLatin1String("recphead"))
            return QStringLiteral("AB");
        if (name == QLatin1String("recpno3"))
            return QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        // A Chinese character counts as two units of the field's width, so a field 10 wide takes
        // the first five characters of the name.
        if (f.chinese)
            return QStringLiteral("王小明股份有限公司").left(f.width / 2);
        return QStringLiteral("X%1").arg(i).left(f.width);
    case FieldType::Numeric: {
        // The digits before the point are the width less the decimals and the point itself. Width
        // 5 with 2 decimals leaves 2, so the limit is 100 and the values run from 0.5 to 99.5.
        // From six digits up the limit stays at 100000.
        const int whole = f.width - (f.decimals > 0 ? f.decimals + 1 : 0);
        const int limit = whole >= 6 ? 100000 : int(std::pow(10, whole));
        return double(i % limit) + (f.decimals > 0 ? 0.5 : 0.0);
    }
    // The remainder of 28 keeps the day between 1 and 28, which is valid in any month.
    case FieldType::Date: return QDate(2026, 4, 1 + i % 28);
    case FieldType::Integer: return i;
    case FieldType::Logical: return i % 2 == 1;
    case FieldType::Memo: return QStringLiteral("note %1").arg(i);
    }
    return {};
}

// The values of all 100,000 rows are made here, before any timing, so neither run pays for
// producing them. As in Folder, the connection closes before the folder goes.
struct Lines {
    QTemporaryDir dir;
    const TableDef* def = nullptr;
    std::vector<QVariantList> rows;
    Lines()
    {
        tav::bench::openSchemaStore(dir.path(), {"trecitem"}, {});
        def = tav::schema::findTable(QStringLiteral("trecitem"));
        rows.resize(kLines);
        // Each row follows the order of the table's fields; appendRow and the column list of the
        // raw insert both depend on that order.
        for (int i = 0; i < kLines; ++i)
            for (const FieldDef& f : def->fields)
                rows[size_t(i)] << lineValue(f, i);
    }
    ~Lines() { connection().close(); }
    void empty() { connection().exec(QStringLiteral("DELETE FROM trecitem")); }
};

void BM_RegisterLinesThroughStore(benchmark::State& state)
{
    Lines l;
    for (auto _ : state) {
        state.PauseTiming();
        l.empty();
        // A fresh session and cursor for each iteration, opened on the emptied table with the
        // timer paused, so no buffered rows carry over.
        auto s = std::make_unique<DataSession>();
        Cursor* t = s->openTable(QStringLiteral("trecitem"), {}, Buffering::Table);
        state.ResumeTiming();
        for (const QVariantList& row : l.rows)
            t->appendRow(row);
        // With table buffering the rows are written by this call, so the timed part covers both
        // filling the buffer and writing it. A failure marks the run as an error instead of
        // reporting its time.
        if (!t->update())
            state.SkipWithError("the update failed");
        state.PauseTiming();
        s.reset();   // the buffer of rows let go apart from the write
        state.ResumeTiming();
    }
    state.counters["rows"] = connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toDouble();
}

// One reused statement binding values made ready beforehand in SQLite's own forms.
void BM_RegisterLinesThroughSqliteApi(benchmark::State& state)
{
    Lines l;
    // Only the member that matches the type is filled and read; the others keep their defaults.
    struct Cell {
        int type;   // SQLITE_TEXT, SQLITE_FLOAT or SQLITE_INTEGER
        QByteArray text;
        double real = 0;
        qint64 whole = 0;
    };
    std::vector<std::vector<Cell>> cells(l.rows.size());
    QStringList names, marks;
    for (const FieldDef& f : l.def->fields) {
        names << f.name;
        marks << QStringLiteral("?");
    }
    for (size_t r = 0; r < l.rows.size(); ++r)
        for (size_t k = 0; k < l.def->fields.size(); ++k) {
            const FieldDef& f = l.def->fields[k];
            // The values pass through the store's own normalising and binding rules, so the
            // statement writes what those rules yield for each field. All of this happens before
            // the timing. What comes out as neither text nor double is bound as an integer.
            QVariant kept;
            normaliseValue(f, l.rows[r][qsizetype(k)], kept);
            const QVariant b = boundValue(f, kept);
            if (b.typeId() == QMetaType::QString)
                cells[r].push_back({SQLITE_TEXT, b.toString().toUtf8()});
            else if (b.typeId() == QMetaType::Double)
                cells[r].push_back({SQLITE_FLOAT, {}, b.toDouble()});
            else
                cells[r].push_back({SQLITE_INTEGER, {}, 0, b.toLongLong()});
        }
    // Names, marks and cells were all built in field order, so the nth mark takes the nth cell;
    // three fields would give "VALUES (?, ?, ?)".
    const QByteArray sql = QStringLiteral("INSERT INTO main.trecitem (%1) VALUES (%2)")
                               .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                               .toUtf8();
    sqlite3* db = connection().handle();
    for (auto _ : state) {
        state.PauseTiming();
        l.empty();
        state.ResumeTiming();
        Transaction tx({QStringLiteral("tax")});
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        for (const std::vector<Cell>& row : cells) {
            for (size_t k = 0; k < row.size(); ++k) {
                const Cell& c = row[k];
                // SQLite numbers its parameters from 1, while the cells count from 0.
                const int at = int(k) + 1;
                // The cells outlive the statement, so SQLite can read the text in place, and the
                // given size spares it a search for the end.
                if (c.type == SQLITE_TEXT)
                    sqlite3_bind_text(st, at, c.text.constData(), int(c.text.size()), SQLITE_STATIC);
                else if (c.type == SQLITE_FLOAT)
                    sqlite3_bind_double(st, at, c.real);
                else
                    sqlite3_bind_int64(st, at, c.whole);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        tx.commit();
    }
    // The table is emptied before each iteration, so this is the count left by the last one:
    // 100,000 when every line was stored.
    state.counters["rows"] = connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem")).toDouble();
}

BENCHMARK(BM_AppendThroughStore)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendThroughQtSql)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendThroughSqliteApi)->Repetitions(3)->Unit(benchmark::kMillisecond);
// One iteration is fixed because a single pass already writes 100,000 rows; the nine repetitions
// show how far the times spread.
BENCHMARK(BM_RegisterLinesThroughStore)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterLinesThroughSqliteApi)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Each pair sets a store run beside its C-API run by function name, so a renamed benchmark
    // must be renamed here too. The Qt SQL run is in no pair.
    tav::bench::runBenchmarksWithRatios(argc, argv,
                                        {{"BM_AppendThroughStore", "BM_AppendThroughSqliteApi"},
                                         {"BM_RegisterLinesThroughStore", "BM_RegisterLinesThroughSqliteApi"}},
                                        true);
    return 0;
}
