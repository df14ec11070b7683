#pragma once
// One open-file-description lock request on bytes `start` to `start + length` of `fd`
// (`length` 0 reaches the end of the file); it never waits. 0 when granted, else errno
// (EAGAIN or EACCES: another holds a lock that meets it).

#include <sys/types.h>

namespace tav::store {

int ofdLock(int fd, short type, off_t start, off_t length);

}  // namespace tav::store
