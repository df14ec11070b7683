/*
 * Copies the site's rpt, data and prg folders and two single files into a folder named after the
 * weekday, so that each copy replaces the one made a week before. backup7() works out the paths,
 * fills a ".new" folder through copyFiles() and copyFileChecked(), and hands it to
 * replaceDayFolder() once everything has been copied. Problems found before copying return
 * NotStarted; after copying, the program is ended whether it worked or not.
 */
#include "core/backup7.h"

#include "core/globals.h"
#include "core/program_end.h"
#include "core/site.h"
#include "platform/store/file_copy.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tav::core {

namespace {

const QString kCannotMake = QStringLiteral("W備份目錄無法產生,請確認權限或磁碟空間是否足夠");

QString backupDrive()
{
    // "\mnt\bk\" becomes "/mnt/bk". A setting that is not an absolute path here, such as "D:\bk"
    // on a Unix system, falls back to "/".
    QString d = globals().text(QStringLiteral("_xbkdisk")).trimmed();
    d.replace(QChar('\\'), QChar('/'));
    return QDir::isAbsolutePath(d) ? QDir::cleanPath(d) : QStringLiteral("/");
}

QString backupFolderName()
{
    QString d = globals().text(QStringLiteral("_xbkdir")).trimmed();
    d.replace(QChar('\\'), QChar('/'));
    if (d.endsWith(QChar('/')))
        d.chop(1);
    return d;
}

bool copyFileChecked(const QString& from, const QString& to)
{
    // Database files take the store's own copy routine. For others the sizes are compared as well,
    // and QFile::copy() refuses an existing target, so the target folder must start empty.
    if (store::isDatabaseFile(from))
        return store::copyDatabaseFile(from, to);
    return QFile::copy(from, to) && QFileInfo(to).size() == QFileInfo(from).size();
}

// Every file (not subfolder) of `from` into `to`. Journals and lock files are no data.
bool copyFiles(const QString& from, const QString& to)
{
    const QDir src(from);
    // A source folder that does not exist counts as copied; its counterpart in the backup stays
    // empty.
    if (!src.exists())
        return true;
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = fi.fileName();
        if (name.endsWith(QLatin1String("-journal")) || name.endsWith(QLatin1String("-wal"))
            || name.endsWith(QLatin1String("-shm")) || name.endsWith(QLatin1String(".lck")))
            continue;
        if (!copyFileChecked(fi.filePath(), to + QChar('/') + name))
            return false;
    }
    return true;
}

void progress(int step)
{
    // Steps 1-8: ">" marks the steps done, "--" those to come.
    QString text = QStringLiteral("C資料整理中>1");
    // Step 3 shows ">1>>2>>3--4--5--6--7--OK".
    for (int i = 2; i <= 8; ++i)
        text += (i <= step ? QStringLiteral(">>") : QStringLiteral("--")) + (i == 8 ? QStringLiteral("OK") : QString::number(i));
    ui::msgbox(text);
}

// Puts the finished copy `fresh` in place of `day`: the old copy is renamed aside, folders
// of its own beyond rpt/data/prg moved over, then removed.
bool replaceDayFolder(const QString& fresh, const QString& day)
{
    const QString old = day + QStringLiteral(".old");
    // A leftover ".old" folder would block the rename of `day` further down.
    QDir(old).removeRecursively();
    if (QFileInfo::exists(day)) {
        const QDir oldDir(day);
        for (const QFileInfo& fi : oldDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString n = fi.fileName();
            if (n != QLatin1String("rpt") && n != QLatin1String("data") && n != QLatin1String("prg"))
                QDir().rename(fi.filePath(), fresh + QChar('/') + n);
        }
        if (!QDir().rename(day, old))
            return false;
    }
    if (!QDir().rename(fresh, day)) {
        // If the new copy cannot take its place, the old one gets its name back.
        QDir().rename(old, day);
        return false;
    }
    QDir(old).removeRecursively();
    return true;
}

}  // namespace

Backup7Result backup7(const QDate& today, const std::function<void()>& quit)
{
    ui::msgbox(QStringLiteral("C備份執行中請稍候......"));
    const QString drive = backupDrive();
    const QString folder = backupFolderName();
    // The first two characters of `_xprogram` are dropped before it serves as a folder name.
    const QString program = globals().text(QStringLiteral("_xprogram")).mid(2).trimmed();
    QString product = drive;
    if (!folder.isEmpty())
        product += (product.endsWith(QChar('/')) ? QString() : QStringLiteral("/")) + folder;
    product += (product.endsWith(QChar('/')) ? QString() : QStringLiteral("/")) + program;
    product = QDir::cleanPath(product);
    // Qt counts Monday as 1 and Sunday as 7, matching the folders 1 to 7 made below.
    const QString weekday = QString::number(today.dayOfWeek());

    // The drive itself must already exist; the folders below it are created, after the user
    // agrees.
    if (!QFileInfo(drive).isDir()) {
        ui::msgbox(QStringLiteral("S 設定備份磁碟不存在,請檢查設定"));
        return Backup7Result::NotStarted;
    }
    if (!QFileInfo(product).isDir()) {
        if (ui::msgbox(QStringLiteral("Y備份目錄不存,產生備份目錄") + product) != ui::IDYES)
            return Backup7Result::NotStarted;
        bool made = QDir().mkpath(product);
        for (int d = 1; made && d <= 7; ++d)
            made = QDir().mkpath(product + QChar('/') + QString::number(d));
        if (!made) {
            ui::msgbox(kCannotMake);
            return Backup7Result::NotStarted;
        }
    }
    // With drive "/mnt/bk" and weekday 3 this is "/mnt/bk/3" without a folder setting, and
    // "/mnt/bk/b/prog/3" with folder "b" and program "prog".
    const QString day = folder.isEmpty() ? QDir::cleanPath(drive + QChar('/') + weekday)
                                         : product + QChar('/') + weekday;
    // The new copy is made beside the old one and replaces it only when complete.
    const QString fresh = day + QStringLiteral(".new");
    // What an interrupted run left here must go, since copying does not overwrite files.
    QDir(fresh).removeRecursively();
    const QStringList folders = {QStringLiteral("rpt"), QStringLiteral("data"), QStringLiteral("prg")};
    for (const QString& f : folders) {
        if (!QDir().mkpath(fresh + QChar('/') + f)) {
            QDir(fresh).removeRecursively();
            ui::msgbox(kCannotMake);
            return Backup7Result::NotStarted;
        }
    }

    bool ok = true;
    // Steps 1 to 4 just move the display. Copying begins at step 5 with rpt, then data at 6, prg
    // at 7 and the single files at 8.
    for (int step = 1; step <= 4; ++step)
        progress(step);
    for (int i = 0; ok && i < folders.size(); ++i) {
        progress(5 + i);
        ok = copyFiles(site().path(folders[i]), fresh + QChar('/') + folders[i]);
    }
    if (ok) {
        progress(8);
        for (const QString& name : {QStringLiteral("sysinit.ovl"), QStringLiteral("nwc.dbf")}) {
            const QString from = site().path(name);
            // Either file may be missing without failing the backup.
            if (ok && QFileInfo(from).isFile())
                ok = copyFileChecked(from, fresh + QChar('/') + name);
        }
    }
    // After a failed copy replaceDayFolder() is not called, so the previous copy for this weekday
    // stays in place.
    ok = ok && replaceDayFolder(fresh, day);

    Backup7Result result = Backup7Result::Done;
    if (ok) {
        ui::msgbox(QStringLiteral("S備份完成,請離開系統,重新進入!"));
    } else {
        QDir(fresh).removeRecursively();
        ui::msgbox(QStringLiteral("S ") + product + QStringLiteral("資料被暫用或是檔案不存在，請確定其他人都退出系統或檢查目錄"));
        result = Backup7Result::Failed;
    }
    // A given `quit` takes the place of endProgram(), which lets a caller receive the result.
    if (quit)
        quit();
    else
        endProgram();
    return result;
}

}  // namespace tav::core
