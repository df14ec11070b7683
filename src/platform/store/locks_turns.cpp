#include "platform/store/locks_turns.h"

#include "platform/store/ofd_lock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tav::store::turns {

namespace {

constexpr off_t kGuard = 0;          // byte locked while a ticket is taken or the slots read
constexpr off_t kFirstSlot = 1;      // byte 1 + slot: held by the slot's waiter
constexpr int kSlots = 64;           // waiters at once; more wait without a turn
constexpr off_t kRecords = 64;       // offset of slot 0's record
constexpr off_t kRecordSize = 16;    // ticket, then the wanted row id (kWholeFile: the file)
constexpr auto kGuardPoll = std::chrono::microseconds(20);
constexpr int kGuardTries = 50000;   // about a second: the guard is held for microseconds

struct Record {
    quint64 ticket = 0;
    qint64 want = kWholeFile;
};

bool setLock(int fd, short type, off_t start, off_t length) { return ofdLock(fd, type, start, length) == 0; }

// The guard, polled: its holders keep it for a few system calls only.
bool lockGuard(int fd, short type)
{
    for (int i = 0; i < kGuardTries; ++i) {
        if (setLock(fd, type, kGuard, 1))
            return true;
        if (errno != EAGAIN && errno != EACCES)
            return false;
        std::this_thread::sleep_for(kGuardPoll);
    }
    return false;
}

void unlockGuard(int fd) { setLock(fd, F_UNLCK, kGuard, 1); }

// The slots held by other processes' descriptions. A lock query answers one conflicting
// lock, in no set order, so the range is split around each answer until none is left.
std::vector<int> liveSlots(int fd)
{
    std::vector<int> slots;
    std::vector<std::pair<off_t, off_t>> ranges{{kFirstSlot, kFirstSlot + kSlots}};
    while (!ranges.empty()) {
        const auto [from, to] = ranges.back();
        ranges.pop_back();
        if (from >= to)
            continue;
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = from;
        fl.l_len = to - from;
        if (::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK)
            continue;
        const off_t start = std::max<off_t>(fl.l_start, from);
        const off_t end = fl.l_len == 0 ? to : std::min<off_t>(fl.l_start + fl.l_len, to);
        for (off_t b = start; b < end; ++b)
            slots.push_back(static_cast<int>(b - kFirstSlot));
        ranges.emplace_back(from, start);
        ranges.emplace_back(end, to);
    }
    return slots;
}

// A record not yet written reads as ticket 0 for the whole file: ahead of everyone, for the
// moment until its waiter writes it.
Record readRecord(int fd, int slot)
{
    unsigned char bytes[kRecordSize] = {};
    Record r;
    if (::pread(fd, bytes, sizeof bytes, kRecords + slot * kRecordSize) == kRecordSize) {
        std::memcpy(&r.ticket, bytes, sizeof r.ticket);
        std::memcpy(&r.want, bytes + sizeof r.ticket, sizeof r.want);
    }
    return r;
}

bool meets(qint64 a, qint64 b) { return a == kWholeFile || b == kWholeFile || a == b; }

}  // namespace

int openTurnFile(const QString& lockPath)
{
    // Ends in ".lck" as well: copies and backups pass over lock files.
    QString path = lockPath;
    if (path.endsWith(QLatin1String(".lck")))
        path.chop(4);
    path += QStringLiteral(".turn.lck");
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

bool waiterAhead(int turnFd, qint64 want, quint64 ticket)
{
    if (turnFd < 0)
        return false;
    const std::vector<int> slots = liveSlots(turnFd);
    if (slots.empty())
        return false;
    // Read under the guard, shared, so that a network file system hands back what the
    // waiters wrote.
    if (!lockGuard(turnFd, F_RDLCK))
        return false;
    bool ahead = false;
    for (int slot : slots) {
        const Record r = readRecord(turnFd, slot);
        if (r.ticket < ticket && meets(r.want, want)) {
            ahead = true;
            break;
        }
    }
    unlockGuard(turnFd);
    return ahead;
}

bool Turn::take(int turnFd, qint64 want)
{
    release();
    if (turnFd < 0)
        return false;
    int slot = -1;
    for (int s = 0; s < kSlots && slot < 0; ++s)
        if (setLock(turnFd, F_WRLCK, kFirstSlot + s, 1))
            slot = s;
    if (slot < 0)
        return false;
    if (!lockGuard(turnFd, F_WRLCK)) {
        setLock(turnFd, F_UNLCK, kFirstSlot + slot, 1);
        return false;
    }
    quint64 next = 0;
    if (::pread(turnFd, &next, sizeof next, 0) != sizeof next)
        next = 0;
    const quint64 following = next + 1;
    unsigned char bytes[kRecordSize];
    std::memcpy(bytes, &next, sizeof next);
    std::memcpy(bytes + sizeof next, &want, sizeof want);
    const bool written = ::pwrite(turnFd, &following, sizeof following, 0) == sizeof following
                      && ::pwrite(turnFd, bytes, sizeof bytes, kRecords + slot * kRecordSize) == kRecordSize;
    unlockGuard(turnFd);
    if (!written) {
        setLock(turnFd, F_UNLCK, kFirstSlot + slot, 1);
        return false;
    }
    m_fd = turnFd;
    m_slot = slot;
    m_want = want;
    m_ticket = next;
    return true;
}

void Turn::release()
{
    if (m_slot >= 0)
        setLock(m_fd, F_UNLCK, kFirstSlot + m_slot, 1);
    m_slot = -1;
    m_fd = -1;
}

}  // namespace tav::store::turns
