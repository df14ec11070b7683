#pragma once
// What the benchmarks share: the store of a few tables and views of the schema built in a
// folder and opened on the process's connection, a whole site prepared and opened, the run of
// the registered benchmarks, a window benchmark's main under the offscreen platform, and a
// process's peak memory, and a SQLite file as the SQL server of the pass-through connection.

#include "core/globals.h"
#include "core/settings_file.h"
#include "core/sql_pass.h"
#include "core/site.h"
#include "core/startup.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "schema/builders.h"
#include "schema/catalogue.h"
#include "schema/store_catalogue.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tav::bench {

// Builds `tables` and `views` of the schema as tax.db in `dir` and opens it.
inline bool openSchemaStore(const QString& dir, std::initializer_list<const char*> tables,
                            std::initializer_list<const char*> views)
{
    store::setCatalogue(schema::findTable, schema::findView);
    std::vector<const store::TableDef*> t;
    std::vector<const store::ViewDef*> v;
    for (const char* name : tables)
        t.push_back(schema::findTable(QString::fromLatin1(name)));
    for (const char* name : views)
        v.push_back(schema::findView(QString::fromLatin1(name)));
    if (!store::buildDatabase(dir + QStringLiteral("/tax.db"), t, v, {}))
        return false;
    store::ConnectOptions o;
    o.dataDir = dir;
    return store::connection().open(o);
}

// Prepares a whole site in `dir` (every database built), restores its globals and opens its
// databases on the process's connection; false when any step fails.
inline bool openSite(const QString& dir)
{
    schema::installCatalogue();
    return core::prepareSite(dir, schema::buildSiteDatabases).ok && core::restoreGlobals(core::globals()) &&
           core::openDatabases();
}

// Sets the mark at the 1-based `position` of the mark string global `string` to `value`.
inline void setMark(const QString& string, int position, const QString& value)
{
    QString s = core::globals().text(string).leftJustified(500, QLatin1Char(' '));
    s.replace(position - 1, value.size(), value);
    core::globals().setText(string, s);
}

// Runs the benchmarks registered in this program, as the command line picks them.
// Opens the SQLite file as the SQL server on the pass-through connection `_xconnectionid`,
// through the machine's SQLite ODBC driver ("SQLite3" of its odbcinst.ini).
inline bool openSqliteServer(const QString& file)
{
    const int handle = core::sqlConnect({{QStringLiteral("DRIVER"), QStringLiteral("SQLite3")}, {QStringLiteral("Database"), file}});
    core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(handle));
    return handle > 0;
}

inline void runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// The console report that also keeps each benchmark's real time (its median when repeated),
// for the ratios printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median"))
                continue;
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate || !m_median.count(name))
                m_times[name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate)
                m_median[name] = true;
        }
    }
    // "a / b = ratio" for each pair whose two runs both ran.
    void printRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const
    {
        for (const auto& [a, b] : pairs) {
            const auto x = m_times.find(a), y = m_times.find(b);
            if (x != m_times.end() && y != m_times.end() && y->second > 0)
                std::printf("ratio %s / %s = %.2f\n", a.c_str(), b.c_str(), x->second / y->second);
        }
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, bool> m_median;
};

// Runs the benchmarks registered in this program and prints the ratios of the pairs named
// (the first's time over the second's, medians when repeated). `interleaved`: the repetitions
// of the benchmarks run in a shuffled order, so that a pair's runs meet the same moments of a
// machine whose speed swings (a flag given on the command line still decides).
inline void runBenchmarksWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs,
                                    bool interleaved = false)
{
    std::vector<char*> args(argv, argv + argc);
    char shuffled[] = "--benchmark_enable_random_interleaving=true";
    if (interleaved && !args.empty())
        args.insert(args.begin() + 1, shuffled);
    argc = int(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(pairs);
    benchmark::Shutdown();
}

// The main of a benchmark that shows windows: an application under the offscreen platform.
inline int runOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    runBenchmarks(argc, argv);
    return 0;
}

// The BIG5 collation module for the sqlite3 shell, built beside the benchmarks' folder.
inline QString big5Extension() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../tavbig5"); }

// Runs the sqlite3 shell with `args` and `input` on its standard input, its output into
// `outputFile` when one is named; the benchmark is skipped with the shell's error when the
// shell fails.
inline void runShell(benchmark::State& state, const QStringList& args, const QString& input = {},
                     const QString& outputFile = {})
{
    QProcess shell;
    if (!outputFile.isEmpty())
        shell.setStandardOutputFile(outputFile);
    shell.start(QStringLiteral("sqlite3"), args);
    shell.write(input.toUtf8());
    shell.closeWriteChannel();
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        state.SkipWithError((QByteArray("sqlite3 failed: ") + shell.readAllStandardError()).constData());
}

// The peak resident memory of this process in kB (-1 when unknown).
inline long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Runs this benchmark program again as a child with `flag` and `folder` and answers what the
// child printed: its peak memory, measured apart from the parent's.
inline QByteArray childPeak(const QString& flag, const QString& folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {flag, folder});
    child.waitForFinished(600000);
    return child.readAllStandardOutput().trimmed();
}

// The main of a window benchmark: an application under the offscreen platform on a site in
// a temporary folder.
inline int runWindowBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir site;
    core::site().setRoot(site.path());
    runBenchmarks(argc, argv);
    return 0;
}

}  // namespace tav::bench
