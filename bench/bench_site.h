#pragma once
// What the benchmarks share: the store of a few tables and views of the schema built in a
// folder and opened on the process's connection, a window benchmark's main under the
// offscreen platform, and a process's peak memory.

#include "core/site.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <initializer_list>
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tav::bench
