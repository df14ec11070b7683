/*
 * Launches an external program from the configured folder and holds the caller until it ends. The
 * configured command is split into words, the program's path is added last, and the first word is
 * what gets started. A local event loop then waits for the end or for a failed start.
 */
#include "core/windows/tax_program.h"

#include "core/globals.h"
#include "core/site.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>

namespace tav::core::windows {

QString taxProgramFolder()
{
    QString dir = globals().text(QStringLiteral("_xblrdir")).trimmed();
    dir.replace(QChar('\\'), QChar('/'));
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.wine/drive_c/tvis/BLR/BIN");
    return QDir::cleanPath(dir);
}

bool runTaxProgram(const QString& program)
{
    const QString folder = taxProgramFolder();
    const QString file = resolveCaseInsensitive(folder, program);
    if (!QFileInfo(file).isFile()) {
        ui::msgbox(QStringLiteral("W找不到國稅局的程式 %1;請先安裝國稅局的申報軟體,"
                                  "並在變數 _xblrdir 設定其所在的資料夾。")
                       .arg(QDir::toNativeSeparators(file)));
        return false;
    }
    QStringList command = QProcess::splitCommand(globals().text(QStringLiteral("_xblrrun")).trimmed());
    command << file;
    // With _xblrrun empty the list holds just the file, so the program itself is started; with
    // "wine" there, wine is started and the file is its argument.
    const QString runner = command.takeFirst();

    QProcess process;
    process.setWorkingDirectory(QFileInfo(file).absolutePath());
    process.setProgram(runner);
    process.setArguments(command);
    QEventLoop wait;
    bool started = true;
    QObject::connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            started = false;
            wait.quit();
        }
    });
    // The main window takes no input until the program ends, but stays painted.
    QPointer<QWidget> main = ui::mainWindow();
    if (main)
        main->setEnabled(false);
    process.start();
    // A failed start can be reported inside start(), and quit() has no effect on a loop that is
    // not running yet; entering it then would wait forever.
    if (started && process.state() != QProcess::NotRunning)
        wait.exec();
    if (main)
        main->setEnabled(true);
    if (!started) {
        ui::msgbox(QStringLiteral("W無法執行 %1(%2);請確認已安裝執行 Windows 程式的相容層,"
                                  "或在變數 _xblrrun 設定執行的指令。")
                       .arg(runner, process.errorString()));
        return false;
    }
    // True means started and ended; the exit code is not looked at.
    return true;
}

}  // namespace tav::core::windows
