// The program as a user meets it: started on a site folder, its main window, menu and
// launcher, windows opened by name, the upgrade question, the service console hand-off
// and a clean shut-down.

#include "app/program.h"
#include "core/globals.h"
#include "core/password.h"
#include "core/windows/getpass.h"
#include "platform/store/database.h"
#include "schema/builders.h"
#include "schema/store_catalogue.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "core/windows/ledrix.h"
#include "core/windows/register_windows.h"
#include "master/folder_copy.h"
#include "master/windows/pbackup.h"
#include "master/windows/register_windows.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/wait_window.h"
#include "support/boxes.h"
#include "support/temp_site.h"
#include "support/while_modal.h"

#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// A plain widget that keeps the arguments it was opened with. The registry factories below return
// it where a test needs a modeless window to open and be counted, with no page of its own.
class CellWindow : public QWidget {
public:
    explicit CellWindow(const core::WindowArgs& a) : args(a) { setObjectName("cellWindow"); }
    core::WindowArgs args;
};

// A modal window that closes itself as soon as it runs, counting its runs.
QWidget* selfClosingDialog(int& runs)
{
    auto* d = new QDialog;
    // The zero timer waits for an event loop, so the dialog is accepted once a loop runs and the
    // test does not hang on it. With `d` as the receiver, the call is dropped if the dialog is
    // deleted first.
    QTimer::singleShot(0, d, &QDialog::accept);
    // The count rises when the dialog is made, which is when the registry calls the factory, not
    // when the dialog closes.
    ++runs;
    return d;
}

// Reads the settings back from disk, not from core::globals(), because the globals are released
// when the program ends. Every variable looked up here is itself an object whose "v" holds the
// value. The open is checked with EXPECT since ASSERT cannot be used in a function that returns a
// value; a file that cannot be parsed gives an empty object.
QJsonObject settingsVars()
{
    QFile f(core::settingsPath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object().value("vars").toObject();
}

// `site` is a member, so its folder exists before SetUp builds the databases and is still there
// during TearDown. The tests change the settings or files of that site and then start the program
// on it.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        schema::installCatalogue();
        QString error;
        ASSERT_TRUE(schema::buildSiteDatabases(error)) << error.toStdString();
        // The registry is shared by the whole process. Assigning a new one drops what an earlier
        // test added, before the core windows and "ctm" go in.
        core::windowRegistry() = core::WindowRegistry();
        core::windows::registerWindows(core::windowRegistry());
        // The factory captures `this`, so it may be called only while the fixture lives; TearDown
        // replaces the registry before the fixture is destroyed.
        core::windowRegistry().add("ctm", core::WindowMode::Modeless, [this](const core::WindowArgs& a) {
            cells.append({a.pad, a.function});
            return new CellWindow(a);
        });
    }
    void TearDown() override { core::windowRegistry() = core::WindowRegistry(); }

    test::TempSite site;
    // The pad and function of each opening recorded by the fixture's "ctm" factory, and by
    // "outrecp" in the login test, in the order the windows were opened.
    QList<std::pair<int, int>> cells;
};

}  // namespace

TEST_F(Startup, ANewSiteShowsTheMainWindowMenuAndLauncherAndShutsDownClean)
{
    // The title is stored with spaces and the main window shows it without them: "台北 測試 公司" is
    // expected below as "台北測試公司".
    test::setGlobalInSettings("_xtitle", "台北 測試 公司");
    // Checked before the start, so that the empty text found later shows a real change and not a
    // note that was missing from the beginning.
    EXPECT_FALSE(ui::waitWindowText().isEmpty()) << "the site's build leaves its last note (\"Finished.\")";
    // A failed ASSERT inside the lambda leaves the lambda alone, not the test. The flag is set on
    // its last line and so tells whether the steps ran to their end.
    bool checked = false;
    const int code = test::runProgram([&] {
        const test::Running r = test::running();
        ASSERT_NE(r.main, nullptr);
        // No note of the build stays at the screen's corner once the program waits for the user.
        EXPECT_TRUE(ui::waitWindowText().isEmpty());
        // The note's window is looked for by object name among all widgets, hidden ones included,
        // because its text can be empty while its frame is still on the screen. Having no such
        // window passes as well.
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() == "waitWindow") {
                EXPECT_FALSE(w->isVisible());
            }
        }
        EXPECT_EQ(r.main->windowTitle(), "Tavonel(標準版) 公司名稱:台北測試公司   軟體版本:V03.00.0054");
        EXPECT_EQ(r.main->size(), QSize(800, 523));
        EXPECT_FALSE(r.main->windowIcon().isNull());
        EXPECT_EQ(r.main->menuBar()->actions().size(), 10);
        EXPECT_TRUE(r.launcher->isVisible());
        EXPECT_EQ(r.launcher->geometry(), r.main->workspace()->viewport()->rect());
        // The user cannot close the main window.
        EXPECT_FALSE(r.main->close());
        EXPECT_TRUE(r.main->isVisible());
        // The hand-back variables exist, not set.
        EXPECT_TRUE(core::globals().exists("cRecpno"));
        checked = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(ui::mainWindow(), nullptr);
    EXPECT_TRUE(core::globals().names().isEmpty()) << "the globals are released";
    EXPECT_EQ(test::openFilesUnder(site.root()), QStringList());
    // QDir::Hidden is added because AllEntries leaves hidden files out; a hidden temporary file
    // left behind must fail the test too.
    EXPECT_EQ(QDir(site.path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    for (const char* folder : {"upd", "bak", "jpg", "prg"})
        EXPECT_TRUE(QDir(site.path(folder)).exists()) << folder;
}

TEST_F(Startup, AWindowOpensFromTheMenuAndFromAHotspotWithItsCell)
{
    test::runProgram([&] {
        const test::Running r = test::running();
        ASSERT_TRUE(r.bar(6, 1)->isEnabled());
        // The trigger reaches the "ctm" factory through the registry before it returns, so `cells`
        // can be checked on the next line without turning the event loop.
        r.bar(6, 1)->trigger();
        ASSERT_EQ(cells.size(), 1);
        EXPECT_EQ(cells[0], std::make_pair(6, 1));
        EXPECT_FALSE(r.bar(6, 1)->isEnabled()) << "disabled while its window is open";
        // The hotspot leads to the same cell, pad 6 function 1, and opens a second window although
        // the menu entry is disabled by then. Both windows are counted in the workspace below.
        QTest::mouseClick(r.launcher->spot(2), Qt::LeftButton);
        ASSERT_EQ(cells.size(), 2);
        EXPECT_EQ(cells[1], std::make_pair(6, 1));
        EXPECT_EQ(r.main->workspace()->subWindowList().size(), 2);
        EXPECT_FALSE(r.bar(6, 3)->isEnabled()) << "goods: nothing registered";
    });
    EXPECT_EQ(core::windowRegistry().openCount("ctm"), 0) << "the shut-down closes every window";
    EXPECT_EQ(test::openFilesUnder(site.root()), QStringList());
}

TEST_F(Startup, TheLauncherExitSpotEndsTheProgram)
{
    bool ended = false;
    // The receiver of the connection. It is declared after `ended` and so destroyed before it,
    // which cuts the connection before the captured flag goes out of scope.
    QObject watcher;
    test::runProgram([&] {
        const test::Running r = test::running();
        QObject::connect(r.main, &QObject::destroyed, &watcher, [&] { ended = true; });
        // The launcher can still be asked for its visibility after this click, so it is hidden at
        // once but not yet deleted; the end of the main window is checked after the run.
        r.launcher->click(1);
        EXPECT_FALSE(r.launcher->isVisible()) << "the launcher closes first";
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(ui::mainWindow(), nullptr);
}

TEST_F(Startup, UpgradeQuestionOnlyWhenParameter105IsZeroAndTheVersionChanged)
{
    int runs = 0;
    // Added to the fixture's registry once and used by all the cases, so `runs` is captured by
    // reference and set back to 0 for each case.
    core::windowRegistry().add("autondx", core::WindowMode::Modal, [&](const core::WindowArgs&) {
        return selfClosingDialog(runs);
    });
    struct Case {
        const char* mark105;
        const char* oldVersion;   // nullptr: never stored
        bool asks;
    };
    // With parameter 105 at "0", the stored 03.00.0054 equals the running version and nothing is
    // asked, while 03.00.0052 or no stored version counts as a change. A blank or "1" in the
    // parameter keeps the question away even when the version differs.
    const Case cases[] = {
        {"0", "03.00.0054", false}, {" ", "03.00.0052", false}, {"1", nullptr, false},
        {"0", "03.00.0052", true},  {"0", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mark105) + " " + (c.oldVersion ? c.oldVersion : "not set"));
        // Each case has its own site, because an accepted upgrade writes the new version into the
        // settings and would change what the next case starts from.
        test::TempSite fresh;
        QString error;
        ASSERT_TRUE(schema::buildSiteDatabases(error)) << error.toStdString();
        test::setMarkInSettings(105, c.mark105);
        if (c.oldVersion)
            test::setGlobalInSettings("_xoldverno", c.oldVersion);
        else
            core::globals().set("_xoldverno", core::Value()), core::writeSettings(core::globals());
        runs = 0;
        test::Boxes boxes;
        if (c.asks)
            boxes.expect("請確認已先作備份及所有使用者已離線,是否繼續", ui::IDYES).expect("版本已更新為03.00.0054");
        EXPECT_EQ(test::runProgram([] {}), 0);
        EXPECT_EQ(runs, c.asks ? 1 : 0);
        if (c.asks) {
            // Read from the settings file after the program has ended, so the new version must
            // have reached the disk and not just the globals.
            EXPECT_EQ(settingsVars().value("_xoldverno").toObject().value("v").toString(), "03.00.0054");
        }
    }
}

TEST_F(Startup, ARefusedUpgradeEndsAtOnceAndKeepsTheOldVersion)
{
    test::setMarkInSettings(105, "0");
    test::setGlobalInSettings("_xoldverno", "03.00.0052");
    test::Boxes boxes;
    boxes.expect("是否繼續", ui::IDNO).expect("請重新確認後再執行本系統!");
    bool ran = false;
    // A refusal is an ordinary end with code 0, unlike the damaged database below, which gives 1.
    // The stored version stays 03.00.0052, so by the case table above the next start would ask
    // again.
    EXPECT_EQ(test::runProgram([&] { ran = true; }), 0);
    EXPECT_FALSE(ran) << "no main window";
    EXPECT_EQ(settingsVars().value("_xoldverno").toObject().value("v").toString(), "03.00.0052");
}

TEST_F(Startup, WithoutTheMaintenanceWindowTheVersionIsNotRecorded)
{
    // This test adds no "autondx", unlike the one with the case table. The accepted upgrade has no
    // window to run, so the user is told, the old version stays and the program starts all the
    // same.
    test::setMarkInSettings(105, "0");
    test::setGlobalInSettings("_xoldverno", "03.00.0052");
    test::Boxes boxes;
    boxes.expect("是否繼續", ui::IDYES).expect("資料庫未更新");
    bool ran = false;
    test::runProgram([&] { ran = true; });
    EXPECT_TRUE(ran) << "the program goes on";
    EXPECT_EQ(settingsVars().value("_xoldverno").toObject().value("v").toString(), "03.00.0052");
}

TEST_F(Startup, ADamagedDatabaseIsNamedAndTheProgramStops)
{
    // Two kinds of damage with different reasons in the message: a file of no bytes is called
    // empty, and 2048 bytes of 0x7f are called not a database file.
    struct Case {
        const char* database;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"tax", QByteArray(""), "檔案是空的"},
        {"st", QByteArray(""), "檔案是空的"},
        {"ga", QByteArray(2048, '\x7f'), "不是資料庫檔案"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        const QString file = QDir(core::site().dataDir()).filePath(QString::fromLatin1(c.database) + ".db");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The sound bytes are kept and put back at the end of the round. Otherwise the first
        // damaged file would still stop the start in the later rounds, and the message would name
        // the wrong database.
        const QByteArray good = f.readAll();
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        {
            // The inner block ends the box expectations of this round before the file is restored.
            test::Boxes boxes;
            // For the first case the expected text is "資料庫tax已損壞(檔案是空的". It stops before the
            // closing bracket, as a part of the message is enough to match.
            boxes.expect(QString("資料庫%1已損壞(%2").arg(c.database, QString::fromUtf8(c.why)));
            bool ran = false;
            EXPECT_EQ(test::runProgram([&] { ran = true; }), 1);
            EXPECT_FALSE(ran) << "no main window";
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Stopping must not repair, rebuild or truncate the file; what is left in it may be all
        // the user has.
        EXPECT_EQ(f.readAll(), c.bytes) << "the damaged file is left as it was";
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(good);
        f.close();
    }
    // With all three files restored the program starts again, which shows that the damage alone
    // had stopped it.
    bool ran = false;
    test::runProgram([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(Startup, TheServiceConsoleMarkerRunsTheConsoleInsteadOfTheProgram)
{
    int runs = 0;
    core::windowRegistry().add("kvtool", core::WindowMode::Modal, [&](const core::WindowArgs&) {
        return selfClosingDialog(runs);
    });
    // The marker is an empty file; its presence in the site folder is enough to call for the
    // console.
    QFile marker(site.path("sysinit.exe"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    bool ran = false;
    EXPECT_EQ(test::runProgram([&] { ran = true; }), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ran) << "no menu, no launcher";
    // The marker is removed once the console has run. If it stayed, the next start would open the
    // console again.
    EXPECT_FALSE(QFile::exists(site.path("sysinit.exe")));
    // The next start runs normally.
    test::runProgram([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(Startup, WithoutAConsoleTheMarkerIsKeptAndTheUserTold)
{
    core::windowRegistry() = core::WindowRegistry();   // a program without the console
    // The name is in capitals here and in small letters in the test before, so the start has to
    // find the marker in either spelling.
    QFile marker(site.path("SYSINIT.EXE"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    test::Boxes boxes;
    boxes.expect("sysinit.exe");
    bool ran = false;
    test::runProgram([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QFile::exists(site.path("SYSINIT.EXE")));
}

namespace {

// Adds a user with rights rows to the site's tax database.
void addUser(const QString& logno, const QString& password, const QList<std::pair<QString, QString>>& rights)
{
    store::ConnectOptions options;
    options.dataDir = core::site().dataDir();
    // The site's databases are already built; with `create` off, a wrong folder makes the open
    // fail and not produce new empty files.
    options.create = false;
    store::Connection& c = store::connection();
    // A failed ASSERT returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(c.open(options)) << c.lastError().toStdString();
    // The table holds the hash, made by the program's own hashPassword, so that the login can
    // compare it with what is typed.
    ASSERT_TRUE(c.exec("INSERT INTO usermark (logno, logid) VALUES (?, ?)", {logno, core::hashPassword(password)}));
    for (const auto& [funno, usright] : rights)
        ASSERT_TRUE(c.exec("INSERT INTO useritem (logno, funno, usright) VALUES (?, ?, ?)", {logno, funno, usright}));
    // The shared connection is closed so that the program starts without one left open by the
    // preparation.
    c.close();
}

// Answers the login window, once it is up, with `steps` in turn.
void whenLoginShows(const std::function<void(core::windows::getpass&)>& steps)
{
    // The timer is on the heap because this function returns before the login window exists. It
    // polls, since that window runs a modal loop inside the program's start, where the test has no
    // other way in. `steps` is copied into the lambda, as the caller's function object is gone by
    // then.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, steps] {
        auto* login = qobject_cast<core::windows::getpass*>(QApplication::activeModalWidget());
        if (!login)
            return;
        // Stopped before the steps run: a message box they raise turns the event loop, and another
        // tick would answer the login a second time. deleteLater keeps the timer alive while its
        // own handler is still running.
        poll->stop();
        poll->deleteLater();
        steps(*login);
    });
    poll->start();
}

// setText replaces the whole content, so the function can be called again on the same window after
// a refusal. Nothing is submitted until the click on `enter`.
void type(core::windows::getpass& login, const QString& id, const QString& password)
{
    login.findChild<QLineEdit*>("logno")->setText(id);
    login.findChild<QLineEdit*>("logid")->setText(password);
    QTest::mouseClick(login.findChild<QPushButton*>("enter"), Qt::LeftButton);
}

}  // namespace

TEST_F(Startup, LoginWithAWrongThenTheRightPasswordAndTheRightsOfTheUser)
{
    core::windowRegistry().add("outrecp", core::WindowMode::Modeless, [this](const core::WindowArgs& a) {
        cells.append({a.pad, a.function});
        return new CellWindow(a);
    });
    // A right is keyed by pad and function, "06-01" for pad 6 function 1. The first digit decides
    // whether the window may be opened: the 1 of "01-01" leaves its menu entry enabled, the 0 of
    // "06-01" disables it.
    addUser("ann", "Secret1", {{"01-01", "1111111111"}, {"06-01", "0111111111"}});
    test::setMarkInSettings(40, "1");
    test::Boxes boxes;
    boxes.expect("密碼不符;請重新輸入");
    whenLoginShows([](core::windows::getpass& login) {
        // Both attempts go to the same window, which stays open after the box about the wrong
        // password.
        type(login, "ann", "wrong");
        type(login, "ann", "Secret1");
    });
    bool ran = false;
    test::runProgram([&] {
        ran = true;
        const test::Running r = test::running();
        EXPECT_EQ(core::globals().text("_xnowuser"), "ann");
        EXPECT_FALSE(r.bar(6, 1)->isEnabled()) << "the right begins with 0";
        QTest::mouseClick(r.launcher->spot(2), Qt::LeftButton);
        EXPECT_TRUE(cells.isEmpty()) << "the hotspot does nothing without the right";
        ASSERT_TRUE(r.bar(1, 1)->isEnabled());
        r.bar(1, 1)->trigger();
        ASSERT_EQ(cells.size(), 1);
        EXPECT_EQ(cells[0], std::make_pair(1, 1));
        EXPECT_FALSE(r.bar(1, 1)->isEnabled()) << "disabled while open";
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(test::openFilesUnder(site.root()), QStringList());
    EXPECT_EQ(QDir(site.path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST_F(Startup, AGivenUpLoginSkipsTheEventLoop)
{
    test::setMarkInSettings(40, "1");
    // Giving up ends the start with code 0, as a refused upgrade does, and the step handed to
    // runProgram is not called.
    whenLoginShows([](core::windows::getpass& login) { login.giveUp(); });
    bool ran = false;
    EXPECT_EQ(test::runProgram([&] { ran = true; }), 0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(ui::mainWindow(), nullptr);
    EXPECT_EQ(test::openFilesUnder(site.root()), QStringList());
}

// A restore replaces the tables under the running program: the program ends, as it says,
// and does not go on over its closed databases.
TEST_F(Startup, ARestoreEndsTheRunningProgram)
{
    master::windows::registerWindows(core::windowRegistry());
    {
        test::Boxes boxes;
        boxes.expect("資料庫備份完成，請重新進入系統");
        // The backup comes first because the restore below needs a copy in "bak" to read from.
        ASSERT_EQ(master::copyFolder({master::FolderCopyKind::Backup, core::site().dataDir(), site.path("bak"), {}}),
                  master::FolderCopyOutcome::Done);
    }
    bool restored = false;
    bool stillRunning = false;
    // Were the end not to take, this ends the test's program (its windows first).
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stillRunning = true;
        // A modal window is closed before the program is told to exit, since its own loop would
        // otherwise keep the outer one from returning.
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->done(QDialog::Rejected);
        if (const test::Running r = test::running(); r.menu)
            r.exit();
    });
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const test::Running r = test::running();
        if (!r.launcher || !r.launcher->isVisible())
            return;
        // Stopped before the restore window opens, because that window runs an event loop in which
        // this timer would fire again and open a second one.
        poll.stop();
        // The ten seconds count from here, so a slow start of the program does not use them up.
        watchdog.start(10000);
        restored = test::whileModal<master::windows::pbackup>(
            [] { core::windowRegistry().open("preduce", {10, 10, {}}); },
            [](master::windows::pbackup& w) {
                test::Boxes boxes;
                boxes.expect("請確定其他人員已離開系統", ui::IDYES).expect("資料庫還原成功，請重新進入系統");
                w.Scmdbtn1->click();
            });
    });
    poll.start();
    // Blocks until the program has ended, which is why both timers are set up beforehand and the
    // results are looked at afterwards.
    EXPECT_EQ(core::windows::ledrix(), 0);
    EXPECT_TRUE(restored);
    // The exit code alone would not tell a real end from one forced by the watchdog; this flag
    // does.
    EXPECT_FALSE(stillRunning) << "the program went on after the restore";
    EXPECT_EQ(ui::mainWindow(), nullptr);
    EXPECT_EQ(test::openFilesUnder(site.root()), QStringList());
}
