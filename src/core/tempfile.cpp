/*
 * Builds temporary names and the folder for them from program globals, remembering issued names
 * for the life of the process.
 */
#include "core/tempfile.h"

#include "core/globals.h"
#include "core/site.h"

#include <QRandomGenerator>
#include <QSet>

namespace tav::core {

QString tempPath()
{
    QString p = globals().text(QStringLiteral("_xtemppath")).trimmed();
    // With one kind of separator left, the tests below need to look for "/" only.
    p.replace(QChar('\\'), QChar('/'));
    if (p.isEmpty())
        p = QStringLiteral("tmp/");
    if (!p.endsWith(QChar('/')))
        p += QChar('/');
    // A relative folder is resolved without its final slash, which is then put back: "tmp/" is
    // passed on as "tmp".
    return p.startsWith(QChar('/')) ? p : site().path(p.chopped(1)) + QChar('/');
}

QString tempfile(const QString& kind)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static QSet<QString> issued;
    QString name;
    do {
        name = QStringLiteral("_");
        for (int i = 0; i < 9; ++i)
            name += QChar(digits[QRandomGenerator::system()->bounded(36)]);
    } while (issued.contains(name));
    issued.insert(name);
    globals().setText(QStringLiteral("_xalias"), name);
    return kind.trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0 ? tempPath() + name : name;
}

}  // namespace tav::core
