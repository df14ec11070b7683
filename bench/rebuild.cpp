// The structure update of a tax database holding 1,000,000 output register lines, with
// "BAK\" (in-use test, both backups, rebuild, refill, replacement). Baseline in the same
// run: one plain copy of that database through SQLite's backup. A second figure refills
// from a folder whose register table has another width in one field, which sends every
// row through the field conversion. Peak memory is the process's resident high-water mark
// during the run.

#include "bench_site.h"
#include "core/settings_file.h"
#include "core/globals.h"
#include "core/site.h"
#include "platform/ui/answerer.h"
#include "schema/builders.h"
#include "schema/maintenance.h"
#include "schema/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kLines = 1000000;

// Resets the resident high-water mark and reads it back (kB).
void resetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
double peakMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

struct Site {
    QTemporaryDir dir;
    QString taxFile;
    bool ok = false;
    Site()
    {
        const auto prepared = tav::core::prepareSite(dir.path(), tav::schema::buildSiteDatabases);
        ok = prepared.ok && tav::core::restoreGlobals(tav::core::globals());
        taxFile = tav::schema::databaseFile(tav::core::site().dataDir(), QStringLiteral("tax"));
        tav::schema::SqliteFile db;
        ok = ok && db.open(taxFile)
             && db.execScript(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ")
                              + QString::number(kLines) + QStringLiteral(") "
                 "INSERT INTO trecitem (billno, recpno, line_no, recpfmt, recpdate, recphead, recpno3, tamount, "
                 "amount, tax, idno, rem, ctmno) "
                 "SELECT printf('B%09d', i / 10), printf('AB%08d', i), i % 10 + 1, '31', '2025-03-15', 'AB', "
                 "printf('%08d', i), 1050, 1000, 50, '70643907', '備註' || (i % 97), printf('C%04d', i % 500) FROM n"));
    }
};

Site& site()
{
    static Site s;
    return s;
}

void BM_CopyBaseline(benchmark::State& state)
{
    Site& s = site();
    const QString copy = s.dir.path() + QStringLiteral("/copy.db");
    resetPeak();
    for (auto _ : state) {
        QString error;
        if (!tav::schema::copyDatabase(s.taxFile, copy, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["peak_MB"] = peakMegabytes();
    QFile::remove(copy);
}

void runUpdate(benchmark::State& state, const QString& text)
{
    tav::ui::Answerer answerer;
    tav::schema::MaintenanceRequest r;
    r.boxText = text;
    resetPeak();
    for (auto _ : state)
        if (!tav::schema::structureUpdate(r).done)
            state.SkipWithError("structure update failed");
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["lines_per_s"] = benchmark::Counter(double(kLines) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StructureUpdate(benchmark::State& state)
{
    if (!site().ok) {
        state.SkipWithError("site not made");
        return;
    }
    runUpdate(state, tav::schema::defaultBoxText());
}

void BM_RefillWithAChangedField(benchmark::State& state)
{
    Site& s = site();
    const QString old = s.dir.path() + QStringLiteral("/old");
    QDir().mkpath(old);
    const QString oldTax = old + QStringLiteral("/tax.db");
    QString error;
    tav::schema::SqliteFile db;
    // An earlier structure: the note of a register line was 30 wide.
    if (!tav::schema::copyDatabase(s.taxFile, oldTax, &error) || !db.open(oldTax)
        || !db.execScript(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                                         "replace(sql, 'rem CHAR(40)', 'rem CHAR(30)') WHERE name = 'trecitem';"
                                         "PRAGMA writable_schema = OFF;"))) {
        state.SkipWithError("old folder not made");
        return;
    }
    db.close();
    runUpdate(state, old + QLatin1Char('/'));
}

BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StructureUpdate)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RefillWithAChangedField)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return tav::bench::runOffscreenBenchmarks(argc, argv);
}
