/*
 * Opens tables of a data session, locks their file or current row, and cleans up temporary tables.
 * The lock functions work on whatever table the session has selected, so a table must be opened,
 * which selects it, before a lock is asked for. Their waiting lives in the callback from
 * lockRetry(), which the store calls on refusals. Cleanup goes from deltemp() to erasetemp().
 */
#include "core/locking.h"

#include "core/work_table.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

namespace tav::core {

namespace {

// How long refusals pass quietly before the user is told.
constexpr qint64 kQuietMs = 1000;

store::Cursor* selectedTable(store::DataSession& session, store::LockHandle*& lock)
{
    // A non-null return promises a non-null `lock` too, so callers test the cursor alone.
    lock = session.lock(session.selectedAlias());
    return lock ? session.selected() : nullptr;
}

// A work table by its temporary name, else a table of the catalogue.
store::Cursor* open(store::DataSession& session, const QString& ctablename, store::LockUse use)
{
    // Work tables are looked up first, so one hides a catalogue table of the same name.
    if (const store::TableDef* work = workTable(ctablename))
        return session.openTable(*work, work->name, store::Buffering::None, use);
    return session.openTable(ctablename.trimmed(), QString(), store::Buffering::None, use);
}

}  // namespace

store::KeepTrying lockRetry(const QString& message)
{
    // The clock is shared because the callback may be copied and its captures are const; a new
    // request starts it afresh at refusal 1.
    auto since = std::make_shared<QElapsedTimer>();
    return [message, since](int refused) {
        if (refused == 1 || !since->isValid())
            since->start();
        if (since->elapsed() >= kQuietMs) {
            ui::msgbox(message);
            // Restarted after the box closes, so the time the user took to answer is not counted
            // as waiting.
            since->start();
        }
        return true;
    };
}

bool openfile(store::DataSession& session, const QString& ctablename)
{
    return open(session, ctablename, store::LockUse::Shared) != nullptr;
}

bool openonly(store::DataSession& session, const QString& ctablename)
{
    const QString name = ctablename.trimmed();
    if (session.used(workTableName(name))) {
        // Nothing in the caller's session changes between two warnings: warn once and refuse.
        ui::msgbox(QStringLiteral("W檔案使用中(") + name + QStringLiteral(")"));
        return false;
    }
    return open(session, name, store::LockUse::Exclusive) != nullptr;
}

bool lockfdb(store::DataSession& session)
{
    store::LockHandle* lock = nullptr;
    if (!selectedTable(session, lock))
        return false;
    return lock->lockFile(lockRetry(QStringLiteral("S目前檔案被鎖定,請重試")), kLockPoll);
}

bool lockrdb(store::DataSession& session)
{
    store::LockHandle* lock = nullptr;
    store::Cursor* c = selectedTable(session, lock);
    // Without a current row there is no record number to lock.
    if (!c || c->rid() <= 0)
        return false;
    return lock->lockRecord(c->rid(), lockRetry(QStringLiteral("S目前記錄被鎖定,請重試")), kLockPoll);
}

bool appenddb(store::DataSession& session)
{
    store::LockHandle* lock = nullptr;
    store::Cursor* c = selectedTable(session, lock);
    // The order matters: lockrdb() locks the current row, which is the new one only after
    // append().
    return c && c->append() && lockrdb(session);
}

void unlockdb(store::DataSession& session)
{
    if (store::LockHandle* lock = session.lock(session.selectedAlias()))
        lock->unlockAll();
}

void erasetemp(store::DataSession& session, const QString& name)
{
    const QString bare = workTableName(name);
    session.close(bare);
    dropWorkTable(bare);
    QString path = name.trimmed();
    path.replace(QChar('\\'), QChar('/'));
    const QFileInfo info(path);
    // A relative path would search the current directory, and an empty file name would match dot
    // files, whose part before the first dot is empty.
    if (!info.isAbsolute() || info.fileName().isEmpty())
        return;   // a bare name has no files
    QDir dir = info.absoluteDir();
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString file = f.fileName();
        // For /tmp/ab12 this erases ab12, AB12.dbf and ab12.x.y, but not ab123.dbf.
        if (file.compare(info.fileName(), Qt::CaseInsensitive) == 0 ||
            file.section(QChar('.'), 0, 0).compare(info.fileName(), Qt::CaseInsensitive) == 0)
            QFile::remove(f.absoluteFilePath());
    }
}

void deltemp(store::DataSession& session, const QString& file, const QString& alias)
{
    const QString mode = alias.trimmed();
    if (mode == QLatin1String("0")) {
        session.close(workTableName(file));
        return;
    }
    // Mode "1" needs no close here, since erasetemp() closes the alias named by `file`.
    if (mode != QLatin1String("1"))
        session.close(mode);
    erasetemp(session, file);
}

void nothing() {}

void appendkey(int keycode, int condflag)
{
    if (keycode != 13 || (condflag != 1 && condflag != 3))
        return;
    // Posted, so the move happens after the present key handling returns; the event queue owns and
    // deletes the event.
    if (QWidget* w = QApplication::focusWidget())
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
}

}  // namespace tav::core
