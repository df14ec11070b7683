/*
 * Wraps the POSIX calls on a table file; reads and writes name their offset, so they neither use
 * nor move the descriptor's file position.
 */
#include "platform/dbf/file_access.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::dbf {

int openReadWrite(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
}

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool readAt(int fd, qint64 offset, QByteArray& out, qint64 length)
{
    out.resize(length);
    const ssize_t n = ::pread(fd, out.data(), size_t(length), offset);
    if (n < 0)
        return false;
    out.resize(n);
    return true;
}

bool writeAt(int fd, qint64 offset, const QByteArray& bytes)
{
    // A short write counts as a failure, and true also requires that the flush succeeded.
    return ::pwrite(fd, bytes.constData(), size_t(bytes.size()), offset) == bytes.size() && ::fsync(fd) == 0;
}

qint64 fileSize(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

}  // namespace tav::dbf
