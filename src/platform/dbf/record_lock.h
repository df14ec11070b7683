#pragma once
// Byte-range locks on a table file that another product keeps: classic POSIX record locks
// (fcntl write locks), which that product's locks on the file and on its records meet. They
// belong to the process, and the operating system drops them when the process ends or closes
// any descriptor of the file (see file_access.h). A request never blocks: a wait polls.

#include <QString>
#include <functional>

namespace tav::dbf {

// Called after each refused attempt with the number of refusals so far: true tries again
// after a short pause, false gives up. An empty one gives up at the first refusal.
using KeepTrying = std::function<bool(int refusedAttempts)>;

// Locks `length` bytes from `start` of the file of `fd` for writing. False with the reason
// when they are not held: "目前檔案被鎖定" while another process holds a lock that meets them.
bool lockBytes(int fd, qint64 start, qint64 length, const KeepTrying& keepTrying, QString* error);

}  // namespace tav::dbf
