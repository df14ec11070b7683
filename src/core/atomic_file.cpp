/*
 * Replaces a file's content by writing a sibling file, flushing it and renaming it over the
 * target. writeFileAtomically() runs the steps in that order, and each helper removes its own
 * temporary file when it fails. A caller thus has to clean up just the other temporary file.
 */
#include "core/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tav::core {

namespace {

std::function<void()> g_beforeRename;

bool writeAndSync(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    qsizetype done = 0;
    // write() may take fewer bytes than asked: if 4096 of 10000 go out, the next call starts at
    // offset 4096 with 5904 left. Empty input skips the loop and leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            ::unlink(native.constData());
            return false;
        }
        done += n;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on incomplete content.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(native.constData());
    }
    return synced;
}

// The new name is stored in the folder, so the folder needs its own flush. Failure is not
// reported, as the rename has already happened.
void syncFolder(const QString& file)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(file).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    ::unlink(QFile::encodeName(from).constData());
    return false;
}

}  // namespace

void setBeforeRenameHook(std::function<void()> hook) { g_beforeRename = std::move(hook); }

bool writeFileAtomically(const QString& path, const QByteArray& bytes, bool keepBackup, QString* error)
{
    const QString temp = path + QStringLiteral(".new");
    if (!writeAndSync(temp, bytes, error))
        return false;
    if (keepBackup && QFileInfo::exists(path)) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly)) {
            if (error)
                *error = old.errorString();
            ::unlink(QFile::encodeName(temp).constData());
            return false;
        }
        const QByteArray previous = old.readAll();
        const QString bakTemp = path + QStringLiteral(".bak.new");
        // Both helpers delete `bakTemp` on failure, so `temp` is what remains to remove; `path` is
        // still untouched.
        if (!writeAndSync(bakTemp, previous, error) || !renameOver(bakTemp, path + QStringLiteral(".bak"), error)) {
            ::unlink(QFile::encodeName(temp).constData());
            return false;
        }
    }
    if (g_beforeRename)
        g_beforeRename();
    if (!renameOver(temp, path, error))
        return false;
    syncFolder(path);
    return true;
}

}  // namespace tav::core
