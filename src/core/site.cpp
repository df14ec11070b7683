/*
 * Turns a folder into the program's site and finds files in it whatever the case of their names.
 * prepareSite sets the root of the one shared Site first, then either accepts a folder that holds
 * sysinit.ovl or fills an empty one in a fixed order that ends with that file. Path look-ups walk
 * the disk anew at every call and keep nothing, so they see files made since the last one, but
 * they need setRoot to have run.
 */
#include "core/site.h"

#include "platform/report/output_folder.h"

#include "core/atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tav::core {

namespace {

const QStringList kWorkingFolders = {QStringLiteral("data"), QStringLiteral("upd"), QStringLiteral("bak"),
                                     QStringLiteral("jpg"),  QStringLiteral("prg"), QStringLiteral("rpt"),
                                     QStringLiteral("tmp")};

// A file already in the target is kept as it is. The first copy that fails ends the walk, with the
// files copied so far left in place.
bool copyTreeWithoutOverwrite(const QString& from, const QString& to, QString& error)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        // The relative path is compared, so just the settings file at the top is held back; one of
        // that name in a subfolder is copied like the rest.
        if (rel.compare(QLatin1String("sysinit.ovl"), Qt::CaseInsensitive) == 0)
            continue;   // written last, by the caller
        const QString dst = QDir(to).filePath(rel);
        if (QFileInfo::exists(dst))
            continue;
        // QFile::copy makes no folders, so the parent must exist first; if it cannot be made, the
        // copy below fails and reports it.
        QDir().mkpath(QFileInfo(dst).absolutePath());
        if (!QFile::copy(src, dst)) {
            error = QStringLiteral("無法複製安裝檔案 %1").arg(rel);
            return false;
        }
        // A copy takes over the permissions of its source, and installed files may be read-only;
        // the site's owner has to be able to write them.
        QFile::setPermissions(dst, QFile::permissions(dst) | QFile::WriteOwner);
    }
    return true;
}

}  // namespace

void Site::setRoot(const QString& dir)
{
    // Made absolute now, so a later change of the current directory does not move the site.
    m_root = QDir(dir).absolutePath();
    report::setOutputStartFolder(m_root);   // the output file dialogs open there first
}

QString Site::path(const QString& relative) const { return resolveCaseInsensitive(m_root, relative); }

Site& site()
{
    static Site s;
    return s;
}

QString resolveCaseInsensitive(const QString& base, const QString& relative)
{
    QString rel = relative;
    rel.replace(QChar('\\'), QChar('/'));
    QString current = base;
    const QStringList parts = rel.split(QChar('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString exact = current + QChar('/') + parts[i];
        // The exact spelling goes first: where "Data" and "data" both exist, the one written in
        // the path wins.
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        QString found;
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& e : entries) {
            if (e.compare(parts[i], Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        // With a folder "data" and no such file in it, "DATA\New.txt" gives "data/New.txt" under
        // the base, so a new file lands in the existing folder.
        if (found.isEmpty()) {
            // Nothing matches: the rest of the path as written.
            return current + QChar('/') + QStringList(parts.mid(i)).join(QChar('/'));
        }
        current += QChar('/') + found;
    }
    return current;
}

QString resourcesDir()
{
    const QString env = qEnvironmentVariable("TAVONEL_RESOURCES");
    if (!env.isEmpty())
        return env;
    // The program's folder is known just when an application object exists; without one the source
    // tree's files are used.
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tavonel/resources");
        if (QFileInfo::exists(installed + QStringLiteral("/sysinit.ovl")))
            return QDir(installed).absolutePath();
    }
    return QStringLiteral(TAV_SOURCE_RESOURCES);
}

SitePrepared prepareSite(const QString& dir, const std::function<bool(QString&)>& buildDatabases)
{
    SitePrepared r;
    QDir d(dir);
    if (!d.exists() && !QDir().mkpath(dir)) {
        r.message = QStringLiteral("無法建立系統資料夾 %1").arg(dir);
        return r;
    }
    // Set before the checks, so that buildDatabases can already use site(); it stays set when the
    // folder is refused.
    site().setRoot(dir);
    if (QFileInfo::exists(resolveCaseInsensitive(d.absolutePath(), QStringLiteral("sysinit.ovl")))) {
        r.ok = true;
        return r;
    }
    // Hidden entries count too, so a folder holding nothing but a dot file is refused.
    if (!d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty()) {
        r.message = QStringLiteral("資料夾 %1 不是空的,也沒有設定檔 sysinit.ovl,不能作為系統資料夾。").arg(d.absolutePath());
        return r;
    }
    QString error;
    const QString res = resourcesDir();
    if (!copyTreeWithoutOverwrite(res, d.absolutePath(), error)) {
        r.message = error;
        return r;
    }
    for (const QString& f : kWorkingFolders)
        d.mkpath(f);
    // Runs after the copy and the working folders, so it finds both in place; an empty function
    // skips the step.
    if (buildDatabases && !buildDatabases(error)) {
        r.message = error;
        return r;
    }
    // The settings file marks a finished site, so it is written last and whole.
    const QString target = d.filePath(QStringLiteral("sysinit.ovl"));
    QFile shipped(res + QStringLiteral("/sysinit.ovl"));
    if (!shipped.open(QIODevice::ReadOnly) || !writeFileAtomically(target, shipped.readAll(), false, &error)) {
        r.message = QStringLiteral("無法寫入設定檔 %1 %2").arg(target, error);
        return r;
    }
    r.ok = true;
    r.made = true;
    return r;
}

}  // namespace tav::core
