#pragma once
// What maintenance does before it changes anything: the in-use test, which takes and keeps
// exclusive use of every database it will work on, and the backups of the data folder.

#include "platform/store/database.h"
#include "platform/store/locks.h"
#include "schema/maintenance_list.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace tav::schema {

// The process's connection closed while maintenance works (it holds the databases shared)
// and opened again as it was afterwards, unless the program is to end.
class ConnectionPause {
public:
    ConnectionPause();
    ~ConnectionPause();
    ConnectionPause(const ConnectionPause&) = delete;
    ConnectionPause& operator=(const ConnectionPause&) = delete;
    void keepClosed() { m_wasOpen = false; }

private:
    bool m_wasOpen = false;
    store::ConnectOptions m_options;
};

// Exclusive use of databases of the data folder, held until release() or destruction. The
// process's own connection must be closed first (it holds them shared).
class ExclusiveUse {
public:
    // Takes every database of `databases`; on the first that another workstation uses,
    // releases what it took and leaves that database's list name in `busy`.
    bool take(const QString& dataDir, const std::vector<const MaintenanceDatabase*>& databases, QString* busy,
              QString* error);
    void release() { m_held.clear(); }

private:
    std::vector<store::LockHandle> m_held;
};

// Copies a file that is no database into the new file `to` and flushes it; a failure says the
// operating system's cause in the system's words ("無法複製檔案 <from>(磁碟或資料夾已滿)").
bool copyPlainFile(const QString& from, const QString& to, QString* error);

// Copies every file directly in `dataDir` into the new folder `toDir` (which must not exist
// yet): databases through SQLite, checked; lock files and journals are not copied.
// `copied` hears the name of each file once it is copied.
bool copyDataFolder(const QString& dataDir, const QString& toDir, QString* error,
                    const std::function<void(const QString& name)>& copied = {});

// The plain backup: the files directly in `bakDir` replaced by a copy of the data folder.
// The copy is made whole and checked in a folder of its own first; only then is each new file
// renamed over its old one, and the old files the copy no longer has erased. Dated subfolders
// stay.
bool refreshPlainBackup(const QString& dataDir, const QString& bakDir, QString* error);

// The dated backup: a new subfolder of `bakDir` named yyyyMMdd_HHmmss of `when` (with "_2",
// "_3"... when that name is taken) holding a copy of the data folder. Its path in `made`.
bool makeDatedBackup(const QString& dataDir, const QString& bakDir, const QDateTime& when, QString* made,
                     QString* error);

}  // namespace tav::schema
