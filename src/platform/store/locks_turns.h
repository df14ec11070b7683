#pragma once
// Turns for waiters on a lock file, so that a workstation that lets go of a lock and asks
// again at once cannot take it before those already waiting.
//
// Beside each lock file lies its turn file (`<table>.turn.lck`, `<db>.db.turn.lck`). A waiter holds
// one of its slots: byte 1 + slot locked exclusively (open-file-description locks, so the
// slot is free again however the process ends) and, at 64 + 16 * slot, the waiter's ticket
// and what it waits for. Tickets are numbered from the counter at offset 0, taken under an
// exclusive lock of byte 0. A request waits its turn while a live waiter with a smaller
// ticket wants a lock that meets its own. The lock bytes themselves exclude as before, so a
// workstation that knows nothing of turns still excludes and is still excluded.

#include <QString>
#include <QtGlobal>

namespace tav::store::turns {

// What a request wants: the file lock, or a record lock by row id.
inline constexpr qint64 kWholeFile = -1;

// Opens the turn file of the lock file `lockPath`; -1 (with errno set) when it cannot be.
int openTurnFile(const QString& lockPath);

// Whether a live waiter of another process, with a ticket below `ticket`, wants a lock that
// meets `want`. Pass the largest ticket to ask whether any such waiter exists.
bool waiterAhead(int turnFd, qint64 want, quint64 ticket = ~quint64(0));

// One waiter's place: held from take() until release() or destruction.
class Turn {
public:
    Turn() = default;
    ~Turn() { release(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    // Takes a free slot and the next ticket; false (the request waits without a turn) when
    // every slot is held or the turn file fails.
    bool take(int turnFd, qint64 want);
    bool held() const { return m_slot >= 0; }
    // No live waiter ahead of this one wants a lock that meets its own.
    bool first() const { return held() && !waiterAhead(m_fd, m_want, m_ticket); }
    void release();

private:
    int m_fd = -1;
    int m_slot = -1;
    qint64 m_want = kWholeFile;
    quint64 m_ticket = 0;
};

}  // namespace tav::store::turns
