/*
 * Grants lock bytes in .lck files and remembers them in one LockFile per path, kept in a
 * process-wide registry. Locks::open() finds or creates that entry; its handles then send record
 * and file requests through tryLock(), which wait() repeats with a ticket from the turn file.
 * LockFile mirrors what the descriptor holds, so a repeated request is answered from memory. One
 * mutex guards the registry and these fields; it is not recursive, so code holding it must not
 * call a method here that locks it again.
 */
#include "platform/store/locks.h"

#include "platform/store/locks_turns.h"
#include "platform/store/ofd_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tav::store {

// The process's one description of a lock file and what it holds.
struct LockFile {
    QString path;
    int fd = -1;
    // Handles sharing this description; at 0 close() shuts the descriptors and drops the registry
    // entry.
    int opens = 0;
    bool exclusive = false;
    bool fileLocked = false;
    // Row ids locked one by one. A record asked for while fileLocked is set is granted without
    // being added here.
    QSet<qint64> records;
    int turnFd = -1;          // the turn file, opened at the first lock request
    bool turnOpened = false;

    // Call with the registry mutex held. A failed open is remembered as -1 and not tried again;
    // waiterAhead() and Turn::take() then answer false, so requests go on without turns.
    int turns()
    {
        if (!turnOpened) {
            turnFd = turns::openTurnFile(path);   // without it the lock bytes still exclude
            turnOpened = true;
        }
        return turnFd;
    }
};

namespace {

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

// Keyed by the result of lockPath(). An entry lives only while its open count is above 0, so
// finding one means that byte 0 is already locked by this process.
QHash<QString, std::shared_ptr<LockFile>>& registry()
{
    static QHash<QString, std::shared_ptr<LockFile>> files;
    return files;
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// One open-file-description lock request; never waits. `length` 0 reaches the end.
LockStatus request(int fd, short type, off_t start, off_t length, int* error)
{
    *error = ofdLock(fd, type, start, length);
    if (*error == 0)
        return LockStatus::Granted;
    return (*error == EAGAIN || *error == EACCES) ? LockStatus::Busy : LockStatus::Failed;
}

QString lockPath(const QString& folder, const QString& stem)
{
    const QFileInfo dir(folder);
    // The canonical path gives two spellings of a folder, such as one through a symbolic link, the
    // same registry key. A folder that does not exist has no canonical path, so its absolute path
    // is cleaned instead.
    const QString base = dir.exists() ? dir.canonicalFilePath() : QDir::cleanPath(dir.absoluteFilePath());
    return base + QLatin1Char('/') + stem.toLower() + QStringLiteral(".lck");
}

}  // namespace

Locks& locks()
{
    static Locks instance;
    return instance;
}

LockHandle Locks::openTable(const QString& folder, const QString& table, LockUse use)
{
    return open(lockPath(folder, table), QStringLiteral("檔案使用中(%1)").arg(table.trimmed()), use);
}

LockHandle Locks::useDatabase(const QString& folder, const QString& database, LockUse use)
{
    return open(lockPath(folder, database + QStringLiteral(".db")),
                QStringLiteral("資料庫:%1使用中").arg(database.trimmed()), use);
}

LockHandle Locks::open(const QString& path, const QString& busyMessage, LockUse use)
{
    std::lock_guard guard(registryMutex());
    m_status = LockStatus::Granted;
    m_error.clear();
    auto& files = registry();
    if (const auto found = files.constFind(path); found != files.constEnd()) {
        const auto& file = found.value();
        // Opens within the process share one description, whose own locks never conflict, so the
        // kernel cannot refuse this case; it is decided here from the flag and the existing entry.
        if (use == LockUse::Exclusive || file->exclusive) {
            m_status = LockStatus::Busy;
            m_error = busyMessage;
            return {};
        }
        ++file->opens;
        return LockHandle(file, use);
    }

    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_status = LockStatus::Failed;
        m_error = QStringLiteral("無法開啟鎖定檔 %1:%2").arg(QDir::toNativeSeparators(path), systemError(errno));
        return {};
    }
    int error = 0;
    // Only byte 0 is asked for. A read lock lets other workstations open the table shared; a write
    // lock meets each of theirs. Record and file locks start at byte 1 and never touch it.
    const auto status = request(fd, use == LockUse::Exclusive ? F_WRLCK : F_RDLCK, 0, 1, &error);
    if (status != LockStatus::Granted) {
        ::close(fd);
        m_status = status;
        m_error = status == LockStatus::Busy
                      ? busyMessage
                      : QStringLiteral("無法鎖定 %1:%2").arg(QDir::toNativeSeparators(path), systemError(error));
        return {};
    }
    auto file = std::make_shared<LockFile>();
    file->path = path;
    file->fd = fd;
    file->opens = 1;
    file->exclusive = use == LockUse::Exclusive;
    files.insert(path, file);
    return LockHandle(file, use);
}

LockHandle::~LockHandle() { close(); }

// Moving the pointer leaves the source without a file, so its destructor closes nothing and the
// open count stays right.
LockHandle::LockHandle(LockHandle&& other) noexcept
    : m_file(std::move(other.m_file)), m_use(other.m_use), m_error(std::move(other.m_error))
{
}

LockHandle& LockHandle::operator=(LockHandle&& other) noexcept
{
    if (this != &other) {
        // The table held so far is closed first; without this its open would stay counted and its
        // locks would outlast the handle.
        close();
        m_file = std::move(other.m_file);
        m_use = other.m_use;
        m_error = std::move(other.m_error);
    }
    return *this;
}

QString LockHandle::lockFilePath() const { return m_file ? m_file->path : QString(); }

void LockHandle::close()
{
    if (!m_file)
        return;
    std::lock_guard guard(registryMutex());
    // Locks taken through this handle stay held while another handle has the table open, since
    // they belong to the shared description.
    if (--m_file->opens == 0) {
        ::close(m_file->fd);   // drops every lock of the description
        m_file->fd = -1;
        if (m_file->turnFd >= 0)
            ::close(m_file->turnFd);
        m_file->turnFd = -1;
        // The path is read from the LockFile itself, so m_file must be reset only after this.
        registry().remove(m_file->path);
    }
    m_file.reset();
}

LockStatus LockHandle::tryLockRecord(qint64 rid) { return tryLock(rid, false); }

LockStatus LockHandle::tryLockFile() { return tryLock(std::nullopt, false); }

LockStatus LockHandle::tryLock(std::optional<qint64> rid, bool inTurn)
{
    m_error.clear();
    if (!m_file) {
        m_error = QStringLiteral("資料表未開啟");
        return LockStatus::Failed;
    }
    const bool whole = !rid;
    // The row's byte is rid + 1, so the largest 64-bit number would overflow, and a negative id
    // could land on byte 0 or before it.
    if (rid && (*rid < 0 || *rid == std::numeric_limits<qint64>::max())) {
        m_error = QStringLiteral("記錄號碼無效:%1").arg(*rid);
        return LockStatus::Failed;
    }
    std::lock_guard guard(registryMutex());
    // Checked before the turns, so a lock already held is confirmed even while others wait for it.
    if (m_file->fileLocked || (rid && m_file->records.contains(*rid)))
        return LockStatus::Granted;
    int error = 0;
    // A waiter ahead keeps its turn: the request is refused as if the lock were held.
    const auto status = !inTurn && turns::waiterAhead(m_file->turns(), rid.value_or(turns::kWholeFile))
                            ? LockStatus::Busy
                            : request(m_file->fd, F_WRLCK, whole ? 1 : off_t(*rid) + 1, whole ? 0 : 1, &error);
    if (status == LockStatus::Granted) {
        if (whole)
            m_file->fileLocked = true;
        else
            m_file->records.insert(*rid);
    } else if (status == LockStatus::Busy) {
        m_error = whole ? QStringLiteral("目前檔案被鎖定") : QStringLiteral("目前記錄被鎖定");
    } else {
        m_error = (whole ? QStringLiteral("無法鎖定檔案:%1") : QStringLiteral("無法鎖定記錄:%1")).arg(systemError(error));
    }
    return status;
}

bool LockHandle::wait(std::optional<qint64> rid, const KeepTrying& keepTrying, std::chrono::milliseconds pause)
{
    // The first refusal takes a turn. The waiter first in turn polls often for a while, so
    // that a lock held for a moment (a document number) passes on as soon as it is let go;
    // a lock held longer is polled at `pause`.
    constexpr auto kFirstInTurnPoll = std::chrono::microseconds(50);
    constexpr auto kFirstInTurnQuick = std::chrono::milliseconds(50);
    turns::Turn turn;
    // Once first, first until granted: a ticket taken later is larger.
    std::optional<std::chrono::steady_clock::time_point> firstSince;
    for (int refused = 1;; ++refused) {
        // Without a ticket first() is false, so the opening attempt yields to waiters like a plain
        // try. The ticket is held until this function returns, when the destructor of `turn` frees
        // the slot.
        const bool first = firstSince || turn.first();
        const auto status = tryLock(rid, first);
        if (status != LockStatus::Busy)
            return status == LockStatus::Granted;
        // Tried again after each refusal while no slot was to be had. The mutex is released before
        // keepTrying runs, so the callback may use locks itself.
        if (!turn.held() && m_file) {
            std::lock_guard guard(registryMutex());
            turn.take(m_file->turns(), rid.value_or(turns::kWholeFile));
        }
        if (!keepTrying || !keepTrying(refused))
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (first && !firstSince)
            firstSince = now;
        // With a pause of 50 ms, the first in turn sleeps 50 µs between attempts for its first 50
        // ms, then 50 ms like the rest. A pause shorter than 50 µs is kept.
        if (first && now - *firstSince < kFirstInTurnQuick)
            std::this_thread::sleep_for(std::min<std::chrono::microseconds>(pause, kFirstInTurnPoll));
        else
            std::this_thread::sleep_for(pause);
    }
}

bool LockHandle::lockRecord(qint64 rid, const KeepTrying& keepTrying, std::chrono::milliseconds pause)
{
    return wait(rid, keepTrying, pause);
}

bool LockHandle::lockFile(const KeepTrying& keepTrying, std::chrono::milliseconds pause)
{
    return wait(std::nullopt, keepTrying, pause);
}

void LockHandle::unlockAll()
{
    if (!m_file)
        return;
    std::lock_guard guard(registryMutex());
    if (!m_file->fileLocked && m_file->records.isEmpty())
        return;
    int error = 0;
    // Starts at byte 1, so the lock on byte 0 stays and the table remains open.
    request(m_file->fd, F_UNLCK, 1, 0, &error);
    m_file->fileLocked = false;
    m_file->records.clear();
}

bool LockHandle::holdsFileLock() const
{
    if (!m_file)
        return false;
    std::lock_guard guard(registryMutex());
    return m_file->fileLocked;
}

bool LockHandle::holdsRecordLock(qint64 rid) const
{
    if (!m_file)
        return false;
    std::lock_guard guard(registryMutex());
    // The file lock covers every record byte, so it counts as holding the record too.
    return m_file->fileLocked || m_file->records.contains(rid);
}

}  // namespace tav::store
