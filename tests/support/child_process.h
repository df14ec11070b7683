#pragma once
// Real child processes for tests of two (or more) workstations.
//
// A child is the current test program run again with `--gtest_filter` naming one test, the
// "child test", and the environment variable TAV_CHILD_ARGS holding its arguments. The child
// test's body begins with
//
//     const auto args = tav::test::childArgs();
//     if (!args) return;              // a normal run: nothing to do, the test passes
//
// so ctest runs it as an empty test. In the child it does its part and reports through
// gtest (the exit code is 0 when every assertion held) and through `childSay("text")` lines
// that the parent can wait for.
//
// The parent:
//
//     tav::test::ChildProcess holder("LocksChild.HoldRecord", {lckDir, "7"});
//     ASSERT_TRUE(holder.start());
//     ASSERT_TRUE(holder.waitForLine("held"));      // the child has its lock now
//     ...
//     holder.kill();                                // SIGKILL, like a workstation that dies
//     ASSERT_TRUE(holder.waitForFinished());
//     EXPECT_EQ(holder.exitCode(), 0) << holder.output().toStdString();
//
// A FileBarrier lets several processes (children and the parent alike) start a step at the
// same moment: every party calls arriveAndWait() with its own name, and no one leaves before
// all have arrived. The barrier lives in a folder that every party knows (pass it as an
// argument); each arrival is a file there, so a barrier name is used once per folder.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

namespace tav::test {

// The arguments of this process when it runs as a child; nullopt in a normal run.
std::optional<QStringList> childArgs();

// Writes one line to standard output at once (the parent's waitForLine sees it).
void childSay(const QString& line);

class ChildProcess {
public:
    // `test` is the child test as "Suite.Name".
    ChildProcess(QString test, QStringList args);
    ~ChildProcess();   // a child still running is killed
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool start();
    // True once the child has written a line equal to `line` (before or during the wait).
    bool waitForLine(const QString& line, int timeoutMs = 30000);
    bool waitForFinished(int timeoutMs = 60000);
    // Ends the child at once with SIGKILL and waits for it.
    void kill();

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // The exit code; -1 when the child was killed by a signal or has not ended.
    int exitCode() const;
    // Everything the child wrote, standard output and error together.
    QString output();
    QStringList lines();

private:
    void readAvailable();
    QString m_test;
    QStringList m_args;
    QProcess m_process;
    QByteArray m_output;
};

class FileBarrier {
public:
    // `parties` processes meet at the barrier `name` in the folder `dir`.
    FileBarrier(QString dir, QString name, int parties);
    // Marks `who` as arrived and waits until every party has; false on timeout.
    bool arriveAndWait(const QString& who, int timeoutMs = 30000);

private:
    int arrived() const;
    QString m_dir;
    QString m_name;
    int m_parties;
};

}  // namespace tav::test
