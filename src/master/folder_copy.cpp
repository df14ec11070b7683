#include "master/folder_copy.h"

#include "core/site.h"
#include "core/startup_databases.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "schema/builders.h"
#include "schema/maintenance_backup.h"
#include "schema/maintenance_list.h"
#include "schema/rebuild.h"
#include "schema/sqlite_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace tav::master {

namespace {

const QString kSettings = QStringLiteral("sysinit.ovl");

bool isBackup(const FolderCopyRequest& r) { return r.kind == FolderCopyKind::Backup; }

// A folder text as this system writes it: "\" is "/", a relative name is in the site
// folder, and a name inside the site is found without regard to case.
QString folderPath(const QString& text)
{
    QString t = QDir::fromNativeSeparators(text);
    const QString root = QDir(core::site().root()).absolutePath();
    if (QDir::isRelativePath(t))
        return QDir::cleanPath(core::site().path(t));
    t = QDir::cleanPath(t);
    if (t.startsWith(root + QLatin1Char('/')))
        return core::site().path(t.mid(root.size() + 1));
    return t;
}

bool sameOrInside(const QString& inner, const QString& outer)
{
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

// Lock files and journals belong to the folder they are in and are never copied or replaced.
bool isFolderOwn(const QString& name)
{
    return name.endsWith(QStringLiteral(".lck"), Qt::CaseInsensitive)
           || name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive);
}

QStringList filesIn(const QString& dir)
{
    QStringList files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (!isFolderOwn(name))
            files << name;
    return files;
}

// The databases that the system keeps in its own data folder now (not supplied by a link).
std::vector<const schema::MaintenanceDatabase*> localDatabases()
{
    std::vector<const schema::MaintenanceDatabase*> all;
    for (const schema::MaintenanceDatabase& d : schema::maintenanceList())
        if (!schema::skippedAsLinked(d))
            all.push_back(&d);
    return all;
}

// A name for the folder of the old files that no earlier one has.
QString datedName(const QString& parent)
{
    const QString stem = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(QDir(parent).filePath(name)); ++n)
        name = QStringLiteral("%1_%2").arg(stem).arg(n);
    return name;
}

// Why a database file cannot serve: its header, its tables, then every page checked; empty
// when it is sound.
QString damage(const QString& file)
{
    QString why = core::databaseDamage(file);
    if (why.isEmpty() && !schema::checkDatabase(file, nullptr))
        why = QStringLiteral("資料庫檢查未通過");
    return why;
}

bool copySettingsInto(const QString& dir, QString* error)
{
    const QString from = core::site().path(kSettings);
    if (!QFileInfo(from).isFile())
        return true;
    return schema::copyPlainFile(from, QDir(dir).filePath(kSettings), error);
}

class FolderCopy {
public:
    explicit FolderCopy(const FolderCopyRequest& r) : m_r(r) {}

    FolderCopyOutcome run()
    {
        const QString sourceText = m_r.source.trimmed();
        const QString targetText = m_r.target.trimmed();
        if (sourceText.isEmpty() || targetText.isEmpty())
            return refuse(QStringLiteral("W 目錄不可為空白，請輸入"));
        m_sourceText = sourceText;
        m_source = folderPath(sourceText);
        m_target = folderPath(targetText);
        if (!QFileInfo(m_source).isDir())
            return refuse(isBackup(m_r) ? QStringLiteral("W 資料庫來源目錄不存在，請先建立")
                                        : QStringLiteral("W 資料庫存放目錄不存在，請先建立"));
        if (!QFileInfo(m_target).isDir())
            return refuse(isBackup(m_r) ? QStringLiteral("W 資料庫存放目錄不存在，請先建立")
                                        : QStringLiteral("W 資料庫還原目錄不存在，請先建立"));
        const QString s = QFileInfo(m_source).canonicalFilePath();
        const QString t = QFileInfo(m_target).canonicalFilePath();
        if (sameOrInside(s, t) || sameOrInside(t, s))
            return refuse(QStringLiteral("W 來源目錄與目的目錄不可相同，也不可互相包含，請重新輸入"));
        if (!isBackup(m_r) && !backupHoldsDatabases())
            return FolderCopyOutcome::Refused;

        const QString data = QFileInfo(core::site().dataDir()).canonicalFilePath();
        const bool touchesData = (isBackup(m_r) ? s : t) == data;
        std::optional<schema::ConnectionPause> pause;
        schema::ExclusiveUse use;
        if (touchesData) {
            pause.emplace();
            QString busy, why;
            std::vector<const schema::MaintenanceDatabase*> all;
            for (const schema::MaintenanceDatabase& d : schema::maintenanceList())
                all.push_back(&d);
            if (!use.take(data, all, &busy, &why))
                return busy.isEmpty() ? failed(why) : inUse();
        }
        const FolderCopyOutcome outcome = replaceTarget();
        if (outcome == FolderCopyOutcome::Done && !isBackup(m_r) && pause)
            pause->keepClosed();   // the program ends: nothing may write to the restored set
        return outcome;
    }

private:
    FolderCopyOutcome refuse(const QString& text)
    {
        ui::msgbox(text);
        return FolderCopyOutcome::Refused;
    }

    QString lead() const { return (isBackup(m_r) ? QStringLiteral("S ") : QStringLiteral("W ")) + m_sourceText; }

    // Another workstation holds a file: the step's own message.
    FolderCopyOutcome inUse()
    {
        ui::msgbox(lead() + QStringLiteral("資料被暫用，請確定其他人都退出系統"));
        return FolderCopyOutcome::Failed;
    }

    // A copy that failed for another cause (a full disk, a read-only folder, a damaged
    // database) says that cause; nothing was replaced. A file held by another workstation
    // is the in-use message still.
    FolderCopyOutcome failed(const QString& why)
    {
        if (store::failureKindOf(why) == store::FailureKind::Locked)
            return inUse();
        ui::msgbox(store::withCause(lead() + (isBackup(m_r) ? QStringLiteral("備份不成功") : QStringLiteral("還原不成功")),
                                    why.isEmpty() ? QStringLiteral("檔案無法寫入") : why)
                   + QStringLiteral(",資料未變動"));
        return FolderCopyOutcome::Failed;
    }

    // A restore brings back every database the system keeps locally, each one sound.
    bool backupHoldsDatabases()
    {
        for (const schema::MaintenanceDatabase* d : localDatabases()) {
            const QString file = schema::databaseFile(m_source, d->database);
            if (!QFileInfo::exists(file)) {
                ui::msgbox(QStringLiteral("W 資料庫存放目錄中沒有資料庫%1(%2)，無法還原")
                               .arg(d->name, QFileInfo(file).fileName()));
                return false;
            }
            const QString why = damage(file);
            if (!why.isEmpty()) {
                ui::msgbox(QStringLiteral("W 資料庫%1已損壞(%2)，無法還原").arg(d->name, why));
                return false;
            }
        }
        return true;
    }

    void tell(const char* step)
    {
        if (m_r.stage)
            m_r.stage(QString::fromLatin1(step));
    }

    FolderCopyOutcome replaceTarget()
    {
        QString why;
        // What an earlier run left half-way is finished or undone first.
        if (!schema::settleRebuild(m_target, &why))
            return failed(why);
        const QString staged = schema::rebuildFolder(m_target);
        const auto abandon = [&] {
            QDir(staged).removeRecursively();
            return failed(why);
        };
        if (!schema::copyDataFolder(m_source, staged, &why, [&](const QString&) { tell("copying"); })
            || (isBackup(m_r) && !copySettingsInto(staged, &why)))
            return abandon();
        tell("staged");

        schema::FileReplacement r;
        const QDir target(m_target);
        const QString bak = isBackup(m_r) ? m_target : core::site().path(QStringLiteral("bak"));
        r.aside = target.relativeFilePath(QDir(bak).filePath(datedName(bak)));
        QStringList kept;
        for (const QString& name : filesIn(staged)) {
            if (!isBackup(m_r) && name.compare(kSettings, Qt::CaseInsensitive) == 0) {
                r.put.emplace_back(name, target.relativeFilePath(core::site().path(kSettings)));
                continue;
            }
            r.put.emplace_back(name, name);
            kept << name;
        }
        for (const QString& name : filesIn(m_target))
            if (!kept.contains(name))
                r.drop << name;
        // Old files are put aside only when there are any.
        bool replacesAny = !r.drop.isEmpty();
        for (const auto& [name, to] : r.put)
            replacesAny = replacesAny || QFileInfo::exists(target.absoluteFilePath(to));
        if (!replacesAny)
            r.aside.clear();
        if (!schema::noteReplacement(m_target, r, &why))
            return abandon();
        tell("noted");
        if (!schema::settleRebuild(m_target, &why)) {
            ui::msgbox(store::withCause(QStringLiteral("W 檔案無法放入%1，請重新進入系統後完成").arg(m_target), why));
            return FolderCopyOutcome::Failed;
        }
        // The old files set aside by this run go once the new ones are in place and sound.
        const QString aside = r.aside.isEmpty() ? QString() : target.absoluteFilePath(r.aside);
        if (!isBackup(m_r))
            for (const schema::MaintenanceDatabase* d : localDatabases())
                if (const QString bad = damage(schema::databaseFile(m_target, d->database)); !bad.isEmpty()) {
                    ui::msgbox(QStringLiteral("W 還原後資料庫%1檢查未通過(%2)，原資料保留於%3").arg(d->name, bad, aside));
                    return FolderCopyOutcome::Failed;
                }
        if (!aside.isEmpty())
            QDir(aside).removeRecursively();
        ui::msgbox(isBackup(m_r) ? QStringLiteral("S 資料庫備份完成，請重新進入系統")
                                 : QStringLiteral("W 資料庫還原成功，請重新進入系統"));
        return FolderCopyOutcome::Done;
    }

    const FolderCopyRequest& m_r;
    QString m_sourceText;
    QString m_source;
    QString m_target;
};

}  // namespace

FolderCopyOutcome copyFolder(const FolderCopyRequest& request) { return FolderCopy(request).run(); }

QString defaultFolderText(const QString& name)
{
    return QDir(core::site().root()).absolutePath() + QLatin1Char('/') + name + QLatin1Char('/');
}

}  // namespace tav::master
