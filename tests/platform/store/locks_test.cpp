// Record and file locks between real processes, and the child-process helper they use.

#include "platform/store/locks.h"
#include "support/child_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cctype>
#include <map>

namespace tav::test {
namespace {

using store::LockHandle;
using store::LockStatus;
using store::LockUse;
using store::locks;

// These words are also the protocol between processes: the child prints them at the end of a line
// such as "rec:t:9:busy", and the parent looks for that exact line.
QString statusWord(LockStatus s)
{
    switch (s) {
    case LockStatus::Granted: return QStringLiteral("granted");
    case LockStatus::Busy: return QStringLiteral("busy");
    case LockStatus::Failed: return QStringLiteral("failed");
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// The helper itself: arguments reach the child, its lines and exit code come back, and a
// barrier holds every party until all have arrived.

TEST(ChildProcessChild, Echo)
{
    // In an ordinary run of the test program there are no child arguments, so the test returns at
    // once and passes. It does its work only when ChildProcess starts it by name.
    const auto args = childArgs();
    if (!args)
        return;
    ASSERT_EQ(args->size(), 3);
    FileBarrier barrier(args->at(0), QStringLiteral("start"), 2);
    // The child stops here before it prints anything, which lets the parent check first that no
    // line has come.
    ASSERT_TRUE(barrier.arriveAndWait(QStringLiteral("child")));
    childSay(QStringLiteral("args:") + args->mid(1).join(QLatin1Char('|')));
    // This argument chooses the exit code: "fail me" satisfies the check and gives 0, while
    // another value, such as "y", fails it and gives 1.
    EXPECT_EQ(args->at(2), QStringLiteral("fail me")) << "a failed child ends with exit code 1";
}

TEST(ChildProcess, ArgumentsLinesExitCodeAndBarrier)
{
    QTemporaryDir dir;
    // The argument with a blank and Chinese characters shows that arguments arrive whole and in
    // the right encoding.
    ChildProcess ok(QStringLiteral("ChildProcessChild.Echo"), {dir.path(), QStringLiteral("一 二"), QStringLiteral("fail me")});
    ASSERT_TRUE(ok.start());
    // This wait has to run out: the barrier needs two parties and the parent has not arrived yet.
    // The same line is then expected after the parent's arrival.
    EXPECT_FALSE(ok.waitForLine(QStringLiteral("args:一 二|fail me"), 300)) << "the child waits at the barrier";
    FileBarrier barrier(dir.path(), QStringLiteral("start"), 2);
    ASSERT_TRUE(barrier.arriveAndWait(QStringLiteral("parent")));
    EXPECT_TRUE(ok.waitForLine(QStringLiteral("args:一 二|fail me")));
    ASSERT_TRUE(ok.waitForFinished());
    EXPECT_EQ(ok.exitCode(), 0) << ok.output().toStdString();

    // The second child gets a folder of its own, so its barrier "start" cannot count the arrivals
    // of the first pair.
    QTemporaryDir dir2;
    ChildProcess failing(QStringLiteral("ChildProcessChild.Echo"), {dir2.path(), QStringLiteral("x"), QStringLiteral("y")});
    ASSERT_TRUE(failing.start());
    ASSERT_TRUE(FileBarrier(dir2.path(), QStringLiteral("start"), 2).arriveAndWait(QStringLiteral("parent")));
    ASSERT_TRUE(failing.waitForFinished());
    EXPECT_EQ(failing.exitCode(), 1);
}

// The parent never comes to the barrier, so the child is certain to be waiting when it is killed.
// Exit code -1 tells a killed child from one that passed (0) or failed (1).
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

// ---------------------------------------------------------------------------------------
// The other workstation: a child that runs a list of lock steps in the folder of its first
// argument and says the outcome of each:
//   open:T:s|x   open table T shared or exclusively     -> "open:T:granted|busy|failed"
//   db:D:s|x     use database D                         -> "db:D:..."
//   rec:T:N      try record lock N of T                 -> "rec:T:N:..."
//   file:T       try the file lock of T                 -> "file:T:..."
//   unlock:T     release T's locks; close:T closes it (databases: close:db:D)
//   barrier:B:N  meet N parties at barrier B            -> "passed:B"
//   say:TEXT     -> "TEXT";   hang   wait until killed

TEST(LocksChild, Run)
{
    const auto args = childArgs();
    if (!args)
        return;
    const QString dir = args->at(0);
    // Tables are keyed by name and databases by "db:" plus the name, so table tax and database tax
    // can be open together. The handles live until a close step erases them or the test ends.
    std::map<QString, LockHandle> open;
    for (const QString& step : args->mid(1)) {
        // A step is cut at every colon; close and say join the rest again, so "close:db:tax" finds
        // the key "db:tax".
        const QStringList p = step.split(QLatin1Char(':'));
        const QString& op = p[0];
        if (op == QLatin1String("open") || op == QLatin1String("db")) {
            const auto use = p[2] == QLatin1String("x") ? LockUse::Exclusive : LockUse::Shared;
            auto h = op == QLatin1String("open") ? locks().openTable(dir, p[1], use) : locks().useDatabase(dir, p[1], use);
            // The status is that of the latest request, so it is read before anything else is
            // asked of locks().
            childSay(op + QLatin1Char(':') + p[1] + QLatin1Char(':') + statusWord(locks().lastStatus()));
            // A refused open is reported but not kept. A later file step on that table then gets
            // an empty handle from the map and says "failed".
            if (h.isOpen())
                open[op == QLatin1String("db") ? QStringLiteral("db:") + p[1] : p[1]] = std::move(h);
        } else if (op == QLatin1String("rec")) {
            // The whole step is repeated before the answer, so the parent can tell apart the
            // answers for several records of one table.
            childSay(step + QLatin1Char(':') + statusWord(open[p[1]].tryLockRecord(p[2].toLongLong())));
        } else if (op == QLatin1String("file")) {
            childSay(step + QLatin1Char(':') + statusWord(open[p[1]].tryLockFile()));
        } else if (op == QLatin1String("unlock")) {
            // Unlock and close print nothing. A script that needs the parent to know of them puts
            // a say step right after.
            open[p[1]].unlockAll();
        } else if (op == QLatin1String("close")) {
            open.erase(p.mid(1).join(QLatin1Char(':')));
        } else if (op == QLatin1String("barrier")) {
            // The process id keeps the names apart when several children meet at one barrier.
            ASSERT_TRUE(FileBarrier(dir, p[1], p[2].toInt()).arriveAndWait(QStringLiteral("child%1").arg(QCoreApplication::applicationPid())));
            childSay(QStringLiteral("passed:") + p[1]);
        } else if (op == QLatin1String("say")) {
            childSay(p.mid(1).join(QLatin1Char(':')));
        } else if (op == QLatin1String("hang")) {
            // The limit lets the child end by itself, with a failure, should the parent never kill
            // it.
            QThread::sleep(120);
            FAIL() << "never killed";
        } else {
            FAIL() << "unknown step " << step.toStdString();
        }
    }
}

// A parameter's text as a test name.
std::string testName(const char* text)
{
    std::string name(text);
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "rec:t:7"
    // becomes "rec_t_7". The cast is needed because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// The folder goes in front because LocksChild.Run takes its first argument as the folder and the
// rest as steps. The child is returned unstarted; the caller starts it.
ChildProcess workstation(const QTemporaryDir& dir, QStringList steps)
{
    steps.prepend(dir.path());
    return ChildProcess(QStringLiteral("LocksChild.Run"), steps);
}

// The number of parties includes this process, so the default of 2 means the parent and one child
// and must match the N in the child's barrier step.
bool meet(const QTemporaryDir& dir, const char* barrier, int parties = 2)
{
    return FileBarrier(dir.path(), QString::fromLatin1(barrier), parties).arriveAndWait(QStringLiteral("parent"));
}

// ---------------------------------------------------------------------------------------

struct ConflictCase {
    const char* held;                                   // the other workstation's lock on t
    std::vector<std::pair<const char*, LockStatus>> tries;   // "rec:N" or "file", and the answer
};

// GoogleTest finds this through the parameter's namespace, so it has to stay beside ConflictCase;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.held; }

class LocksConflict : public ::testing::TestWithParam<ConflictCase> {};

// The holder locks, then meets this process at a barrier; this process tries at once, while
// the holder still holds, and again once the holder has released.
TEST_P(LocksConflict, AcrossProcesses)
{
    const auto& c = GetParam();
    QTemporaryDir dir;
    // Both sides open t shared, so only the record and file locks can conflict. The lock is taken
    // before the "held" barrier, so it is in place once that is passed. The "end" barrier keeps
    // the holder alive through the second round, which shows that the unlock freed the lock and
    // not the end of the process.
    auto holder = workstation(dir, {"open:t:s", QString::fromLatin1(c.held), "barrier:held:2", "barrier:tried:2",
                                    "unlock:t", "say:released", "barrier:end:2"});
    ASSERT_TRUE(holder.start());
    auto t = locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Shared);
    ASSERT_TRUE(t.isOpen()) << locks().lastError().toStdString();
    ASSERT_TRUE(meet(dir, "held")) << holder.output().toStdString();

    const auto attempt = [&](const QString& what) {
        // The number starts after the four characters of "rec:". It is read as 64 bits because one
        // case uses 4000000000, more than a signed 32-bit number holds.
        return what == QLatin1String("file") ? t.tryLockFile() : t.tryLockRecord(what.mid(4).toLongLong());
    };
    for (const auto& [what, expected] : c.tries) {
        EXPECT_EQ(statusWord(attempt(QString::fromLatin1(what))), statusWord(expected)) << c.held << " / " << what;
        // A refusal must also say what was locked: the file for a file attempt, the record for a
        // record attempt.
        if (expected == LockStatus::Busy) {
            EXPECT_EQ(t.lastError(), QString::fromUtf8(QByteArray(what).startsWith("file") ? "目前檔案被鎖定" : "目前記錄被鎖定"));
        }
        // Releases what was just granted, so that the next try meets only the holder's lock.
        t.unlockAll();
    }
    ASSERT_TRUE(meet(dir, "tried"));
    // Passing the barrier only allows the holder to unlock; the line "released", printed after the
    // unlock, shows that it has done so.
    ASSERT_TRUE(holder.waitForLine(QStringLiteral("released")));
    for (const auto& [what, expected] : c.tries) {
        EXPECT_EQ(attempt(QString::fromLatin1(what)), LockStatus::Granted) << "after release: " << what;
        t.unlockAll();
    }
    ASSERT_TRUE(meet(dir, "end"));
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(holder.exitCode(), 0) << holder.output().toStdString();
    // Confirms that the holder really had its lock. Otherwise the tries expected to be granted
    // would prove nothing.
    EXPECT_TRUE(holder.lines().contains(QString::fromLatin1(c.held) + QStringLiteral(":granted")));
}

// A record lock covers exactly one number: with 7 held, 6 and 8 stay free. It still blocks the
// file lock, and the file lock blocks every record tried, even 4000000000. Record 0 is an ordinary
// record, since 1 stays free beside it.
INSTANTIATE_TEST_SUITE_P(Locks, LocksConflict, ::testing::Values(
    ConflictCase{"rec:t:7", {{"rec:7", LockStatus::Busy}, {"rec:8", LockStatus::Granted},
                             {"rec:6", LockStatus::Granted}, {"file", LockStatus::Busy}}},
    ConflictCase{"rec:t:0", {{"rec:0", LockStatus::Busy}, {"rec:1", LockStatus::Granted}, {"file", LockStatus::Busy}}},
    ConflictCase{"file:t", {{"rec:1", LockStatus::Busy}, {"rec:7", LockStatus::Busy},
                            {"rec:4000000000", LockStatus::Busy}, {"file", LockStatus::Busy}}}),
    [](const auto& info) { return testName(info.param.held); });

// A workstation that dies holding locks and opens holds nothing any more.
TEST(Locks, FreedWhenTheHolderIsKilled)
{
    QTemporaryDir dir;
    // The line "held" comes last, so by then every earlier step has been carried out. The refusals
    // below show that those steps were granted.
    auto holder = workstation(dir, {"open:t:x", "rec:t:7", "open:u:s", "file:u", "db:tax:s", "say:held", "hang"});
    ASSERT_TRUE(holder.start());
    ASSERT_TRUE(holder.waitForLine(QStringLiteral("held"))) << holder.output().toStdString();

    EXPECT_FALSE(locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Shared).isOpen());
    // Busy tells a refusal by the other workstation from an open that failed for another reason.
    EXPECT_EQ(locks().lastStatus(), LockStatus::Busy);
    EXPECT_FALSE(locks().useDatabase(dir.path(), QStringLiteral("tax"), LockUse::Exclusive).isOpen());
    // The holder has u open shared, so this open succeeds, and only its file lock stands in the
    // way of record 3.
    auto u = locks().openTable(dir.path(), QStringLiteral("u"), LockUse::Shared);
    ASSERT_TRUE(u.isOpen());
    EXPECT_EQ(u.tryLockRecord(3), LockStatus::Busy);

    holder.kill();
    EXPECT_EQ(holder.exitCode(), -1);

    // No wait comes before this, so the locks must be gone by the time kill() returns. An
    // exclusive open is the strictest test, since even a leftover shared open would refuse it.
    auto t = locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Exclusive);
    ASSERT_TRUE(t.isOpen()) << locks().lastError().toStdString();
    EXPECT_EQ(t.tryLockRecord(7), LockStatus::Granted);
    // The handle opened before the kill can take the lock without being opened again.
    EXPECT_EQ(u.tryLockFile(), LockStatus::Granted);
    EXPECT_TRUE(locks().useDatabase(dir.path(), QStringLiteral("tax"), LockUse::Exclusive).isOpen());
}

struct ExclusiveCase {
    const char* kind;        // "open" (table t) or "db" (database tax)
    const char* childUse;    // the other workstation's use
    LockUse mine;
    const char* busyText;
};

void PrintTo(const ExclusiveCase& c, std::ostream* os) { *os << c.kind << ' ' << c.childUse; }

class LocksExclusive : public ::testing::TestWithParam<ExclusiveCase> {};

// An exclusive open is refused while another workstation has the table (database), and so
// is any open while another workstation has it exclusively; granted once it has closed.
TEST_P(LocksExclusive, RefusedWhileOpenElsewhereGrantedAfterClose)
{
    const auto& c = GetParam();
    const QString kind = QString::fromLatin1(c.kind);
    const QString name = kind == QLatin1String("db") ? QStringLiteral("tax") : QStringLiteral("t");
    // The key has to match the one under which LocksChild.Run keeps its handle, so the close step
    // for the database reads "close:db:tax".
    const QString key = kind == QLatin1String("db") ? QStringLiteral("db:tax") : name;
    QTemporaryDir dir;
    auto other = workstation(dir, {kind + QLatin1Char(':') + name + QLatin1Char(':') + QString::fromLatin1(c.childUse),
                                   "barrier:opened:2", "barrier:close:2", "close:" + key, "say:closed"});
    ASSERT_TRUE(other.start());
    const auto openMine = [&] {
        return kind == QLatin1String("db") ? locks().useDatabase(dir.path(), name, c.mine)
                                           : locks().openTable(dir.path(), name, c.mine);
    };
    ASSERT_TRUE(meet(dir, "opened")) << other.output().toStdString();
    {
        // The failed handle gets its own block, so it is gone before the second attempt.
        auto refused = openMine();
        EXPECT_FALSE(refused.isOpen());
        EXPECT_EQ(locks().lastStatus(), LockStatus::Busy);
        EXPECT_EQ(locks().lastError(), QString::fromUtf8(c.busyText));
    }
    ASSERT_TRUE(meet(dir, "close"));
    // The close prints nothing itself, so the attempt waits for the line that follows it; trying
    // right after the barrier could still find the table open.
    ASSERT_TRUE(other.waitForLine(QStringLiteral("closed")));
    auto granted = openMine();
    EXPECT_TRUE(granted.isOpen()) << locks().lastError().toStdString();
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(other.exitCode(), 0) << other.output().toStdString();
}

// At least one side is exclusive in each case. Two shared uses do not conflict, which the record
// and file lock tests rely on when both processes open t.
INSTANTIATE_TEST_SUITE_P(Locks, LocksExclusive, ::testing::Values(
    ExclusiveCase{"open", "s", LockUse::Exclusive, "檔案使用中(t)"},
    ExclusiveCase{"open", "x", LockUse::Shared, "檔案使用中(t)"},
    ExclusiveCase{"open", "x", LockUse::Exclusive, "檔案使用中(t)"},
    ExclusiveCase{"db", "s", LockUse::Exclusive, "資料庫:tax使用中"},
    ExclusiveCase{"db", "x", LockUse::Shared, "資料庫:tax使用中"}),
    [](const auto& info) {
        // All three parts are needed for a unique name: a child with "open" and "x" appears with
        // both of this process's uses, giving open_x_s and open_x_x.
        return testName(info.param.kind) + "_" + info.param.childUse + (info.param.mine == LockUse::Exclusive ? "_x" : "_s");
    });

// The waiting form asks its callback once after every refused attempt, and stops asking once
// the lock is granted.
TEST(Locks, WaitingAsksOncePerRefusedAttempt)
{
    QTemporaryDir dir;
    // The holder takes the file lock, which refuses both kinds of attempt made below, on the file
    // and on record 5.
    auto holder = workstation(dir, {"open:t:s", "file:t", "barrier:held:2", "barrier:release:2", "unlock:t",
                                    "say:released", "barrier:end:2"});
    ASSERT_TRUE(holder.start());
    auto t = locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Shared);
    ASSERT_TRUE(t.isOpen());
    ASSERT_TRUE(meet(dir, "held"));

    std::vector<int> asked;
    // The callback is given the number of refusals so far, starting at 1, and its answer decides
    // whether to try again. Here it says no at 3, so three attempts are made and the call gives
    // up.
    EXPECT_FALSE(t.lockFile([&](int refused) { asked.push_back(refused); return refused < 3; },
                            std::chrono::milliseconds(1)));
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.lastError(), QStringLiteral("目前檔案被鎖定"));
    EXPECT_FALSE(t.holdsFileLock());

    EXPECT_FALSE(t.lockRecord(5, {})) << "without a callback a refusal is final";

    asked.clear();
    const bool got = t.lockRecord(5, [&](int refused) {
        asked.push_back(refused);
        // Releasing from inside the callback fixes the order without relying on time: attempts 1
        // and 2 are refused, the holder has let go before the callback returns, and attempt 3 is
        // granted. So asked ends as {1, 2}.
        if (refused == 2) {   // the holder lets go before the third attempt
            EXPECT_TRUE(meet(dir, "release"));
            EXPECT_TRUE(holder.waitForLine(QStringLiteral("released")));
        }
        return true;
    }, std::chrono::milliseconds(1));
    EXPECT_TRUE(got);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_TRUE(t.holdsRecordLock(5));

    asked.clear();
    // This process still holds record 5, and its own record lock does not stand in the way of its
    // file lock.
    EXPECT_TRUE(t.lockFile([&](int refused) { asked.push_back(refused); return true; }));
    EXPECT_TRUE(asked.empty()) << "a free lock is granted at once, nothing is asked";
    ASSERT_TRUE(meet(dir, "end"));
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(holder.exitCode(), 0) << holder.output().toStdString();
}

// Two opens of one table in this process (two data sessions) share the process's locks:
// they never conflict with each other, an exclusive open is refused while either is open,
// and releasing releases the locks of that one table only, as another workstation sees.
TEST(Locks, OpensOfOneProcessShareItsLocks)
{
    QTemporaryDir dir;
    auto first = locks().openTable(dir.path(), QStringLiteral("T"), LockUse::Shared);
    auto second = locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Shared);
    ASSERT_TRUE(first.isOpen());
    ASSERT_TRUE(second.isOpen());
    EXPECT_EQ(first.lockFilePath(), second.lockFilePath()) << "table names are matched without regard to case";
    EXPECT_TRUE(first.lockFilePath().endsWith(QLatin1String("/t.lck")));
    // The exclusive open is refused by this process's own shared opens, with the same message as
    // for another workstation.
    EXPECT_FALSE(locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Exclusive).isOpen());
    EXPECT_EQ(locks().lastError(), QStringLiteral("檔案使用中(t)"));

    // The locks belong to the table within the process and not to the handle: both handles may
    // take record 7, a file lock taken through one shows in the other, and unlockAll() through
    // second also drops what first took.
    EXPECT_EQ(first.tryLockRecord(7), LockStatus::Granted);
    EXPECT_EQ(second.tryLockRecord(7), LockStatus::Granted);
    EXPECT_EQ(second.tryLockFile(), LockStatus::Granted);
    EXPECT_TRUE(first.holdsFileLock());
    second.unlockAll();
    EXPECT_FALSE(first.holdsRecordLock(7));
    EXPECT_FALSE(first.holdsFileLock());

    // Locks survive the close of one open while another remains; `u` keeps its own.
    EXPECT_EQ(first.tryLockRecord(9), LockStatus::Granted);
    auto u = locks().openTable(dir.path(), QStringLiteral("u"), LockUse::Shared);
    EXPECT_EQ(u.tryLockFile(), LockStatus::Granted);
    // Record 9 was locked through the handle being closed, and second must still report it as
    // held.
    first.close();
    EXPECT_TRUE(second.holdsRecordLock(9));
    {
        // Only another process can show what is really locked, since opens within this one never
        // refuse each other's records. Record 10 is free because t has only record 9 locked, while
        // any record of u meets its file lock.
        auto observer = workstation(dir, {"open:t:s", "rec:t:9", "rec:t:10", "open:u:s", "file:u", "rec:u:1"});
        ASSERT_TRUE(observer.start());
        ASSERT_TRUE(observer.waitForFinished());
        EXPECT_EQ(observer.exitCode(), 0) << observer.output().toStdString();
        const auto seen = observer.lines();
        EXPECT_TRUE(seen.contains(QStringLiteral("rec:t:9:busy")));
        EXPECT_TRUE(seen.contains(QStringLiteral("rec:t:10:granted")));
        EXPECT_TRUE(seen.contains(QStringLiteral("file:u:busy")));
        EXPECT_TRUE(seen.contains(QStringLiteral("rec:u:1:busy")));
    }
    second.unlockAll();
    {
        // The same questions after the release: record 9 of t is now free, but u must still answer
        // busy.
        auto observer = workstation(dir, {"open:t:s", "rec:t:9", "open:u:s", "rec:u:1"});
        ASSERT_TRUE(observer.start());
        ASSERT_TRUE(observer.waitForFinished());
        const auto seen = observer.lines();
        EXPECT_TRUE(seen.contains(QStringLiteral("rec:t:9:granted"))) << observer.output().toStdString();
        EXPECT_TRUE(seen.contains(QStringLiteral("rec:u:1:busy"))) << "the release of t leaves u's file lock";
    }

    second.close();
    // Table u is still open here, which does not matter: an exclusive open looks only at the opens
    // of its own table.
    auto only = locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Exclusive);
    ASSERT_TRUE(only.isOpen()) << "the last close lets an exclusive open in";
    // An exclusive open keeps out further opens in the same process too, even shared ones.
    EXPECT_FALSE(locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Shared).isOpen());
    EXPECT_EQ(locks().lastStatus(), LockStatus::Busy);
}

// The database's lock file is apart from that of its table of the same name (`tax`).
TEST(Locks, DatabaseAndTableOfOneNameDoNotMeet)
{
    QTemporaryDir dir;
    auto database = locks().useDatabase(dir.path(), QStringLiteral("tax"), LockUse::Shared);
    ASSERT_TRUE(database.isOpen());
    // An exclusive table open is the strictest check: with one common lock file, the database's
    // shared use would refuse it.
    auto table = locks().openTable(dir.path(), QStringLiteral("tax"), LockUse::Exclusive);
    EXPECT_TRUE(table.isOpen()) << locks().lastError().toStdString();
    EXPECT_NE(database.lockFilePath(), table.lockFilePath());
    EXPECT_TRUE(database.lockFilePath().endsWith(QLatin1String("/tax.db.lck")));
}

TEST(Locks, BadRequestsFailWithAMessage)
{
    QTemporaryDir dir;
    // The folder is not created on demand. The answer is Failed and not Busy, so a caller can tell
    // that waiting will not help.
    EXPECT_FALSE(locks().openTable(dir.path() + QStringLiteral("/missing"), QStringLiteral("t"), LockUse::Shared).isOpen());
    EXPECT_EQ(locks().lastStatus(), LockStatus::Failed);
    EXPECT_TRUE(locks().lastError().startsWith(QStringLiteral("無法開啟鎖定檔"))) << locks().lastError().toStdString();

    auto t = locks().openTable(dir.path(), QStringLiteral("t"), LockUse::Shared);
    ASSERT_TRUE(t.isOpen());
    // Negative numbers and the largest 64-bit number lie outside the lockable range, and the
    // message repeats the rejected number.
    EXPECT_EQ(t.tryLockRecord(-1), LockStatus::Failed);
    EXPECT_EQ(t.tryLockRecord(std::numeric_limits<qint64>::max()), LockStatus::Failed);
    EXPECT_EQ(t.lastError(), QStringLiteral("記錄號碼無效:%1").arg(std::numeric_limits<qint64>::max()));
    // Only a busy lock is worth another try. This callback always agrees to go on, so asking it
    // after a permanent failure would never end.
    EXPECT_FALSE(t.lockRecord(-1, [](int) { ADD_FAILURE() << "a failure is not retried"; return true; }));

    // A handle that was never opened answers with a status and a message of its own.
    LockHandle closed;
    EXPECT_EQ(closed.tryLockFile(), LockStatus::Failed);
    EXPECT_EQ(closed.lastError(), QStringLiteral("資料表未開啟"));
}

}  // namespace
}  // namespace tav::test
