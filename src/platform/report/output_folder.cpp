/*
 * Keeps two folders for the whole process, a start folder and the last one used, and answers with
 * the last, then the start, then the current directory.
 */
#include "platform/report/output_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace tav::report {

namespace {

QString& startFolder()
{
    static QString folder;
    return folder;
}

QString& lastFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

QString outputFolder()
{
    if (!lastFolder().isEmpty())
        return lastFolder();
    return startFolder().isEmpty() ? QDir::currentPath() : startFolder();
}

void setOutputStartFolder(const QString& folder)
{
    startFolder() = QDir(folder).absolutePath();
    // Forgetting the last folder lets the new start folder take effect at once.
    lastFolder().clear();
}

void noteOutputFolder(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    const QFileInfo f(path.trimmed());
    // A path that is not an existing folder counts as a file, so its parent is kept.
    lastFolder() = f.isDir() ? f.absoluteFilePath() : f.absolutePath();
}

void placeFileBox(QPrintDialog& dialog, const QPrinter& printer)
{
    // The platform's dialog names its file box "filename" and fills it with a name in the
    // home folder.
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!box || !printer.outputFileName().isEmpty())
        return;
    // Only the folder changes; the file name the dialog proposed stays.
    box->setText(QDir(outputFolder()).filePath(QFileInfo(box->text()).fileName()));
}

}  // namespace tav::report
