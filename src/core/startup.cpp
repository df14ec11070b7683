/*
 * Decides whether the program may start: one step has the databases maintained after a version
 * change, the other chooses their folders, checks the files and opens the connection. Both tell
 * the user themselves and return false when the program has to end. They read the globals,
 * parameters and site root, which must be set before.
 */
#include "core/startup.h"

#include "core/param_catalogue.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/search_path.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/startup_databases.h"
#include "core/window_registry.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace tav::core {

bool upgradeOnVersionChange()
{
    Globals& g = globals();
    if (!markIs(param::mark105_autoreindex, "0"))
        return true;
    const QString version = g.text(QStringLiteral("_xverno"));
    // A version that was not stored is not text, so it leads to the question just as a different
    // one does.
    const Value stored = g.get(QStringLiteral("_xoldverno"));
    if (stored.isText() && stored.toText() == version)
        return true;

    if (ui::msgbox(QStringLiteral("Y請確認已先作備份及所有使用者已離線,是否繼續")) != ui::IDYES) {
        ui::msgbox(QStringLiteral("S請重新確認後再執行本系統!"));
        return false;
    }
    // Without the maintenance window nothing was upgraded: the old version stays recorded,
    // so the question comes back at the next start.
    if (!windowRegistry().open(QStringLiteral("autondx")).ok) {
        ui::msgbox(QStringLiteral("W系統資料索引(資料庫維護)作業無法開啟,資料庫未更新;下次啟動時會再詢問。"));
        return true;
    }
    g.setText(QStringLiteral("_xoldverno"), version);
    QString error;
    // When writing fails the global keeps the new version for this run, and the start goes on.
    if (!writeSettings(g, &error)) {
        ui::msgbox(QStringLiteral("W設定檔 sysinit.ovl 無法寫入(%1),版本未記錄;下次啟動時會再詢問。").arg(error));
        return true;
    }
    ui::msgbox(QStringLiteral("S版本已更新為") + version);
    return true;
}

namespace {

// When no folder has the file, the data folder is returned, so the missing file is reported there.
QString folderOfDatabase(const QString& name)
{
    const QString data = site().dataDir();
    const QString file = name + QStringLiteral(".db");
    if (QFileInfo::exists(resolveCaseInsensitive(data, file)))
        return data;
    for (const QString& folder : searchPath())
        if (QFileInfo::exists(resolveCaseInsensitive(folder, file)))
            return folder;
    return data;
}

}  // namespace

bool openDatabases()
{
    store::ConnectOptions options;
    options.dataDir = site().dataDir();
    options.stDir = folderOfDatabase(QStringLiteral("st"));
    options.gaDir = folderOfDatabase(QStringLiteral("ga"));
    options.create = false;
    store::Connection& c = store::connection();
    // Closed first, so the files are not held open by this connection while they are checked.
    c.close();
    // tax comes from the data folder alone; st and ga may lie in another folder of the search
    // path.
    for (const auto& [name, dir] : {std::pair{QStringLiteral("tax"), options.dataDir},
                                    std::pair{QStringLiteral("st"), options.stDir},
                                    std::pair{QStringLiteral("ga"), options.gaDir}}) {
        // A missing file is the connection's to report; one that is there must be sound.
        const QString file = QDir(dir).filePath(name + QStringLiteral(".db"));
        if (!QFileInfo::exists(file))
            continue;
        // The first damaged file ends the start before a database is opened.
        if (const QString why = databaseDamage(file); !why.isEmpty()) {
            ui::msgbox(QStringLiteral("W資料庫%1已損壞(%2):%3\n系統無法啟動,請以備份回復後再執行本系統!")
                           .arg(name, why, QDir::toNativeSeparators(file)));
            return false;
        }
    }
    if (c.open(options))
        return true;
    ui::msgbox(store::withCause(QStringLiteral("W資料庫無法開啟"), c.lastError()));
    return false;
}

}  // namespace tav::core
