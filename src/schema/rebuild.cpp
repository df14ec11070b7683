#include "schema/rebuild.h"

#include "schema/maintenance_backup.h"

#include "schema/builders.h"
#include "schema/catalogue.h"
#include "schema/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace tav::schema {

namespace {

const QString kReplaceNote = QStringLiteral("replace");

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

bool build(const QString& dir, const QString& database, const StatusLine& status, QString* error)
{
    const StatusLine say = status ? status : StatusLine([](const QString&) {});
    if (database == QLatin1String("tax"))
        return _indextx(dir, error, say);
    if (database == QLatin1String("st"))
        return _indexst(dir, error, say);
    return _indexga(dir, error, say);
}

// Appends every table of one database from the source, in one transaction of the new file.
bool refillDatabase(const RebuildPlan& plan, const MaintenanceDatabase& d, const QString& file, int& done,
                    QString* failedTable, QString* error)
{
    SqliteFile target;
    // The new file is not in use: a crash leaves only a file that is thrown away.
    if (!target.open(file) || !target.exec(QStringLiteral("PRAGMA journal_mode=OFF"))
        || !target.exec(QStringLiteral("PRAGMA synchronous=OFF")))
        return fail(error, target.lastError());
    const QString from = sourceDatabase(plan.source, d.database);
    if ((!from.isEmpty() && !target.attach(from, QStringLiteral("src"))) || !target.exec(QStringLiteral("BEGIN")))
        return fail(error, target.lastError());
    for (const QString& name : d.tables) {
        const store::TableDef* table = findTable(name);
        if (!table) {
            *failedTable = name;
            return fail(error, QStringLiteral("資料表 %1 不在目錄中").arg(name));
        }
        QString why;
        if (!appendTable(target, *table, findTableSource(plan.source, *table), nullptr, &why)) {
            *failedTable = name;
            target.exec(QStringLiteral("ROLLBACK"));
            return fail(error, why);
        }
        if (plan.progress)
            plan.progress(++done);
    }
    if (!target.exec(QStringLiteral("COMMIT")))
        return fail(error, target.lastError());
    target.close();
    return checkDatabase(file, error) && syncFile(file);
}

// The note, one step a line, fields split by tabs: "aside" and the folder of the old files,
// "put", the staged name and the target, "drop" and the target. A bare name is a database
// put in place of its own file.
QString noteText(const FileReplacement& r)
{
    QStringList lines;
    if (!r.aside.isEmpty())
        lines << QStringLiteral("aside\t") + r.aside;
    // Drops first: an old file put aside under the name of a new one's old file yields to it.
    for (const QString& target : r.drop)
        lines << QStringLiteral("drop\t") + target;
    for (const auto& [staged, target] : r.put)
        lines << QStringLiteral("put\t%1\t%2").arg(staged, target);
    return lines.join(QLatin1Char('\n'));
}

bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Readies an old file for its replacement or removal: a database's leftover journal is
// played back into it first and never follows another file.
void settleOld(const QString& target)
{
    if (target.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive)) {
        settleDatabase(target, nullptr);
        QFile::remove(target + QStringLiteral("-journal"));
    }
}

// A copy of an old file that is about to be replaced, kept in `aside` under its own name: a
// second name of the same file where the file system allows it, else a copy. The old file
// stays where it is, so the new one replaces it in one rename and the name is never missing.
bool keepAside(const QString& target, const QString& aside)
{
    if (aside.isEmpty() || !QFileInfo::exists(target))
        return true;
    const QString kept = QDir(aside).filePath(QFileInfo(target).fileName());
    QFile::remove(kept);
    if (!QDir().mkpath(aside))
        return false;
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) == 0)
        return true;
    return QFile::copy(target, kept) && syncFile(kept);
}

// A file that the new set no longer holds: moved into `aside`, else removed.
bool dropTarget(const QString& target, const QString& aside)
{
    if (!QFileInfo::exists(target))
        return true;
    settleOld(target);
    if (aside.isEmpty())
        return QFile::remove(target);
    return QDir().mkpath(aside) && renameFile(target, QDir(aside).filePath(QFileInfo(target).fileName()));
}

// Carries out the note's steps; each is skipped when already done, so a replacement cut off
// half-way is finished by running them again.
bool replaceFromNote(const QString& folder, QString* error)
{
    const QString dir = rebuildFolder(folder);
    QFile note(QDir(dir).filePath(kReplaceNote));
    if (!note.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("無法讀取 %1").arg(note.fileName()));
    const QStringList lines = QString::fromUtf8(note.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    note.close();
    QString aside;
    for (const QString& line : lines) {
        QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 1)
            f = {QStringLiteral("put"), QFileInfo(databaseFile(dir, f[0])).fileName(),
                 QFileInfo(databaseFile(dir, f[0])).fileName()};
        if (f[0] == QLatin1String("aside") && f.size() == 2) {
            aside = QDir(folder).absoluteFilePath(f[1]);
        } else if (f[0] == QLatin1String("put") && f.size() == 3) {
            const QString fresh = QDir(dir).filePath(f[1]);
            if (!QFileInfo::exists(fresh))
                continue;   // already in place
            const QString target = QDir(folder).absoluteFilePath(f[2]);
            settleOld(target);
            if (!keepAside(target, aside) || !renameFile(fresh, target))
                return fail(error, QStringLiteral("無法放入新的檔案 %1").arg(target));
            syncFolder(QFileInfo(target).absolutePath());
        } else if (f[0] == QLatin1String("drop") && f.size() == 2) {
            const QString target = QDir(folder).absoluteFilePath(f[1]);
            if (!dropTarget(target, aside) || QFileInfo::exists(target))
                return fail(error, QStringLiteral("無法移除檔案 %1").arg(target));
        } else {
            return fail(error, QStringLiteral("無法讀取 %1").arg(note.fileName()));
        }
    }
    if (!aside.isEmpty())
        syncFolder(aside);
    syncFolder(folder);
    return true;
}

}  // namespace

bool noteReplacement(const QString& folder, const FileReplacement& replacement, QString* error)
{
    const QString dir = rebuildFolder(folder);
    if (!replacement.aside.isEmpty() && !QDir().mkpath(QDir(folder).absoluteFilePath(replacement.aside)))
        return fail(error, QStringLiteral("無法建立目錄 %1").arg(replacement.aside));
    if (!QDir().mkpath(dir))
        return fail(error, QStringLiteral("無法建立目錄 %1").arg(dir));
    QSaveFile note(QDir(dir).filePath(kReplaceNote));
    if (!note.open(QIODevice::WriteOnly) || note.write(noteText(replacement).toUtf8()) < 0 || !note.commit())
        return fail(error, QStringLiteral("無法寫入 %1").arg(note.fileName()));
    return syncFolder(dir) || fail(error, QStringLiteral("無法寫入目錄 %1").arg(dir));
}

QString rebuildFolder(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral(".rebuild")); }

int tablesInSource(const RefillSource& source, const std::vector<const MaintenanceDatabase*>& databases)
{
    int found = 0;
    for (const MaintenanceDatabase* d : databases)
        for (const QString& name : d->tables)
            if (const store::TableDef* t = findTable(name); t && findTableSource(source, *t).kind != TableSource::None)
                ++found;
    return found;
}

bool settleRebuild(const QString& dataDir, QString* error)
{
    const QString dir = rebuildFolder(dataDir);
    if (!QFileInfo::exists(dir))
        return true;
    if (QFileInfo::exists(QDir(dir).filePath(kReplaceNote)) && !replaceFromNote(dataDir, error))
        return false;
    if (!QDir(dir).removeRecursively())
        return fail(error, QStringLiteral("無法移除目錄 %1").arg(dir));
    syncFolder(dataDir);
    return true;
}

bool settleRebuildAtStart(const QString& dataDir, QString* error)
{
    if (!QFileInfo::exists(rebuildFolder(dataDir)))
        return true;
    std::vector<const MaintenanceDatabase*> all;
    for (const MaintenanceDatabase& d : maintenanceList())
        all.push_back(&d);
    ExclusiveUse use;
    QString busy;
    if (!use.take(dataDir, all, &busy, error))
        return busy.isEmpty() ? false : true;
    return settleRebuild(dataDir, error);
}

bool rebuildDatabases(const RebuildPlan& plan, QString* failedTable, QString* error)
{
    QString table;
    failedTable = failedTable ? failedTable : &table;
    failedTable->clear();
    if (!settleRebuild(plan.dataDir, error))
        return false;
    const QString dir = rebuildFolder(plan.dataDir);
    if (!QDir().mkpath(dir))
        return fail(error, QStringLiteral("無法建立目錄 %1").arg(dir));
    const auto abandon = [&] {
        QDir(dir).removeRecursively();
        return false;
    };

    // Builders in their order: tax, then st, then ga.
    QStringList built;
    for (const char* name : {"tax", "st", "ga"})
        for (const MaintenanceDatabase* d : plan.databases)
            if (d->database == QLatin1String(name)) {
                if (!build(dir, d->database, plan.status, error))
                    return abandon();
                built << d->database;
            }

    if (plan.refill) {
        if (plan.status)
            plan.status(QStringLiteral("資料回覆中請稍後!"));
        int done = 0;
        for (const MaintenanceDatabase& d : maintenanceList()) {
            const bool processed = std::find(plan.databases.begin(), plan.databases.end(), &d) != plan.databases.end();
            if (!processed) {
                done += int(d.tables.size());
                continue;
            }
            if (!refillDatabase(plan, d, databaseFile(dir, d.database), done, failedTable, error))
                return abandon();
        }
    }

    // The new set is complete and checked: from here on it replaces the old one.
    FileReplacement replacement;
    for (const QString& d : built) {
        const QString name = QFileInfo(databaseFile(dir, d)).fileName();
        replacement.put.emplace_back(name, name);
    }
    if (!noteReplacement(plan.dataDir, replacement, error))
        return abandon();
    return settleRebuild(plan.dataDir, error);
}

}  // namespace tav::schema
