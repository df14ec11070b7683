/*
 * Runs the current test binary again as a child and talks to it through one environment variable
 * going in and a merged output pipe coming back. start() packs the arguments as JSON, childArgs()
 * unpacks them on the other side, and childSay() writes lines that waitForLine() looks for in the
 * bytes gathered in m_output. FileBarrier uses no pipe: it counts marker files in a shared folder.
 */
#include "support/child_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>

namespace tav::test {

namespace {

constexpr char kArgsVariable[] = "TAV_CHILD_ARGS";

}  // namespace

std::optional<QStringList> childArgs()
{
    // The test is whether the variable is set, not what it holds: a child started without
    // arguments gets "[]" and returns an empty list, which differs from nullopt.
    if (!qEnvironmentVariableIsSet(kArgsVariable))
        return std::nullopt;
    const auto doc = QJsonDocument::fromJson(qgetenv(kArgsVariable));
    QStringList args;
    for (const auto& v : doc.array())
        args << v.toString();
    return args;
}

void childSay(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Standard output to a pipe is block-buffered, so without the flush the line would stay in the
    // child while the parent waits for it.
    std::fflush(stdout);
}

ChildProcess::ChildProcess(QString test, QStringList args) : m_test(std::move(test)), m_args(std::move(args))
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ChildProcess::~ChildProcess()
{
    if (running())
        kill();
}

bool ChildProcess::start()
{
    // With inherited sharding variables the one filtered test could fall to another shard; the
    // child would then run nothing and still exit with 0.
    auto env = QProcessEnvironment::systemEnvironment();
    // The child runs exactly its one test and writes no report of the parent's.
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT",
                             "GTEST_REPEAT", "GTEST_FILTER"})
        env.remove(QString::fromLatin1(name));
    env.insert(QString::fromLatin1(kArgsVariable),
               QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(m_args)).toJson(QJsonDocument::Compact)));
    m_process.setProcessEnvironment(env);
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=") + m_test, QStringLiteral("--gtest_color=no")});
    return m_process.waitForStarted(30000);
}

void ChildProcess::readAvailable() { m_output += m_process.readAll(); }

QStringList ChildProcess::lines()
{
    readAvailable();
    return QString::fromUtf8(m_output).split(QLatin1Char('\n'));
}

QString ChildProcess::output()
{
    readAvailable();
    return QString::fromUtf8(m_output);
}

bool ChildProcess::waitForLine(const QString& line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Looked at before the child's state, so a line written just before the child ended is
        // still found.
        if (lines().contains(line))
            return true;
        if (!running() || deadline.hasExpired())
            return false;
        // The floor of 1 covers a deadline that passes between the check above and this call.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool ChildProcess::waitForFinished(int timeoutMs)
{
    // QProcess::waitForFinished() returns false for a process that is not running, so a child that
    // has already ended is handled first.
    const bool done = !running() || m_process.waitForFinished(timeoutMs);
    readAvailable();
    return done;
}

void ChildProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(30000);
    readAvailable();
}

int ChildProcess::exitCode() const
{
    if (running() || m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

FileBarrier::FileBarrier(QString dir, QString name, int parties)
    : m_dir(std::move(dir)), m_name(std::move(name)), m_parties(parties)
{
}

int FileBarrier::arrived() const
{
    return int(QDir(m_dir).entryList({m_name + QStringLiteral(".*.arrived")}, QDir::Files).size());
}

bool FileBarrier::arriveAndWait(const QString& who, int timeoutMs)
{
    // The file's existence is the arrival. With 3 parties, two marks keep everyone waiting and the
    // third releases all; the same `who` twice counts once.
    QFile mark(m_dir + QLatin1Char('/') + m_name + QLatin1Char('.') + who + QStringLiteral(".arrived"));
    if (!mark.open(QIODevice::WriteOnly))
        return false;
    mark.close();
    QDeadlineTimer deadline(timeoutMs);
    while (arrived() < m_parties) {
        if (deadline.hasExpired())
            return false;
        QThread::usleep(500);
    }
    return true;
}

}  // namespace tav::test
