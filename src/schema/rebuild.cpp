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

bool writeNote(const QString& dir, const QStringList& databases, QString* error)
{
    QSaveFile note(QDir(dir).filePath(kReplaceNote));
    if (!note.open(QIODevice::WriteOnly) || note.write(databases.join(QLatin1Char('\n')).toUtf8()) < 0 || !note.commit())
        return fail(error, QStringLiteral("無法寫入 %1").arg(note.fileName()));
    return syncFolder(dir) || fail(error, QStringLiteral("無法寫入目錄 %1").arg(dir));
}

// Puts each new database named in the note in the place of the old one.
bool replaceFromNote(const QString& dataDir, QString* error)
{
    const QString dir = rebuildFolder(dataDir);
    QFile note(QDir(dir).filePath(kReplaceNote));
    if (!note.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("無法讀取 %1").arg(note.fileName()));
    const QStringList databases = QString::fromUtf8(note.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    note.close();
    for (const QString& d : databases) {
        const QString fresh = databaseFile(dir, d);
        if (!QFileInfo::exists(fresh))
            continue;   // already in place
        const QString old = databaseFile(dataDir, d);
        // A journal of the old file must never be played into the new one.
        settleDatabase(old, nullptr);
        QFile::remove(old + QStringLiteral("-journal"));
        if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(old).constData()) != 0)
            return fail(error, QStringLiteral("無法放入新的資料庫 %1").arg(old));
    }
    syncFolder(dataDir);
    return true;
}

}  // namespace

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
    if (!writeNote(dir, built, error))
        return abandon();
    return settleRebuild(plan.dataDir, error);
}

}  // namespace tav::schema
