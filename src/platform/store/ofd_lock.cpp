/*
 * Sends one fcntl request on an open file description and hands back errno as its result.
 */
#include "platform/store/ofd_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace tav::store {

int ofdLock(int fd, short type, off_t start, off_t length)
{
    struct flock fl;
    // Open-file-description commands need l_pid to be 0.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

}  // namespace tav::store
