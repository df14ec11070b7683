// Document numbers taken per second from one counter by 1, 2 and 8 workstations (real
// processes, each taking its share under the counter table's file lock). The figure for
// one process is the baseline of the others.

#include "core/counters.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "schema/catalogue.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kNumbersPerProcess = 200;

void installSchema()
{
    tav::store::setCatalogue([](const QString& n) { return tav::schema::findTable(n); },
                             [](const QString& n) { return tav::schema::findView(n); });
}

bool openData(const QString& dir)
{
    installSchema();
    tav::store::ConnectOptions o;
    o.dataDir = dir;
    return tav::store::connection().open(o);
}

// A child: opens the data folder, says it is ready, waits for the start file, takes.
int runChild(const QString& dir, int count, const QString& readyFile, const QString& goFile)
{
    if (!openData(dir))
        return 2;
    QFile ready(readyFile);
    if (!ready.open(QIODevice::WriteOnly))
        return 3;
    ready.close();
    while (!QFile::exists(goFile))
        QThread::usleep(200);
    for (int i = 0; i < count; ++i)
        if (tav::core::getbotno(QStringLiteral("seqno"), QStringLiteral("recpseqno"), QStringLiteral("B"),
                                QStringLiteral("1")).isEmpty())
            return 4;
    return 0;
}

void BM_TakeNumbers(benchmark::State& state)
{
    const int processes = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    installSchema();
    QString error;
    if (!tav::store::buildDatabase(dir.filePath(QStringLiteral("tax.db")), {tav::schema::findTable(QStringLiteral("seqno"))},
                                   {}, {}, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        const QString go = dir.filePath(QStringLiteral("go%1").arg(round));
        std::vector<std::unique_ptr<QProcess>> children;
        for (int p = 0; p < processes; ++p) {
            auto child = std::make_unique<QProcess>();
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--take"), dir.path(), QString::number(kNumbersPerProcess),
                          dir.filePath(QStringLiteral("ready%1_%2").arg(round).arg(p)), go});
            children.push_back(std::move(child));
        }
        // Every child has opened the data folder before the clock starts.
        for (int p = 0; p < processes; ++p)
            while (!QFile::exists(dir.filePath(QStringLiteral("ready%1_%2").arg(round).arg(p))))
                QThread::usleep(500);
        QElapsedTimer clock;
        clock.start();
        QFile(go).open(QIODevice::WriteOnly);
        bool ok = true;
        for (auto& c : children)
            ok = c->waitForFinished(300000) && c->exitCode() == 0 && ok;
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!ok) {
            state.SkipWithError("a child failed to take its numbers");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * processes * kNumbersPerProcess);
    state.counters["numbers_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * processes * kNumbersPerProcess), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_TakeNumbers)->Arg(1)->Arg(2)->Arg(8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args.at(1) == QLatin1String("--take"))
        return runChild(args.at(2), args.at(3).toInt(), args.at(4), args.at(5));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
