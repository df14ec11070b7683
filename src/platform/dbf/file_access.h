#pragma once
// A table file read and written at offsets through one descriptor of the platform's calls.

#include <QByteArray>
#include <QString>

namespace tav::dbf {

// Opens `path` for reading and writing, closed on exec: the descriptor, or the negative error
// number.
int openReadWrite(const QString& path);

// Owns a descriptor (a negative one is none) and closes it when it goes. Closing any
// descriptor of a file drops every POSIX record lock that the process holds on that file: who
// locks keeps this one descriptor open as long as the locks must hold, and opens the file no
// other way meanwhile.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Up to `length` bytes from `offset` (fewer where the file ends); false when the read fails.
bool readAt(int fd, qint64 offset, QByteArray& out, qint64 length);

// Writes all of `bytes` at `offset` and flushes the file to the disk.
bool writeAt(int fd, qint64 offset, const QByteArray& bytes);

// The file's size, -1 when it cannot be told.
qint64 fileSize(int fd);

}  // namespace tav::dbf
