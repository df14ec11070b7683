#pragma once
// The rebuild with data kept: new databases built from the catalogue in a folder of their
// own inside the data folder, refilled table by table, checked, and only then put in the
// place of the old ones. Until the new set is complete nothing in the data folder changes;
// once it is, a note in that folder says so, and the replacement is finished even when the
// program ends half-way (settleRebuild at the next start or maintenance run).

#include "schema/maintenance_list.h"
#include "schema/refill.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace tav::schema {

using StatusLine = std::function<void(const QString& message)>;

struct RebuildPlan {
    QString dataDir;
    std::vector<const MaintenanceDatabase*> databases;   // those to rebuild, in list order
    bool refill = true;                                   // false: the new databases stay empty
    RefillSource source;
    StatusLine status;                                    // the builders' and the refill's notes
    std::function<void(int tablesDone)> progress;         // after each table refilled, of 60
};

// The folder in which the new databases are made.
QString rebuildFolder(const QString& dataDir);

// Builds, refills and puts in place the databases of `plan`. On failure the data folder
// holds the old databases, untouched, and `failedTable` names the table (empty when the
// failure was not a table's).
bool rebuildDatabases(const RebuildPlan& plan, QString* failedTable, QString* error);

// A replacement of files of a folder by files made whole and checked in its rebuild folder
// (the rebuild's own, and the restore's and the backup's).
struct FileReplacement {
    QString aside;                                 // folder receiving the old files; empty: removed
    std::vector<std::pair<QString, QString>> put;  // staged file name, target relative to the folder
    QStringList drop;                              // targets relative to the folder, put aside
};

// Writes the note that makes the staged set final: from then on settleRebuild(folder), now
// or at the next start, finishes the replacement; before it, settleRebuild throws the staged
// files away and the folder stays as it was.
bool noteReplacement(const QString& folder, const FileReplacement& replacement, QString* error);

// Finishes a replacement that was under way when the program ended, or removes the new
// databases of a rebuild that had not yet finished. Run before the databases are opened.
bool settleRebuild(const QString& dataDir, QString* error = nullptr);

// The start's settling: only when no other workstation uses the databases (a rebuild under
// way elsewhere holds them exclusively, and its folder must not be touched); otherwise
// nothing is done and the start goes on.
bool settleRebuildAtStart(const QString& dataDir, QString* error = nullptr);

// How many tables of `databases` the source holds (the refill's check of its source).
int tablesInSource(const RefillSource& source, const std::vector<const MaintenanceDatabase*>& databases);

}  // namespace tav::schema
