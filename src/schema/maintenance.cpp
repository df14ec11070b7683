#include "schema/maintenance.h"

#include "core/site.h"
#include "core/startup_databases.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "schema/builders.h"
#include "schema/integrity_check.h"
#include "schema/maintenance_backup.h"
#include "schema/maintenance_list.h"
#include "schema/rebuild.h"
#include "schema/repair_uniq.h"
#include "schema/sqlite_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace tav::schema {

namespace {

using store::withCause;

void say(const QString& text) { ui::msgbox(text); }
void passing(const QString& text) { ui::msgbox(QStringLiteral("C") + text); }

QString bakDir() { return core::site().path(QStringLiteral("bak")); }

// What every step that changes the databases first does: the connection closed, a rebuild
// that the program left half-way finished, every processed database taken exclusively.
class Session {
public:
    Session() : dataDir(core::site().dataDir()), databases(processedDatabases()) {}

    bool begin()
    {
        QString why;
        passing(QStringLiteral("資料庫離線檢查中,請稍後!"));
        QString busy;
        if (!use.take(dataDir, databases, &busy, &why)) {
            if (!busy.isEmpty())
                say(QStringLiteral("W資料庫:%1使用中,請離線後,確認無使用者正在使用").arg(busy));
            else
                say(QStringLiteral("W%1").arg(why));
            return false;
        }
        if (!settleRebuild(dataDir, &why)) {
            say(withCause(QStringLiteral("W上次的資料結構更新無法完成"), why));
            return false;
        }
        // Nothing is packed, backed up over the last backup or rebuilt from a damaged file.
        for (const MaintenanceDatabase* d : databases)
            if (!sound(databaseFile(dataDir, d->database), d->name, QString()))
                return false;
        return true;
    }

    // Says which database is damaged, and why, when it is: its file, then SQLite's integrity
    // check of every page. Index entries out of step with their table (or pages that no table
    // uses) are what the re-index, the pack and the rebuild make anew: the user is asked
    // whether to go on. Damage in the pages of a table or an index stops the step before
    // anything is changed or copied.
    static bool sound(const QString& file, const QString& name, const QString& role)
    {
        QString why = core::databaseDamage(file);
        if (why.isEmpty()) {
            const std::vector<IntegrityFinding> found = integrityFindings(file);
            if (found.empty())
                return true;
            why = QStringLiteral("資料檢查未通過:") + describe(found);
            if (allRepairable(found))
                return ui::msgbox(QStringLiteral("Y%1資料庫%2的索引有誤(%3),重建索引及壓縮即可修復,是否繼續?").arg(role, name, why))
                       == ui::IDYES;
        }
        say(QStringLiteral("W%1資料庫%2已損壞(%3):%4,資料庫未更動")
                .arg(role, name, why, QDir::toNativeSeparators(file)));
        return false;
    }

    bool datedBackup()
    {
        passing(QStringLiteral("資料備份中(2)......,請稍後!"));
        QString why;
        if (makeDatedBackup(dataDir, bakDir(), QDateTime::currentDateTime(), nullptr, &why))
            return true;
        say(withCause(QStringLiteral("W資料備份失敗"), why) + QStringLiteral(",資料庫未更動"));
        return false;
    }

    // The data folder's databases in one handle: tax as main, st and ga attached as
    // themselves when they are processed.
    bool openAll(SqliteFile& db)
    {
        bool ok = db.open(databaseFile(dataDir, QStringLiteral("tax")));
        for (const MaintenanceDatabase* d : databases)
            if (ok && d->database != QLatin1String("tax"))
                ok = db.attach(databaseFile(dataDir, d->database), d->database);
        if (!ok)
            say(QStringLiteral("W%1").arg(db.lastError()));
        return ok;
    }

    const QString dataDir;
    const std::vector<const MaintenanceDatabase*> databases;

private:
    ConnectionPause pause;
    ExclusiveUse use;
};

QString schemaOf(const MaintenanceDatabase& d) { return d.database == QLatin1String("tax") ? QStringLiteral("main") : d.database; }

// Runs typed statements in a transaction of their own: all of them or none.
bool runStatements(SqliteFile& db, const QString& sql, QString* error)
{
    if (!db.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *error = db.lastError();
        return false;
    }
    const bool ok = db.execScript(sql);
    *error = db.lastError();
    if (sqlite3_get_autocommit(db.handle()))
        return ok;   // the statements ended the transaction themselves
    if (ok && db.exec(QStringLiteral("COMMIT")))
        return true;
    if (ok)
        *error = db.lastError();
    db.exec(QStringLiteral("ROLLBACK"));
    return false;
}

void denied() { say(QStringLiteral("W無系統維護權限,不能執行維護指令")); }

// "@<command>": the statements run on the open databases, after a dated backup.
StepResult commandMode(const MaintenanceRequest& request, const QString& command)
{
    if (command.compare(QLatin1String("QUIT"), Qt::CaseInsensitive) == 0) {
        say(QStringLiteral("S結束資料維護"));
        return {true, false};
    }
    if (!request.mayRunCommands) {
        denied();
        return {false, false};
    }
    Session session;
    SqliteFile db;
    if (!session.begin() || !session.datedBackup() || !session.openAll(db))
        return {false, false};
    QString why;
    if (!runStatements(db, command, &why)) {
        say(withCause(QStringLiteral("W指令執行失敗"), why));
        return {false, false};
    }
    say(QStringLiteral("S完成%1指令,請繼續<@QUIT結束>").arg(command));
    return {true, false};
}

// The source that the box text names; `prefix` empty for "NEW".
RefillSource sourceOf(const QString& text, bool* isBackup)
{
    const QString word = text.toUpper();
    *isBackup = word == QLatin1String("BAK\\");
    if (*isBackup)
        return {bakDir() + QLatin1Char('/'), false};
    if (word == QLatin1String("SMP\\"))
        return {core::site().path(QStringLiteral("SMP")) + QLatin1Char('/'), true};
    QString typed = text;
    typed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(typed))
        typed = core::site().dataDir() + QLatin1Char('/') + typed;
    return {typed, false};
}

}  // namespace

QString defaultBoxText() { return QStringLiteral("BAK\\") + QString(60, QLatin1Char(' ')); }

StepResult indexStep(const MaintenanceRequest& request)
{
    const QString text = request.boxText.trimmed();
    if (text.startsWith(QLatin1Char('@')))
        return commandMode(request, text.mid(1).trimmed());

    const bool zap = text == QLatin1String("ZAP");
    QString commandTable, command;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (text.startsWith(QLatin1Char('#')) && at > 0) {
        commandTable = text.mid(1, at - 1);
        command = text.mid(at + 1);
    }
    const bool changes = zap || !commandTable.isEmpty();
    if (changes && !request.mayRunCommands) {
        denied();
        return {false, false};
    }

    Session session;
    SqliteFile db;
    if (!session.begin() || (changes && !session.datedBackup()) || !session.openAll(db))
        return {false, true};
    int done = 0;
    for (const MaintenanceDatabase& d : maintenanceList()) {
        if (std::find(session.databases.begin(), session.databases.end(), &d) == session.databases.end()) {
            done += int(d.tables.size());
            continue;
        }
        const QString schema = schemaOf(d);
        QString why;
        // A deferred start: the first write reserves this database alone, so that what
        // fails here is this database's failure.
        bool ok = db.exec(QStringLiteral("BEGIN"));
        for (const QString& name : d.tables) {
            if (ok && db.hasTable(schema, name)) {
                const QString table = QStringLiteral("%1.%2").arg(schema, name.toLower());
                if (zap && name.compare(QLatin1String("helpkv"), Qt::CaseInsensitive) != 0)
                    ok = db.exec(QStringLiteral("DELETE FROM %1").arg(table));
                if (ok && name == commandTable)
                    ok = db.execScript(command);
                ok = ok && db.exec(QStringLiteral("REINDEX %1").arg(table));
                if (!ok)
                    why = QStringLiteral("%1:%2").arg(name, store::failureCause(db.lastError()));
            }
            if (ok && request.progress)
                request.progress(++done);
        }
        if (!ok || (!sqlite3_get_autocommit(db.handle()) && !db.exec(QStringLiteral("COMMIT")))) {
            if (why.isEmpty())
                why = store::failureCause(db.lastError());
            db.exec(QStringLiteral("ROLLBACK"));
            say(QStringLiteral("W資料索引失敗(%1),資料庫%2未更動").arg(why, d.name));
            return {false, true};
        }
        // Packing: the freed pages go back to the file system.
        if (!db.exec(QStringLiteral("VACUUM %1").arg(schema))) {
            say(withCause(QStringLiteral("W資料庫%1壓縮失敗").arg(d.name), db.lastError()));
            return {false, true};
        }
    }
    db.close();
    if (request.progress)
        request.progress(kMaintenanceTables);
    say(QStringLiteral("S資料索引完成"));
    return {true, true};
}

StepResult structureUpdate(const MaintenanceRequest& request)
{
    const QString text = request.boxText.trimmed();
    const bool empty = text == QLatin1String("NEW");
    bool fromBackup = false;
    const RefillSource source = sourceOf(text, &fromBackup);

    // A source that holds nothing would leave every table empty: refused before anything.
    if (!empty && !fromBackup && tablesInSource(source, processedDatabases()) == 0) {
        say(QStringLiteral("W來源目錄 %1 中沒有可回覆的資料表(目錄須以\\結尾),資料庫未更動")
                .arg(QDir::toNativeSeparators(text)));
        return {false, false};
    }

    Session session;
    if (!session.begin())
        return {false, true};
    // A damaged source database would refill its tables empty.
    if (!empty && !fromBackup)
        for (const MaintenanceDatabase* d : session.databases)
            if (const QString file = sourceDatabase(source, d->database);
                !file.isEmpty() && !Session::sound(file, d->name, QStringLiteral("來源")))
                return {false, true};
    QString why;
    passing(QStringLiteral("資料備份中(1)......,請稍後!"));
    if (!refreshPlainBackup(session.dataDir, bakDir(), &why)) {
        say(withCause(QStringLiteral("W資料備份失敗"), why) + QStringLiteral(",資料庫未更動"));
        return {false, true};
    }
    if (!session.datedBackup())
        return {false, true};

    // The repairs work on the plain backup, which the refill reads: the data folder stays
    // as it was until the new databases are complete, and the dated copy keeps the data
    // as it was before the repairs.
    const QString backedTax = databaseFile(bakDir(), QStringLiteral("tax"));
    if (QFileInfo::exists(backedTax)) {
        bool ok = true;
        if (request.uniqHeaders) {
            ok = uniqdbf(backedTax, nullptr, &why);
            if (ok && !request.uniqLines)
                passing(QStringLiteral("資料備份中(主)......,請稍後!"));
        }
        if (ok && request.uniqLines) {
            ok = uniqdetail(backedTax, nullptr, &why);
            if (ok)
                passing(QStringLiteral("資料備份中(細)......,請稍後!"));
        }
        if (!ok) {
            say(withCause(QStringLiteral("W銷貨發票惟一性整理失敗"), why) + QStringLiteral(",資料庫未更動"));
            return {false, true};
        }
    }

    passing(QStringLiteral("資料結構更新中,請稍後!............."));
    RebuildPlan plan;
    plan.dataDir = session.dataDir;
    plan.databases = session.databases;
    plan.refill = !empty;
    plan.source = source;
    plan.status = DisplayStatus;
    plan.progress = request.progress;
    QString table;
    if (!rebuildDatabases(plan, &table, &why)) {
        say(withCause(table.isEmpty() ? QStringLiteral("W資料結構更新失敗") : QStringLiteral("W資料表%1回覆失敗").arg(table), why)
            + QStringLiteral(",資料庫未更動"));
        return {false, true};
    }
    if (request.progress && !empty)
        request.progress(kMaintenanceTables);
    say(QStringLiteral("S資料結構更新完成"));
    return {true, true};
}

}  // namespace tav::schema
