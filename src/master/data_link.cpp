/*
 * Switches a site from its local databases to the linked ones. The parameters say which databases
 * the links replace; the linked folders are searched for them, the data folder is copied into bak,
 * and only then are the local files dropped. Copy and erasure both go through a noted
 * FileReplacement that settleRebuild carries out, so the note must be written before the settle.
 */
#include "master/data_link.h"

#include "core/param_catalogue.h"
#include "core/search_path.h"
#include "core/site.h"
#include "platform/ui/msgbox.h"
#include "schema/builders.h"
#include "schema/maintenance_backup.h"
#include "schema/maintenance_list.h"
#include "schema/rebuild.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tav::master {

namespace {

// The false result lets a caller show the message and leave in one return statement.
bool refuse(const QString& text)
{
    ui::msgbox(text);
    return false;
}

// The linked folder that supplies `database` once the local copy is gone.
// The linked folders, as the search path takes them: a relative folder is in the site folder.
QStringList linkedFolders()
{
    QStringList folders;
    for (const QString& f : {core::linkedStockFolder(), core::linkedLedgerFolder()})
        if (!f.isEmpty())
            folders << (QDir::isAbsolutePath(f) ? f : core::site().path(f));
    return folders;
}

// One folder holding the file is enough, so the stock and ledger links may point to different
// places. With no folder set the answer is false.
bool linkedFolderHolds(const QString& database)
{
    for (const QString& folder : linkedFolders())
        if (QFileInfo::exists(schema::databaseFile(folder, database)))
            return true;
    return false;
}

// Copies the data folder into `bak`, replacing files of the same names and leaving the others.
bool copyIntoBak(const QString& data, const QString& bak, QString* why)
{
    QString made;
    if (!QDir().mkpath(bak) || !schema::settleRebuild(bak, why)
        || !schema::makeDatedBackup(data, bak, QDateTime::currentDateTime(), &made, why))
        return false;
    // The copy is staged first, so the files in bak stay untouched while copyDataFolder can still
    // fail.
    const QString staged = schema::rebuildFolder(bak);
    // Only put is filled; with drop empty, files that bak alone has stay there.
    schema::FileReplacement r;
    if (!schema::copyDataFolder(data, staged, why)) {
        QDir(staged).removeRecursively();
        return false;
    }
    for (const QString& name : QDir(staged).entryList(QDir::Files | QDir::Hidden))
        r.put.emplace_back(name, name);
    if (!schema::noteReplacement(bak, r, why)) {
        QDir(staged).removeRecursively();
        return false;
    }
    return schema::settleRebuild(bak, why);
}

}  // namespace

QStringList linkedDatabases()
{
    // The stock mark is tested first: when it is "1" the result is st and ga whatever the ledger
    // mark says, so ga is never listed twice.
    QStringList names;
    if (core::markIs(core::param::mark213_erpstock, "1"))
        names << QStringLiteral("st") << QStringLiteral("ga");
    else if (core::markIs(core::param::mark333_erpgl, "1"))
        names << QStringLiteral("ga");
    return names;
}

bool switchDataLink()
{
    ui::msgbox(QStringLiteral("C資料整理中,請稍後!"));
    const QString data = core::site().dataDir();
    const QStringList linked = linkedDatabases();
    for (const QString& d : linked)
        if (!linkedFolderHolds(d))
            return refuse(QStringLiteral("W連結目錄%1中沒有資料庫%2,請先於系統參數設定連結路徑,本地資料未刪除")
                              .arg(linkedFolders().join(QLatin1Char(',')), d.toUpper()));

    schema::ConnectionPause pause;
    schema::ExclusiveUse use;
    // Every database on the maintenance list is taken, not just those to be erased, because the
    // whole folder is copied.
    std::vector<const schema::MaintenanceDatabase*> all;
    for (const schema::MaintenanceDatabase& d : schema::maintenanceList())
        all.push_back(&d);
    QString busy, why;
    if (!use.take(data, all, &busy, &why))
        return refuse(QStringLiteral("W資料庫:%1使用中,請確認其他人都退出系統,本地資料未刪除").arg(busy.isEmpty() ? why : busy));
    // An earlier replacement in the data folder is settled before the copy, so that bak receives
    // its settled state.
    if (!schema::settleRebuild(data, &why) || !copyIntoBak(data, core::site().path(QStringLiteral("bak")), &why))
        return refuse(QStringLiteral("W資料備份失敗:%1,本地資料未刪除").arg(why));

    // Without a link nothing is erased, yet the backup has been made and the switch still ends as
    // done.
    if (!linked.isEmpty()) {
        schema::FileReplacement erase;
        for (const QString& d : linked)
            erase.drop << QFileInfo(schema::databaseFile(data, d)).fileName();
        if (!schema::noteReplacement(data, erase, &why) || !schema::settleRebuild(data, &why))
            return refuse(QStringLiteral("W資料刪除失敗:%1,請重新進入系統").arg(why));
    }
    pause.keepClosed();
    ui::msgbox(QStringLiteral("S資料連結完成, 請重新進入系統"));
    return true;
}

}  // namespace tav::master
