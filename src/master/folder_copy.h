#pragma once
// The backup and the restore of the data folder: the OK button's steps of `pbackup` and
// `preduce` after their confirmation. Both copy into a staging folder beside the target
// (databases through SQLite, checked) while the databases are held exclusively, and only
// then put the new files in place, the old ones moved aside into a dated folder; a
// replacement cut off by the program's end is finished at the next start or run. Once the
// new files are in place (after a restore, its databases checked there too) the dated folder
// of this run is removed; the dated folders of other runs and tools stay.

#include <QString>
#include <functional>

namespace tav::master {

enum class FolderCopyKind { Backup, Restore };

struct FolderCopyRequest {
    FolderCopyKind kind = FolderCopyKind::Backup;
    QString source;   // the boxes' texts as typed
    QString target;
    // Told "copying" after each file copied into the staging folder, "staged" once the new
    // copy is whole and "noted" once it is final (for tests that end the program there).
    std::function<void(const QString& step)> stage;
};

enum class FolderCopyOutcome {
    Refused,   // a box or a folder refused: nothing was touched
    Failed,    // a file in use or not written: the target is as it was
    Done,
};

// Runs the copy, showing every message. After a restore the caller ends the program.
FolderCopyOutcome copyFolder(const FolderCopyRequest& request);

// The box defaults: the site folder followed by "/DATA/" or "/BAK/".
QString defaultFolderText(const QString& name);

}  // namespace tav::master
