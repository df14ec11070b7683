/*
 * Runs the real program and works it from inside its own event loop. Since ledrix() returns only
 * when the program ends, runProgram() starts a timer first, and the timer calls the test's steps.
 * The widgets are looked up afresh by running(), because the program may close them in between.
 */
#include "app/program.h"

#include "core/globals.h"
#include "core/settings_file.h"
#include "core/windows/ledrix.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace tav::test {

QAction* Running::bar(int pad, int position) const
{
    menu->refresh();
    return menu->action(pad, position);
}

void Running::exit() const { bar(10, 22)->trigger(); }

Running running()
{
    Running r;
    r.main = qobject_cast<core::windows::MainWindow*>(ui::mainWindow());
    if (!r.main)
        return r;
    r.menu = r.main->menuBar()->findChild<core::windows::MainMenu*>();
    r.launcher = r.main->workspace()->viewport()->findChild<core::windows::Launcher*>();
    return r;
}

int runProgram(const std::function<void()>& drive)
{
    // Polls until the program's event loop runs with the launcher up.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&poll, &drive] {
        const Running r = running();
        if (!r.launcher || !r.launcher->isVisible())
            return;
        // Stopped before drive(), which may run event loops of its own; another tick there would
        // start the steps a second time.
        poll.stop();
        drive();
        // With the program already ended by drive() there is no menu to find, and exit is skipped.
        if (const Running after = running(); after.menu)
            after.exit();
    });
    poll.start();
    return core::windows::ledrix();
}

void setMarkInSettings(int position, const QString& value)
{
    core::Globals& g = core::globals();
    QString s = g.text("_xsysmark");
    // Positions count from 1: position 3 with a one-character value overwrites index 2 and leaves
    // the other marks in place.
    s.replace(position - 1, value.size(), value);
    g.setText("_xsysmark", s);
    ASSERT_TRUE(core::writeSettings(g));
}

void setGlobalInSettings(const QString& name, const QString& value)
{
    core::globals().setText(name, value);
    ASSERT_TRUE(core::writeSettings(core::globals()));
}

QStringList openFilesUnder(const QString& folder)
{
    // The links under /proc/self/fd hold resolved paths, so a folder reached through a symbolic
    // link must be resolved too.
    const QString root = QFileInfo(folder).canonicalFilePath();
    QStringList open;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::NoDotAndDotDot | QDir::System | QDir::Files | QDir::Dirs)) {
        const QString target = fd.symLinkTarget();
        // The added slash keeps a sibling out: /tmp/site must not match /tmp/site2/a.
        if (target.startsWith(root + QLatin1Char('/')) || target == root)
            open << target;
    }
    return open;
}

}  // namespace tav::test
