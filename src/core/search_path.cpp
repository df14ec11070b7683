#include "core/search_path.h"

#include "core/globals.h"
#include "core/params.h"
#include "core/site.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tav::core {

namespace {

QStringList g_path;

QString joinedFolder(const QString& first, const QString& second)
{
    QString f = first.trimmed() + second.trimmed();
    f.replace(QChar('\\'), QChar('/'));
    return f;
}

// A folder of the list: absolute as written, otherwise in the site folder.
QString folderOf(const QString& entry)
{
    QString e = entry.trimmed();
    e.replace(QChar('\\'), QChar('/'));
    if (e.isEmpty())
        return QString();
    return QDir::isAbsolutePath(e) ? QDir::cleanPath(e) : site().path(e);
}

}  // namespace

QString linkedStockFolder()
{
    if (getmark(213, 1) != QLatin1String("1"))
        return QString();
    return joinedFolder(getmark(257, 15), get2mark(1, 15));
}

QString linkedLedgerFolder()
{
    if (getmark(333, 1) != QLatin1String("1"))
        return QString();
    return joinedFolder(getmark(334, 15), get2mark(16, 15));
}

QStringList buildSearchPath()
{
    // The toolkit's own folders are those of the shipped installation files.
    QStringList path{resourcesDir() + QStringLiteral("/jpg"), resourcesDir() + QStringLiteral("/prg")};
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString& entry : globals().text(QStringLiteral("_xsyspath")).trimmed().split(separators))
        if (const QString f = folderOf(entry); !f.isEmpty())
            path << f;
    for (const QString& linked : {linkedStockFolder(), linkedLedgerFolder()})
        if (const QString f = folderOf(linked); !f.isEmpty())
            path << f;
    return path;
}

void setSearchPath(const QStringList& folders) { g_path = folders; }

const QStringList& searchPath() { return g_path; }

QString findFile(const QString& name)
{
    const QString inSite = site().path(name);
    if (QFileInfo::exists(inSite))
        return inSite;
    for (const QString& folder : g_path) {
        const QString f = resolveCaseInsensitive(folder, name);
        if (QFileInfo::exists(f))
            return f;
    }
    return QString();
}

}  // namespace tav::core
