// The runtime's initialisation: the environment, the date layout, the working folders and
// the file search path.

#include "core/audit_log.h"
#include "core/global_catalogue.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/search_path.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/tempfile.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tav;
using core::globals;

namespace {

// Overwrites characters of a parameter string in place and saves the settings, so that the next
// Init finds them. Positions count from 1: {31, "2"} changes the character at index 30. A failed
// save ends this helper but not the test that called it.
void setMarks(const QList<std::pair<int, QString>>& marks, const QString& string = "_xsysmark")
{
    QString s = globals().text(string);
    for (const auto& [position, value] : marks)
        s.replace(position - 1, value.size(), value);
    globals().setText(string, s);
    ASSERT_TRUE(core::writeSettings(globals()));
}

}  // namespace

// Parameter 31 is picked up when Init starts a run, so each case has its own site and a full start
// and end. Blank and 0 both give the year of the Republic of China calendar: 2024 - 1911 = 113.
TEST(Init, DateLayoutOfParameter31)
{
    struct Case {
        const char* mark;
        const char* shown;
    };
    const QDate day(2024, 3, 15);
    for (const Case& c : {Case{" ", "113.03.15"}, Case{"0", "113.03.15"}, Case{"1", "03/15/2024"},
                          Case{"2", "2024/03/15"}, Case{"3", "15/03/2024"}}) {
        SCOPED_TRACE(c.mark);
        test::TempSite site;
        setMarks({{31, c.mark}});
        ASSERT_EQ(core::Init(1), core::InitResult::Ready);
        EXPECT_EQ(core::dateText(day), c.shown);
        EXPECT_EQ(core::textDate(c.shown), day) << "a composed date text reads back";
        // Ends the run before the site goes away; after the last case this also leaves the default
        // date layout that is checked below the loop.
        core::Init(0);
    }
    // The platform's defaults after the end: two-digit years.
    EXPECT_EQ(core::dateText(day), "03/15/24");
}

TEST(Init, TheStatusBarFollowsItsParameter)
{
    test::TempSite site;
    setMarks({{38, "1"}});
    ASSERT_EQ(core::Init(1), core::InitResult::Ready);
    EXPECT_TRUE(core::environment().statusBar);
    core::Init(0);
    // Init(0) has emptied the globals, so they are brought back before setMarks edits the
    // parameter string.
    ASSERT_TRUE(core::restoreGlobals(globals()));
    setMarks({{38, "0"}});
    ASSERT_EQ(core::Init(1), core::InitResult::Ready);
    EXPECT_FALSE(core::environment().statusBar);
    core::Init(0);
}

TEST(Init, WorkingFoldersAreMadeAndTheRunIsSetUp)
{
    test::TempSite site;
    // These folders are taken away first, so finding them later shows that Init made them.
    for (const char* f : {"upd", "bak", "tmp"})
        QDir(site.path(f)).removeRecursively();
    globals().setText("_xtemppath", "work/tmp/");
    ASSERT_TRUE(core::writeSettings(globals()));
    ASSERT_EQ(core::Init(1), core::InitResult::Ready);
    // "tmp" is missing from this list because the temporary path now points to work/tmp, a nested
    // folder that has to be made in full.
    for (const char* f : {"upd", "bak", "jpg", "prg", "work/tmp"})
        EXPECT_TRUE(QDir(site.path(f)).exists()) << f;
    EXPECT_EQ(globals().get("_xtoday").toDate(), QDate::currentDate());
    // The run's temporary file name lies in the configured folder and starts with an underscore.
    EXPECT_TRUE(globals().text("_xtfile").startsWith(site.path("work/tmp/_")));
    EXPECT_EQ(globals().text("_xdtglist"), "DBUSER");
    EXPECT_TRUE(globals().exists("_xnowpwd"));
    EXPECT_TRUE(globals().text("_xnowpwd").isEmpty());
    EXPECT_TRUE(core::environment().active);
    core::Init(0);
    EXPECT_FALSE(core::environment().active);
    EXPECT_TRUE(globals().names().isEmpty());
}

TEST(Init, Mode2RefreshesTheDateAndTouchesNoOtherGlobal)
{
    test::TempSite site;
    ASSERT_EQ(core::Init(1), core::InitResult::Ready);
    // An outdated date shows that mode 2 really sets it, and the user name stands for what a
    // running session has gathered and must not lose.
    globals().set("_xtoday", core::Value::date(QDate(2020, 1, 1)));
    globals().setText("_xnowuser", "clerk");
    core::Init(2);
    EXPECT_EQ(globals().get("_xtoday").toDate(), QDate::currentDate());
    EXPECT_EQ(globals().text("_xnowuser"), "clerk");
    core::Init(0);
}

TEST(SearchPath, FolderListThenLinkedFolders)
{
    test::TempSite site;
    ASSERT_EQ(core::Init(1), core::InitResult::Ready);
    // The folder list goes into effect before the path is built from it.
    core::applyProgramFolderList(globals());
    QStringList path = core::buildSearchPath();
    ASSERT_GE(path.size(), 9);
    EXPECT_EQ(path[2], site.path("data")) << "toolkit folders first, then _xsyspath";
    EXPECT_EQ(path.last(), site.path("lib"));

    // Parameter 213 on with both stretches blank adds nothing.
    QString s = globals().text("_xsysmark");
    // Positions count from 1 in the parameters and from 0 here, so parameter 213 is index 212. The
    // first half of the stock folder takes 15 characters from index 256; the replacement is
    // equally long, so nothing behind it moves.
    s.replace(212, 1, "1").replace(256, 15, QString(15, ' '));
    globals().setText("_xsysmark", s);
    globals().setText("_xsysmark2", QString(500, ' '));
    // The switch alone is not enough: with blank stretches there is no folder to add.
    EXPECT_EQ(core::linkedStockFolder(), QString());
    EXPECT_EQ(core::buildSearchPath(), path);

    // The stock folder is the two stretches joined; the ledger folder likewise.
    s.replace(256, 15, "/srv/erp       ");
    // The ledger folder has its own switch at index 332, with its first 15 characters right behind
    // it.
    s.replace(332, 1, "1").replace(333, 15, "/srv/gl        ");
    globals().setText("_xsysmark", s);
    // The second halves open the other string, 15 characters for stock and then 15 for the ledger;
    // the fill keeps it at 500. Without the padding, "/srv/erp" and "/stock" join to
    // /srv/erp/stock.
    globals().setText("_xsysmark2", QString("/stock         ") + QString("/data          ") + QString(470, ' '));
    EXPECT_EQ(core::linkedStockFolder(), "/srv/erp/stock");
    EXPECT_EQ(core::linkedLedgerFolder(), "/srv/gl/data");
    path = core::buildSearchPath();
    // Linked folders go to the end of the path, stock before ledger.
    EXPECT_EQ(path.mid(path.size() - 2), QStringList({"/srv/erp/stock", "/srv/gl/data"}));
    core::Init(0);
}

TEST(SearchPath, AFileIsFoundInTheSiteThenAlongThePath)
{
    test::TempSite site;
    // Folder and file are written here in another case than they are looked up below. They must
    // still be found, and the result carries the spelling on disk.
    QDir().mkpath(site.path("Lib"));
    QFile f(site.path("Lib/Extra.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    core::setSearchPath({core::site().path("data"), core::site().path("lib")});
    EXPECT_EQ(core::findFile("extra.txt"), site.path("Lib/Extra.TXT"));
    // This file lies in the site folder itself, which is not in the path set above, so the site is
    // searched as well.
    EXPECT_EQ(core::findFile("sysinit.ovl"), site.path("sysinit.ovl"));
    EXPECT_EQ(core::findFile("nothing.txt"), QString());
}

TEST(Init, Mode3IsTheStartWithoutSomeDefaultsFillingsAndTheAuditLog)
{
    // The same start is run in both modes; the fields hold what is expected to differ.
    struct Case {
        int mode;
        bool defaults;   // _xbkdir, _xbkdisk and _xlog_head given their defaults
        const char* programKind;
        bool auditLog;
    } cases[] = {{1, true, "DBF", true}, {3, false, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        test::TempSite site;
        // Settings that hold none of these, and ask for the audit log.
        for (const char* name : {"_xbkdisk", "_xbkdir", "_xlog_head", "_xprgver"})
            globals().remove(name);
        // Comes after the removals because it saves the settings: the missing names have to be
        // missing in the file too. Mark 104 asks for the audit log and mark 31 picks the date
        // layout checked below.
        setMarks({{104, "1"}, {31, "2"}});
        // An earlier log would make the check for its existence meaningless.
        QFile::remove(core::auditLogPath());
        for (const char* f : {"upd", "tmp"})
            QDir(site.path(f)).removeRecursively();

        ASSERT_EQ(core::Init(c.mode), core::InitResult::Ready);
        EXPECT_EQ(globals().get("_xbkdir").isSet(), c.defaults);
        EXPECT_EQ(globals().get("_xlog_head").isText(), c.defaults);
        if (c.defaults) {
            EXPECT_EQ(globals().text("_xbkdir"), "KV_BACK");
        }
        EXPECT_EQ(globals().text("_xprgver"), c.programKind);
        // Mark 104 is on in both cases, so in mode 3 the log is held back by the mode and not by
        // the parameter.
        EXPECT_EQ(core::auditLogExists(), c.auditLog);
        // What both modes do: the parameter strings, the run, the date layout, the folders.
        EXPECT_EQ(globals().text("_xsysmark2").left(400), QString(400, '0'));
        EXPECT_FALSE(globals().text("_xsysrunid").isEmpty());
        EXPECT_TRUE(globals().text("_xtfile").startsWith(core::tempPath()));
        EXPECT_EQ(core::dateText(QDate(2024, 3, 15)), "2024/03/15");
        for (const char* f : {"upd", "tmp"})
            EXPECT_TRUE(QDir(site.path(f)).exists()) << f;
        core::Init(0);
        EXPECT_TRUE(globals().names().isEmpty());
    }
}

TEST(Init, Mode3AlsoHandsOverToTheServiceConsole)
{
    test::TempSite site;
    // An empty file of this name in the site folder is enough to make Init hand over and return
    // Ended in place of Ready.
    QFile marker(site.path("sysinit.exe"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    test::Boxes boxes;
    boxes.expect("sysinit.exe");   // no console in this program: the marker is kept
    EXPECT_EQ(core::Init(3), core::InitResult::Ended);
    core::Init(0);
}
