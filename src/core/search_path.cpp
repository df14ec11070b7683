/*
 * Builds the ordered list of folders in which files are sought, and looks files up in it.
 * buildSearchPath only computes a list from the current globals and parameters; lookups use the
 * one last given to setSearchPath, which is empty until then. A later change to a parameter
 * therefore has no effect until the path is built and set again.
 */
#include "core/search_path.h"

#include "core/param_catalogue.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/site.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tav::core {

namespace {

QStringList g_path;

// The two parts are stretches of one path and are joined without a separator: "D:/er" and "p/data"
// give "D:/erp/data".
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
    if (!markIs(param::mark213_erpstock, "1"))
        return QString();
    return joinedFolder(mark(param::mark257_erpstockdir), mark(param::mark2_1_erpstockdir2));
}

QString linkedLedgerFolder()
{
    if (!markIs(param::mark333_erpgl, "1"))
        return QString();
    return joinedFolder(mark(param::mark334_erpgldir), mark(param::mark2_16_erpgldir2));
}

QStringList buildSearchPath()
{
    // The toolkit's own folders are those of the shipped installation files.
    QStringList path{resourcesDir() + QStringLiteral("/jpg"), resourcesDir() + QStringLiteral("/prg")};
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    // Doubled separators do no harm: "a,;b" splits into "a", "" and "b", and the empty piece is
    // left out.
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
        // The resolved name is tested too, so a folder without the file passes the search on to
        // the next.
        if (QFileInfo::exists(f))
            return f;
    }
    return QString();
}

}  // namespace tav::core
