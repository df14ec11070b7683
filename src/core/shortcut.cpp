/*
 * Writes a desktop launcher file for a program in the desktop entry format. genlnk checks the
 * name, has desktopEntry build the text, writes it in one step and then marks the file executable.
 * The texts passed in go through entryValue, and the program first through execValue, since an
 * Exec line has quoting rules on top of the general ones.
 */
#include "core/shortcut.h"

#include "core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tav::core {

namespace {

// A value of a desktop entry: one line, backslashes and line ends escaped.
QString entryValue(const QString& text)
{
    QString v = text.trimmed();
    // Backslashes must be doubled first, or those added for the line ends and tabs below would be
    // doubled too.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    v.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    v.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return v;
}

// The program of an Exec line, quoted as the desktop entry rules ask: inside double quotes
// with " ` $ \ escaped, and % doubled so that no field code is read.
QString execValue(const QString& program)
{
    QString quoted;
    for (const QChar c : program.trimmed()) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // The two escapes stack, because a reader undoes the general one before the quoting: $ becomes
    // \$ here and \\$ in the file. The whole target is quoted as one word, so it may contain
    // blanks but cannot carry arguments.
    return entryValue(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

}  // namespace

QString desktopEntry(const QString& linkName, const QString& target, const QString& icon, const QString& workingFolder)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + entryValue(linkName) + QLatin1Char('\n');
    text += QStringLiteral("Comment=") + entryValue(QString::fromUtf8(shortcutDescription)) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + execValue(target) + QLatin1Char('\n');
    if (!workingFolder.trimmed().isEmpty())
        text += QStringLiteral("Path=") + entryValue(workingFolder) + QLatin1Char('\n');
    if (!icon.trimmed().isEmpty())
        text += QStringLiteral("Icon=") + entryValue(icon) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    return text;
}

bool genlnk(const QString& linkName, const QString& target, const QString& icon, const QString& workingFolder,
            QString* error, const QString& desktopFolder)
{
    const QString name = linkName.trimmed();
    // The name becomes a file name: a separator would put the file in another folder, and a
    // leading dot would hide it.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.'))) {
        if (error)
            *error = QStringLiteral("捷徑名稱不正確:") + linkName;
        return false;
    }
    const QString folder = desktopFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                                   : desktopFolder;
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(name + QStringLiteral(".desktop"));
    if (!writeFileAtomically(file, desktopEntry(name, target, icon, workingFolder).toUtf8(), false)) {
        if (error)
            *error = QStringLiteral("捷徑無法寫入:") + file;
        return false;
    }
    // Many desktops start a launcher only when it is executable; the rights it already has are
    // kept.
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

}  // namespace tav::core
