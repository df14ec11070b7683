/*
 * Carries the program from initialisation to its exit code. Once Init(1) has reported Ready, every
 * way out goes through Init(0), either directly or in shutDown(). The settings, the search path
 * and the databases are prepared before any window exists; the main window, menu and launcher
 * follow, and the event loop runs only if a required login succeeded.
 */
#include "core/windows/ledrix.h"

#include "core/param_catalogue.h"
#include "core/audit_log.h"
#include "core/global_catalogue.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/params.h"
#include "core/program_end.h"
#include "core/search_path.h"
#include "core/startup.h"
#include "core/window_registry.h"
#include "core/windows/launcher.h"
#include "core/windows/main_menu.h"
#include "core/windows/main_window.h"
#include "platform/ui/msgbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <memory>

namespace tav::core::windows {

namespace {

// Everything of the run that the shut-down takes down again.
void shutDown(std::unique_ptr<MainWindow> main)
{
    // The registered function refers to the event loop that is local to ledrix(), so it is
    // withdrawn before that loop goes away.
    setProgramEnd({});
    Init(0);
    WindowRegistry& reg = windowRegistry();
    // The open windows go first, and the registry and the message boxes let go of the main window
    // before it is destroyed below.
    reg.closeAll();
    reg.setWorkspace(nullptr);
    ui::setMainWindow(nullptr);
    if (main) {
        main->menuBar()->clear();
        main->setWindowTitle(QString());
        main->setWindowIcon(QIcon());
        main->allowClose();
        main->close();
    }
    main.reset();
    // The event loop has ended, so objects waiting for deleteLater() are deleted by this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int ledrix()
{
    switch (Init(1)) {
    case InitResult::Failed: return 1;
    case InitResult::Ended: return 0;
    case InitResult::Ready: break;
    }
    Globals& g = globals();
    g.setText(QStringLiteral("_xverno"), QString::fromLatin1(kProgramVersion));
    applyProgramFolderList(g);
    setSearchPath(buildSearchPath());
    archiveAuditLog();
    if (!openDatabases()) {
        Init(0);
        return 1;
    }

    // A false here ends the run with exit code 0, unlike databases that cannot be opened, which
    // give 1.
    if (!upgradeOnVersionChange()) {
        Init(0);
        return 0;
    }

    auto main = std::make_unique<MainWindow>();
    main->dress();
    WindowRegistry& reg = windowRegistry();
    reg.setWorkspace(main->workspace());
    ui::setMainWindow(main.get());
    main->show();

    g.setText(QStringLiteral("_xdtglist"), QStringLiteral("DBUSER"));
    g.setText(QStringLiteral("_xnowdtgno"), QStringLiteral("DBUSER"));
    g.set(QStringLiteral("_xdtgmark"), Value::number(0));

    QEventLoop loop;
    const auto exit = [&loop] { loop.quit(); };
    setProgramEnd(exit);
    bool lreadok = true;
    new MainMenu(main->menuBar(), reg, exit);
    // With the login switched off, lreadok stays true and no password window opens.
    if (markIs(core::param::mark40_login, "1"))
        lreadok = reg.open(QStringLiteral("getpass")).result == 1;
    new Launcher(main->workspace(), reg, exit);
    declareHandBackGlobals(g);
    // After a refused login the loop is skipped and the run goes straight to the shut-down.
    if (lreadok)
        loop.exec();
    shutDown(std::move(main));
    return 0;
}

}  // namespace tav::core::windows
