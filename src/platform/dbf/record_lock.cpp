/*
 * Takes a write lock on a byte range by asking fcntl without blocking and asking again every 2 ms
 * while the caller's callback agrees. Errors other than a refusal end the wait at once.
 */
#include "platform/dbf/record_lock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <thread>

namespace tav::dbf {

namespace {

// Between two attempts of a wait: a lock held for one append is let go within moments.
constexpr auto kPoll = std::chrono::milliseconds(2);

}  // namespace

bool lockBytes(int fd, qint64 start, qint64 length, const KeepTrying& keepTrying, QString* error)
{
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(start);
    range.l_len = off_t(length);
    for (int refused = 1;; ++refused) {
        if (::fcntl(fd, F_SETLK, &range) == 0)
            return true;
        const int cause = errno;
        // POSIX lets a system report a conflicting lock as EAGAIN or EACCES, so both count as a
        // refusal worth another attempt.
        if (cause != EAGAIN && cause != EACCES) {
            if (error)
                *error = QStringLiteral("無法鎖定檔案:%1").arg(QString::fromLocal8Bit(std::strerror(cause)));
            return false;
        }
        if (!keepTrying || !keepTrying(refused)) {
            if (error)
                *error = QStringLiteral("目前檔案被鎖定");
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

}  // namespace tav::dbf
