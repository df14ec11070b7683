#pragma once
// Record and file locks, shared and exclusive opens, between workstations.
//
// Each table has a lock file `<table>.lck` in its database's folder (a whole database:
// `<db>.db.lck`, beside `<db>.db`, so that it never meets the lock file of a table of the
// same name). The locks are open-file-description locks, which the operating system drops
// when the process ends, however it ends:
//   byte 0          shared by every open of the table, exclusive by an exclusive open;
//   byte 1 + _rid   a record lock;
//   bytes 1 to end  a file lock (it meets every record lock).
// Requests never block: a try answers at once, a wait polls.
//
// Waiters take turns (see locks_turns.h): a request that meets a lock held elsewhere takes
// a ticket and is granted only when no waiter that came before wants a lock that meets it;
// a request, waiting or not, is refused while such a waiter exists, so a process that lets
// go and asks again at once queues behind those already waiting.
//
// Locks belong to the workstation, that is the process. A process has one description of
// each lock file, shared by all its opens of that table (its data sessions, its windows):
// their record and file locks never conflict with one another, and releasing releases every
// lock that the process holds on the table. Opens are counted: an exclusive open is refused
// while any other open of the table exists, in this process or in another, and while it
// lasts every other open is refused. The description is closed, which drops every lock of
// the table, when the last open of the table in the process closes.

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tav::store {

enum class LockUse { Shared, Exclusive };

enum class LockStatus {
    Granted,
    Busy,     // another workstation (or, for opens, another open of this process) holds it
    Failed,   // the lock file could not be used; see lastError()
};

// Called after each refused attempt of a waiting request with the number of refused
// attempts so far (1 after the first); true tries again, false gives the request up. It is
// the place to show the lock message, a wait window or to let the user break off.
using KeepTrying = std::function<bool(int refusedAttempts)>;

struct LockFile;

// One open of a table, or one use of a database, by this process. Closed on destruction.
class LockHandle {
public:
    LockHandle() = default;
    ~LockHandle();
    LockHandle(LockHandle&& other) noexcept;
    LockHandle& operator=(LockHandle&& other) noexcept;
    LockHandle(const LockHandle&) = delete;
    LockHandle& operator=(const LockHandle&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    LockUse use() const { return m_use; }
    QString lockFilePath() const;

    // Requests without waiting. A record lock needs 0 <= rid < the largest 64-bit number.
    LockStatus tryLockRecord(qint64 rid);
    LockStatus tryLockFile();

    // Waiting requests: try, and after each refusal ask `keepTrying`; between attempts the
    // thread pauses `pause` (a waiter first in turn pauses less). True once the lock is held; false when `keepTrying` gave up
    // (or is empty) or the lock file failed.
    bool lockRecord(qint64 rid, const KeepTrying& keepTrying,
                    std::chrono::milliseconds pause = std::chrono::milliseconds(50));
    bool lockFile(const KeepTrying& keepTrying,
                  std::chrono::milliseconds pause = std::chrono::milliseconds(50));

    // Releases every record and file lock that this process holds on the table.
    void unlockAll();

    bool holdsFileLock() const;
    bool holdsRecordLock(qint64 rid) const;

    void close();
    QString lastError() const { return m_error; }

private:
    friend class Locks;
    LockHandle(std::shared_ptr<LockFile> file, LockUse use) : m_file(std::move(file)), m_use(use) {}
    // A record lock by row id, or (nullopt) the file lock. `inTurn`: the caller is first in
    // turn, so waiters are not asked.
    LockStatus tryLock(std::optional<qint64> rid, bool inTurn);
    bool wait(std::optional<qint64> rid, const KeepTrying& keepTrying, std::chrono::milliseconds pause);

    std::shared_ptr<LockFile> m_file;
    LockUse m_use = LockUse::Shared;
    QString m_error;
};

// The lock files of this process.
class Locks {
public:
    // Opens table `table` of the database in `folder`. On refusal the handle is not open and
    // lastStatus()/lastError() say why; an open is never waited for.
    LockHandle openTable(const QString& folder, const QString& table, LockUse use);
    // Uses database `database` ("tax", "st", "ga") whose file lies in `folder`: every
    // connection holds it shared, maintenance holds it exclusively.
    LockHandle useDatabase(const QString& folder, const QString& database, LockUse use);

    LockStatus lastStatus() const { return m_status; }
    QString lastError() const { return m_error; }

private:
    LockHandle open(const QString& path, const QString& busyMessage, LockUse use);
    LockStatus m_status = LockStatus::Granted;
    QString m_error;
};

// The locks of this process.
Locks& locks();

}  // namespace tav::store
