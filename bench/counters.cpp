// Document numbers taken per second from one counter, and invoice numbers from one bought
// range, by 1, 2 and 8 workstations (real processes, each taking its share under the
// table's file lock), beside the
// baseline: as many processes running a plain BEGIN IMMEDIATE, UPDATE, COMMIT loop on a
// single unattached file with the same journal, syncs and busy timeout. Each run also shows
// the longest wait of any one number (or loop turn) and the retry boxes shown ("S目前檔案被
// 鎖定,請重試", answered at once here; the goal is none).

#include "bench_site.h"
#include "core/counters.h"
#include "invoices/number_taking.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/ui/answerer.h"
#include "schema/catalogue.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One program plays both parent and workstation. Started plainly, main registers the benchmarks;
// each builds a database in its own temporary folder and hands it to run, which starts this same
// executable again as child processes. A child is told by its flag which loop to run, opens the
// database, creates its ready file and waits for the shared go file. It then times every turn and
// prints one result line, which run reads back from its standard output and folds into the
// counters. Nothing else passes between the processes but files, arguments and exit codes.
constexpr int kNumbersPerProcess = 200;
// Given to both the store's connection and the baseline's raw handle, so that both sides wait
// equally long for a lock.
constexpr int kBusyTimeoutMs = 10000;

// The catalogue is set per process, so the parent needs it to build the tables and each child
// needs it again before opening the store.
void installSchema()
{
    tav::store::setCatalogue([](const QString& n) { return tav::schema::findTable(n); },
                             [](const QString& n) { return tav::schema::findView(n); });
}

// What one child reports on its last line: its longest wait and the boxes it was shown.
struct ChildResult {
    // In whole microseconds, rounded down: 1,500 ns counts as 1.
    qint64 longestWaitUs = 0;
    int boxes = 0;
};

// The parent accepts only three words separated by single spaces and led by "result", for example
// "result 1840 0"; a change of format here must be matched in run.
void report(const ChildResult& r)
{
    std::printf("result %lld %d\n", static_cast<long long>(r.longestWaitUs), r.boxes);
    std::fflush(stdout);
}

// Waits until the parent has started every child.
void awaitStart(const QString& readyFile, const QString& goFile)
{
    // The file's existence is the whole signal, so it stays empty. Callers open their database
    // first, which keeps the cost of opening out of the measured time.
    QFile ready(readyFile);
    ready.open(QIODevice::WriteOnly);
    ready.close();
    while (!QFile::exists(goFile))
        QThread::usleep(200);
}

// Answers an empty string when no number was had, which takeNumbers treats as failure.
QString takeCounterNumber()
{
    return tav::core::getbotno(QStringLiteral("seqno"), QStringLiteral("recpseqno"), QStringLiteral("B"),
                               QStringLiteral("1"));
}

QString takeRangeNumber()
{
    const QString n = tav::invoices::getrecp(QStringLiteral("recpseq"), QStringLiteral("nowcount3"),
                                             QStringLiteral("rphead3"), QStringLiteral("1"), QString(), 1,
                                             QStringLiteral("R"));
    // The routine's own mark for no number becomes an empty string, so that takeNumbers can test
    // both routines alike.
    return n == tav::invoices::kNoData ? QString() : n;
}

// A workstation taking numbers through a number routine.
int takeNumbers(QString (*take)(), const QString& dir, int count, const QString& readyFile, const QString& goFile)
{
    installSchema();
    tav::store::ConnectOptions o;
    o.dataDir = dir;
    o.busyTimeoutMs = kBusyTimeoutMs;
    if (!tav::store::connection().open(o))
        return 2;
    // Must exist before the first number is taken, since a box left unanswered would hold up the
    // child.
    tav::ui::Answerer boxes;   // every box is answered at once and counted
    awaitStart(readyFile, goFile);
    ChildResult r;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        // A failed take ends the child with code 4 and without a result line; the parent then
        // drops the whole benchmark. Code 2 means the database did not open.
        if (take().isEmpty())
            return 4;
        r.longestWaitUs = std::max(r.longestWaitUs, clock.nsecsElapsed() / 1000);
    }
    r.boxes = static_cast<int>(boxes.shown().size());
    tav::store::connection().close();
    report(r);
    return 0;
}

// The baseline: the plainest loop SQLite offers on one file with the same settings.
int plainLoop(const QString& file, int count, const QString& readyFile, const QString& goFile)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The synchronous setting belongs to a connection and is not stored in the file, so each child
    // has to set it for itself.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    awaitStart(readyFile, goFile);
    ChildResult r;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        // BEGIN IMMEDIATE takes the write lock at the start, so the wait for other processes
        // happens there under the busy timeout. sqlite3_exec stops at the first statement that
        // fails, so a failed BEGIN never reaches the UPDATE.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE counter SET n = n + 1; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return 4;
        }
        r.longestWaitUs = std::max(r.longestWaitUs, clock.nsecsElapsed() / 1000);
    }
    sqlite3_close(db);
    report(r);
    return 0;
}

// Chooses the child's flag; main must know the same three words.
enum class Kind { Take, Range, Plain };

QString option(Kind kind)
{
    switch (kind) {
    case Kind::Take: return QStringLiteral("--take");
    case Kind::Range: return QStringLiteral("--range");
    case Kind::Plain: break;
    }
    return QStringLiteral("--plain");
}

// Runs `processes` children of `kind` over `target` each iteration; the clock runs from the
// moment all are ready until the last has finished.
void run(benchmark::State& state, Kind kind, const QString& target, QTemporaryDir& dir)
{
    const int processes = static_cast<int>(state.range(0));
    int round = 0;
    // Kept across the iterations: the wait is the maximum over all children, the boxes are their
    // sum.
    ChildResult worst;
    for (auto _ : state) {
        ++round;
        // The round is part of the name because files of earlier rounds stay in the folder; with
        // one fixed name, the children of round 2 would find the go file already there and start
        // before the others were ready.
        const QString go = dir.filePath(QStringLiteral("go%1").arg(round));
        std::vector<std::unique_ptr<QProcess>> children;
        for (int p = 0; p < processes; ++p) {
            auto child = std::make_unique<QProcess>();
            child->setProcessChannelMode(QProcess::SeparateChannels);
            child->start(QCoreApplication::applicationFilePath(),
                         {option(kind), target,
                          QString::number(kNumbersPerProcess), dir.filePath(QStringLiteral("ready%1_%2").arg(round).arg(p)), go});
            children.push_back(std::move(child));
        }
        for (int p = 0; p < processes; ++p)
            while (!QFile::exists(dir.filePath(QStringLiteral("ready%1_%2").arg(round).arg(p))))
                QThread::usleep(500);
        QElapsedTimer clock;
        clock.start();
        // Opening for writing creates the file, which releases all the children at once.
        QFile(go).open(QIODevice::WriteOnly);
        bool ok = true;
        for (auto& c : children) {
            // ok stands last so that the wait is evaluated for every child, even after an earlier
            // one has failed.
            ok = c->waitForFinished(600000) && c->exitCode() == 0 && ok;
            // Only the last line counts, so anything a child printed earlier is ignored.
            const QList<QByteArray> words = c->readAllStandardOutput().trimmed().split('\n').constLast().split(' ');
            if (words.size() == 3 && words[0] == "result") {
                worst.longestWaitUs = std::max(worst.longestWaitUs, words[1].toLongLong());
                worst.boxes += words[2].toInt();
            }
        }
        // UseManualTime makes this the iteration's time, in seconds; starting the processes is
        // left out of it.
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!ok) {
            state.SkipWithError("a child failed to take its numbers");
            return;
        }
    }
    // With 3 iterations and 8 processes this is 3 * 8 * 200 = 4,800 numbers.
    const double numbers = static_cast<double>(state.iterations()) * processes * kNumbersPerProcess;
    state.SetItemsProcessed(static_cast<int64_t>(numbers));
    // kIsRate divides the total by the measured time when the report is made.
    state.counters["numbers_per_second"] = benchmark::Counter(numbers, benchmark::Counter::kIsRate);
    state.counters["longest_wait_ms"] = static_cast<double>(worst.longestWaitUs) / 1000.0;
    state.counters["retry_boxes"] = worst.boxes;
}

void BM_TakeNumbers(benchmark::State& state)
{
    QTemporaryDir dir;
    installSchema();
    QString error;
    if (!tav::store::buildDatabase(dir.filePath(QStringLiteral("tax.db")), {tav::schema::findTable(QStringLiteral("seqno"))},
                                   {}, {}, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    run(state, Kind::Take, dir.path(), dir);
}

void BM_TakeRangeNumbers(benchmark::State& state)
{
    QTemporaryDir dir;
    installSchema();
    QString error;
    if (!tav::store::buildDatabase(dir.filePath(QStringLiteral("tax.db")), {tav::schema::findTable(QStringLiteral("recpseq"))},
                                   {}, {}, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tav::store::ConnectOptions o;
    o.dataDir = dir.path();
    // The range holds 10,000,000 numbers, far above the 4,800 of the largest run, so it cannot run
    // out. The insert is tried only when the store has opened.
    const bool made = tav::store::connection().open(o)
        && tav::store::connection().exec(QStringLiteral("INSERT INTO recpseq (tradeno, rphead3, init3, final3, nowcount3) "
                                                        "VALUES ('R', 'AB', '10000000', '19999999', '')"));
    // The parent lets go of the database before any child starts, so only the children compete for
    // its locks.
    tav::store::connection().close();
    if (!made) {
        state.SkipWithError("the range could not be made");
        return;
    }
    run(state, Kind::Range, dir.path(), dir);
}

void BM_PlainImmediateLoop(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.db"));
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    const int made = sqlite3_exec(db, "CREATE TABLE counter (n INTEGER); INSERT INTO counter VALUES (0)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (made != SQLITE_OK) {
        state.SkipWithError("the baseline file could not be made");
        return;
    }
    run(state, Kind::Plain, file, dir);
}

// The counter and range routines beside their baseline, for 1, 2 and 8 processes.
void registerPairs()
{
    // The process count is the outer loop, so the routines and their baseline stand together in
    // the report for each count.
    for (int processes : {1, 2, 8})
        for (const auto& [name, fn] : {std::pair{"BM_TakeNumbers", &BM_TakeNumbers},
                                       std::pair{"BM_TakeRangeNumbers", &BM_TakeRangeNumbers},
                                       std::pair{"BM_PlainImmediateLoop", &BM_PlainImmediateLoop}})
            benchmark::RegisterBenchmark(name, fn)
                ->Arg(processes)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before the application is built, because Qt picks its platform there; a value already in
    // the environment is kept, and children inherit it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Six arguments are the program, flag, target, count, ready file and go file. Children return
    // from here, before the benchmark library sees the command line.
    if (args.size() == 6 && args.at(1) == QLatin1String("--take"))
        return takeNumbers(&takeCounterNumber, args.at(2), args.at(3).toInt(), args.at(4), args.at(5));
    if (args.size() == 6 && args.at(1) == QLatin1String("--range"))
        return takeNumbers(&takeRangeNumber, args.at(2), args.at(3).toInt(), args.at(4), args.at(5));
    if (args.size() == 6 && args.at(1) == QLatin1String("--plain"))
        return plainLoop(args.at(2), args.at(3).toInt(), args.at(4), args.at(5));
    registerPairs();
    tav::bench::runBenchmarks(argc, argv);
    return 0;
}
