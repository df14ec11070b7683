// Waiters for a lock get it in turn, between real processes.

#include "platform/store/locks.h"
#include "support/child_process.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

using store::LockHandle;
using store::LockStatus;
using store::LockUse;
using store::locks;

// What a case locks in table t: "file" or a record number.
LockStatus tryOne(LockHandle& t, const QString& what)
{
    return what == QLatin1String("file") ? t.tryLockFile() : t.tryLockRecord(what.toLongLong());
}

bool waitFor(LockHandle& t, const QString& what, const store::KeepTrying& keepTrying)
{
    const auto pause = std::chrono::milliseconds(2);
    return what == QLatin1String("file") ? t.lockFile(keepTrying, pause) : t.lockRecord(what.toLongLong(), keepTrying, pause);
}

// Marks `who` in the order file, which only the holder of the lock writes.
void mark(const QString& dir, const QString& who)
{
    QFile f(dir + QStringLiteral("/order"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(who.toUtf8());
}

QString order(const QString& dir)
{
    QFile f(dir + QStringLiteral("/order"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// Child: args dir, name, what. Waits for the lock ("waiting" once refused), marks its name
// while it holds it for a moment, then lets go.
TEST(TurnsChild, WaitMarkRelease)
{
    const auto args = childArgs();
    if (!args)
        return;
    const QString dir = args->at(0), who = args->at(1), what = args->at(2);
    LockHandle t = locks().openTable(dir, QStringLiteral("t"), LockUse::Shared);
    ASSERT_TRUE(t.isOpen()) << locks().lastError().toStdString();
    ASSERT_TRUE(waitFor(t, what, [](int refused) {
        if (refused == 1)
            childSay(QStringLiteral("waiting"));
        return true;
    }));
    mark(dir, who);
    QThread::msleep(50);
    t.unlockAll();
    childSay(QStringLiteral("released"));
}

class Turns : public ::testing::TestWithParam<const char*> {};

// A holds the lock; B and then C wait; A lets go and asks again at once: B gets it, then C,
// then A. A lock that meets none of theirs is granted at once meanwhile.
TEST_P(Turns, WaitersGetTheLockInTheOrderTheyAsked)
{
    const QString what = QLatin1String(GetParam());
    QTemporaryDir dir;
    LockHandle a = locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Shared);
    ASSERT_TRUE(a.isOpen());
    ASSERT_EQ(tryOne(a, what), LockStatus::Granted);

    ChildProcess b(QStringLiteral("TurnsChild.WaitMarkRelease"), {dir.path(), QStringLiteral("B"), what});
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(b.waitForLine(QStringLiteral("waiting"))) << b.output().toStdString();
    ChildProcess c(QStringLiteral("TurnsChild.WaitMarkRelease"), {dir.path(), QStringLiteral("C"), what});
    ASSERT_TRUE(c.start());
    ASSERT_TRUE(c.waitForLine(QStringLiteral("waiting"))) << c.output().toStdString();

    if (what != QLatin1String("file")) {
        EXPECT_EQ(a.tryLockRecord(what.toLongLong() + 1), LockStatus::Granted) << "another record meets no waiter";
    }
    a.unlockAll();
    EXPECT_EQ(tryOne(a, what), LockStatus::Busy) << "B and C asked first";
    int refusals = 0;
    ASSERT_TRUE(waitFor(a, what, [&](int) { return ++refusals < 100000; }));
    mark(dir.path(), QStringLiteral("A"));
    EXPECT_EQ(order(dir.path()), QStringLiteral("BCA"));
    EXPECT_GT(refusals, 0);
    a.unlockAll();

    for (ChildProcess* p : {&b, &c}) {
        ASSERT_TRUE(p->waitForFinished());
        EXPECT_EQ(p->exitCode(), 0) << p->output().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, Turns, ::testing::Values("file", "7"));

// A waiter that dies gives up its turn: the next one gets the lock.
TEST(Turns, AWaiterThatDiesLosesItsTurn)
{
    QTemporaryDir dir;
    LockHandle a = locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Shared);
    ASSERT_TRUE(a.isOpen());
    ASSERT_EQ(a.tryLockFile(), LockStatus::Granted);
    ChildProcess b(QStringLiteral("TurnsChild.WaitMarkRelease"), {dir.path(), QStringLiteral("B"), QStringLiteral("file")});
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(b.waitForLine(QStringLiteral("waiting")));
    ChildProcess c(QStringLiteral("TurnsChild.WaitMarkRelease"), {dir.path(), QStringLiteral("C"), QStringLiteral("file")});
    ASSERT_TRUE(c.start());
    ASSERT_TRUE(c.waitForLine(QStringLiteral("waiting")));
    b.kill();
    a.unlockAll();
    ASSERT_TRUE(c.waitForLine(QStringLiteral("released")));
    EXPECT_EQ(order(dir.path()), QStringLiteral("C"));
    ASSERT_TRUE(c.waitForFinished());
    EXPECT_EQ(c.exitCode(), 0) << c.output().toStdString();
    EXPECT_EQ(a.tryLockFile(), LockStatus::Granted) << "no turn is left behind";
}

}  // namespace tav::test
