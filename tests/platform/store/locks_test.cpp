// Record and file locks between real processes, and the child-process helper they use.

#include "support/child_process.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

// The helper itself: arguments reach the child, its lines and exit code come back, and a
// barrier holds every party until all have arrived.
TEST(ChildProcessChild, Echo)
{
    const auto args = childArgs();
    if (!args)
        return;
    ASSERT_EQ(args->size(), 3);
    FileBarrier barrier(args->at(0), QStringLiteral("start"), 2);
    ASSERT_TRUE(barrier.arriveAndWait(QStringLiteral("child")));
    childSay(QStringLiteral("args:") + args->mid(1).join(QLatin1Char('|')));
    EXPECT_EQ(args->at(2), QStringLiteral("fail me")) << "a failed child ends with exit code 1";
}

TEST(ChildProcess, ArgumentsLinesExitCodeAndBarrier)
{
    QTemporaryDir dir;
    ChildProcess ok(QStringLiteral("ChildProcessChild.Echo"), {dir.path(), QStringLiteral("一 二"), QStringLiteral("fail me")});
    ASSERT_TRUE(ok.start());
    EXPECT_FALSE(ok.waitForLine(QStringLiteral("args:一 二|fail me"), 300)) << "the child waits at the barrier";
    FileBarrier barrier(dir.path(), QStringLiteral("start"), 2);
    ASSERT_TRUE(barrier.arriveAndWait(QStringLiteral("parent")));
    EXPECT_TRUE(ok.waitForLine(QStringLiteral("args:一 二|fail me")));
    ASSERT_TRUE(ok.waitForFinished());
    EXPECT_EQ(ok.exitCode(), 0) << ok.output().toStdString();

    QTemporaryDir dir2;
    ChildProcess failing(QStringLiteral("ChildProcessChild.Echo"), {dir2.path(), QStringLiteral("x"), QStringLiteral("y")});
    ASSERT_TRUE(failing.start());
    ASSERT_TRUE(FileBarrier(dir2.path(), QStringLiteral("start"), 2).arriveAndWait(QStringLiteral("parent")));
    ASSERT_TRUE(failing.waitForFinished());
    EXPECT_EQ(failing.exitCode(), 1);
}

TEST(ChildProcess, KillEndsAWaitingChild)
{
    QTemporaryDir dir;
    ChildProcess child(QStringLiteral("ChildProcessChild.Echo"), {dir.path(), QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(child.start());
    ASSERT_TRUE(child.running());
    child.kill();
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.exitCode(), -1);
}

}  // namespace
}  // namespace tav::test
