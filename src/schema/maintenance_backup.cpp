/*
 * Guards and copies the data folder ahead of maintenance. Exclusive locks are taken database by
 * database and given back together when one is refused, while the process's own connection is
 * closed and later reopened with its saved options. Both backups run copyDataFolder into a staging
 * folder and reach their final names by rename, so a copy that fails half-way leaves the earlier
 * backup as it was. Failures come back as false, with the cause in the optional error text.
 */
#include "schema/maintenance_backup.h"

#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "schema/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::schema {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

bool isDatabaseFile(const QString& name) { return name.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive); }

// A rollback journal belongs to the one file it lies beside; next to a copy, SQLite could play it
// back into contents it does not fit.
bool isLeftOut(const QString& name)
{
    return name.endsWith(QStringLiteral(".lck"), Qt::CaseInsensitive)
           || name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive);
}

// Lists plain files only, hidden ones included. Subfolders never appear, which keeps the dated
// backups and the staging folder out of both the copying and the erasing below.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// A new folder (its parents made as needed); a refusal says the system's cause.
bool makeFolder(const QString& dir, QString* error)
{
    // The last folder is made by mkdir itself, because errno then holds the cause for the message.
    // A folder that already exists is accepted, but a plain file of that name is not.
    if (QDir().mkpath(QFileInfo(dir).absolutePath())
        && (::mkdir(QFile::encodeName(dir).constData(), 0777) == 0 || (errno == EEXIST && QFileInfo(dir).isDir())))
        return true;
    return fail(error, QStringLiteral("無法建立目錄 %1(%2)").arg(QDir::toNativeSeparators(dir), store::systemCause(errno)));
}

}  // namespace

ConnectionPause::ConnectionPause()
{
    store::Connection& c = store::connection();
    m_wasOpen = c.isOpen();
    if (m_wasOpen) {
        m_options = c.options();
        c.close();
    }
}

ConnectionPause::~ConnectionPause()
{
    // A destructor has no result to return, so a failed reopening is told to the user in a box.
    // After keepClosed() the flag is false and nothing is reopened.
    if (m_wasOpen && !store::connection().open(m_options))
        ui::msgbox(store::withCause(QStringLiteral("W資料庫無法開啟"), store::connection().lastError()));
}

bool ExclusiveUse::take(const QString& dataDir, const std::vector<const MaintenanceDatabase*>& databases,
                        QString* busy, QString* error)
{
    // Locks of an earlier call go first, so m_held holds either the full set of this call or
    // nothing.
    release();
    for (const MaintenanceDatabase* d : databases) {
        store::LockHandle h = store::locks().useDatabase(dataDir, d->database, store::LockUse::Exclusive);
        if (!h.isOpen()) {
            // Only a lock held elsewhere fills `busy`; other refusals leave it as it was.
            // settleRebuildAtStart relies on this to tell a database in use from a real error.
            const bool inUse = store::locks().lastStatus() == store::LockStatus::Busy;
            if (inUse && busy)
                *busy = d->name;
            if (error)
                *error = store::locks().lastError();
            release();
            return false;
        }
        m_held.push_back(std::move(h));
    }
    return true;
}

bool copyPlainFile(const QString& from, const QString& to, QString* error)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    // O_EXCL refuses a target that already exists instead of overwriting it. When the source
    // cannot be opened this open is skipped, so errno still tells the source's cause.
    const int out = in < 0 ? -1 : ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int refused = in < 0 || out < 0 ? errno : 0;
    char block[1 << 16];
    while (!refused) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n <= 0) {
            refused = n < 0 ? errno : 0;
            break;
        }
        // write may take less than it was given: of a block of 65536 bytes it might accept 40000,
        // and the next turn offers the remaining 25536.
        for (ssize_t done = 0; done < n && !refused;) {
            const ssize_t w = ::write(out, block + done, size_t(n - done));
            if (w < 0)
                refused = errno;
            else
                done += w;
        }
    }
    // Flushing and closing can be the first to report a failed write, so both count as failures of
    // the copy. The first cause met is the one kept.
    if (!refused && ::fsync(out) != 0)
        refused = errno;
    if (out >= 0 && ::close(out) != 0 && !refused)
        refused = errno;
    if (in >= 0)
        ::close(in);
    if (refused)
        return fail(error, QStringLiteral("無法複製檔案 %1(%2)").arg(QDir::toNativeSeparators(from), store::systemCause(refused)));
    return true;
}

bool copyDataFolder(const QString& dataDir, const QString& toDir, QString* error,
                    const std::function<void(const QString& name)>& copied)
{
    if (!makeFolder(toDir, error))
        return false;
    for (const QString& name : filesIn(dataDir)) {
        if (isLeftOut(name))
            continue;
        const QString from = QDir(dataDir).filePath(name);
        const QString to = QDir(toDir).filePath(name);
        const bool ok = isDatabaseFile(name) ? copyDatabase(from, to, error) : copyPlainFile(from, to, error);
        // The first failure ends the copy and leaves the files made so far in `toDir`; the two
        // backups below remove that folder themselves.
        if (!ok)
            return false;
        if (copied)
            copied(name);
    }
    return syncFolder(toDir) || fail(error, QStringLiteral("無法寫入目錄 %1").arg(toDir));
}

bool refreshPlainBackup(const QString& dataDir, const QString& bakDir, QString* error)
{
    if (!makeFolder(bakDir, error))
        return false;
    const QString staged = QDir(bakDir).filePath(QStringLiteral(".plain.new"));
    // Remains of an interrupted run must go first, since copyPlainFile refuses names that exist.
    QDir(staged).removeRecursively();
    if (!copyDataFolder(dataDir, staged, error)) {
        QDir(staged).removeRecursively();
        return false;
    }
    // Each new file is renamed over its old one (a file is the old or the new, whole, at every
    // moment); only then go the old files that the new copy no longer has.
    const QStringList fresh = filesIn(staged);
    for (const QString& name : fresh) {
        const QByteArray from = QFile::encodeName(QDir(staged).filePath(name));
        const QByteArray to = QFile::encodeName(QDir(bakDir).filePath(name));
        if (std::rename(from.constData(), to.constData()) != 0)
            return fail(error, QStringLiteral("無法放入備份檔 %1(%2)").arg(name, store::systemCause(errno)));
    }
    // The new names are flushed to the folder before old files are erased.
    syncFolder(bakDir);
    for (const QString& name : filesIn(bakDir))
        if (!fresh.contains(name) && !QFile::remove(QDir(bakDir).filePath(name)))
            return fail(error, QStringLiteral("無法清除備份檔 %1").arg(name));
    QDir(staged).removeRecursively();
    return true;
}

bool makeDatedBackup(const QString& dataDir, const QString& bakDir, const QDateTime& when, QString* made,
                     QString* error)
{
    const QString stem = when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString dir = QDir(bakDir).filePath(stem);
    // Two backups within the same second share a stem: the first takes the stem itself, the next
    // gets "_2", and the one after that "_3".
    for (int n = 2; QFileInfo::exists(dir); ++n)
        dir = QDir(bakDir).filePath(QStringLiteral("%1_%2").arg(stem).arg(n));
    // Made under a passing name, so that a dated folder is always a whole copy.
    const QString staged = dir + QStringLiteral(".new");
    QDir(staged).removeRecursively();
    if (!copyDataFolder(dataDir, staged, error)) {
        QDir(staged).removeRecursively();
        return false;
    }
    // Staging folder and final name share a parent, so this is one rename and no file is copied
    // again.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(dir).constData()) != 0) {
        QDir(staged).removeRecursively();
        return fail(error, QStringLiteral("無法建立備份目錄 %1").arg(dir));
    }
    syncFolder(bakDir);
    if (made)
        *made = dir;
    return true;
}

}  // namespace tav::schema
