// The backup and the restore of the data folder on a filled site: round trips, the
// refusals (every file as it was), and a restore cut off by SIGKILL.

#include "core/site.h"
#include "master/folder_copy.h"
#include "platform/store/database.h"
#include "schema/rebuild.h"
#include "support/site_files.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/damaged_page.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <gtest/gtest.h>

namespace tav::master::test {
using tav::test::fingerprint;
using tav::test::marks;
using tav::test::writeMarks;
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBackupDone = S("資料庫備份完成，請重新進入系統");
const QString kRestoreDone = S("資料庫還原成功，請重新進入系統");

class FolderCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        writeMarks(data(), S("L"));
    }
    QString data() const { return core::site().dataDir(); }
    QString bak() const { return core::site().path(S("bak")); }

    static FolderCopyOutcome run(FolderCopyKind kind, const QString& source, const QString& target)
    {
        return copyFolder({kind, source, target, {}});
    }
    // A backup of the data folder into bak with the marks "B", the data then marked "L" again.
    void makeBackupMarked()
    {
        writeMarks(data(), S("B"));
        {
            tav::test::Boxes boxes;
            boxes.expect(kBackupDone);
            ASSERT_EQ(run(FolderCopyKind::Backup, data(), bak()), FolderCopyOutcome::Done);
        }
        writeMarks(data(), S("L"));
    }
    QStringList datedIn(const QString& dir) const
    {
        return QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(QRegularExpression(S(R"(^\d{8}_\d{6})")));
    }

    tav::test::TempSite site;
};

// The old copy is set aside until the new one is whole, then removed: the backup folder
// does not grow by a copy at each backup. A dated folder of another tool stays.
TEST_F(FolderCopyTest, BackupCopiesTheDataAndSettingsAndRemovesOnlyWhatItSetAside)
{
    tav::test::writeFile(bak() + S("/old.txt"), "older file");
    ASSERT_TRUE(QDir().mkpath(bak() + S("/sub")));
    tav::test::writeFile(bak() + S("/sub/kept.txt"), "in a subfolder");
    const QString others = bak() + S("/20240101_120000");
    ASSERT_TRUE(QDir().mkpath(others));
    tav::test::writeFile(others + S("/tax.db"), "the maintenance window's copy");
    {
        tav::test::Boxes boxes;
        boxes.expect(kBackupDone);
        // Without the final separator, as with it.
        EXPECT_EQ(run(FolderCopyKind::Backup, S("  ") + data(), bak() + S("  ")), FolderCopyOutcome::Done);
    }
    EXPECT_EQ(marks(bak()), S("tax=L,st=L,ga=L"));
    EXPECT_EQ(tav::test::readFile(bak() + S("/sysinit.ovl")), tav::test::readFile(site.path(S("sysinit.ovl"))));
    EXPECT_FALSE(QFileInfo::exists(bak() + S("/old.txt")));
    EXPECT_TRUE(QFileInfo::exists(bak() + S("/sub/kept.txt")));
    EXPECT_EQ(datedIn(bak()), QStringList{S("20240101_120000")});
    EXPECT_EQ(tav::test::readFile(others + S("/tax.db")), "the maintenance window's copy");
    EXPECT_FALSE(QFileInfo::exists(schema::rebuildFolder(bak())));
    // A second backup over the first leaves it as one copy.
    {
        tav::test::Boxes boxes;
        boxes.expect(kBackupDone);
        EXPECT_EQ(run(FolderCopyKind::Backup, data(), bak()), FolderCopyOutcome::Done);
    }
    EXPECT_EQ(datedIn(bak()), QStringList{S("20240101_120000")});
    EXPECT_EQ(marks(bak()), S("tax=L,st=L,ga=L"));
    // The program goes on with its connection.
    EXPECT_TRUE(store::connection().isOpen());
}

TEST_F(FolderCopyTest, RestoreBringsTheBackupBackAndTheSettingsIntoTheSiteFolder)
{
    makeBackupMarked();
    tav::test::writeFile(bak() + S("/sysinit.ovl"), R"({"format": "tavonel-settings", "version": 1, "vars": {}})");
    tav::test::writeFile(data() + S("/extra.txt"), "not in the backup");
    const QByteArray oldSettings = tav::test::readFile(site.path(S("sysinit.ovl")));
    {
        tav::test::Boxes boxes;
        boxes.expect(kRestoreDone);
        EXPECT_EQ(run(FolderCopyKind::Restore, QDir::toNativeSeparators(bak()) + S("\\"), data()),
                  FolderCopyOutcome::Done);
    }
    EXPECT_EQ(marks(data()), S("tax=B,st=B,ga=B"));
    EXPECT_FALSE(QFileInfo::exists(data() + S("/extra.txt")));
    EXPECT_FALSE(QFileInfo::exists(data() + S("/sysinit.ovl")));
    EXPECT_EQ(tav::test::readFile(site.path(S("sysinit.ovl"))), tav::test::readFile(bak() + S("/sysinit.ovl")));
    // The old set, set aside under bak while the new one was put in place, is gone once the
    // restore is complete and checked.
    EXPECT_EQ(datedIn(bak()), QStringList());
    EXPECT_EQ(marks(bak()), S("tax=B,st=B,ga=B"));
    // The program is to end: its connection stays closed.
    EXPECT_FALSE(store::connection().isOpen());
}

TEST_F(FolderCopyTest, ARestoreWithoutSettingsLeavesTheSiteSettingsAsTheyWere)
{
    makeBackupMarked();
    ASSERT_TRUE(QFile::remove(bak() + S("/sysinit.ovl")));
    const QByteArray settings = tav::test::readFile(site.path(S("sysinit.ovl")));
    tav::test::Boxes boxes;
    boxes.expect(kRestoreDone);
    EXPECT_EQ(run(FolderCopyKind::Restore, bak(), data()), FolderCopyOutcome::Done);
    EXPECT_EQ(tav::test::readFile(site.path(S("sysinit.ovl"))), settings);
    EXPECT_EQ(marks(data()), S("tax=B,st=B,ga=B"));
}

// Each refusal shows its message and leaves every file of the site as it was.
TEST_F(FolderCopyTest, RefusalsLeaveEveryFileAsItWas)
{
    makeBackupMarked();
    ASSERT_TRUE(QDir().mkpath(site.path(S("empty"))));
    ASSERT_TRUE(QDir().mkpath(data() + S("/inner")));
    struct Case {
        FolderCopyKind kind;
        QString source, target, message;
    };
    const QString missing = site.path(S("nosuch"));
    const Case cases[] = {
        {FolderCopyKind::Backup, S("   "), bak(), S("目錄不可為空白，請輸入")},
        {FolderCopyKind::Restore, bak(), S(""), S("目錄不可為空白，請輸入")},
        {FolderCopyKind::Backup, missing, bak(), S("資料庫來源目錄不存在，請先建立")},
        {FolderCopyKind::Backup, data(), missing, S("資料庫存放目錄不存在，請先建立")},
        {FolderCopyKind::Restore, missing, data(), S("資料庫存放目錄不存在，請先建立")},
        {FolderCopyKind::Restore, bak(), missing, S("資料庫還原目錄不存在，請先建立")},
        {FolderCopyKind::Backup, data(), data() + S("/"), S("不可相同")},
        {FolderCopyKind::Backup, data(), data() + S("/inner"), S("不可相同")},
        {FolderCopyKind::Backup, data(), site.root(), S("不可相同")},
        {FolderCopyKind::Restore, bak(), site.root(), S("不可相同")},
        {FolderCopyKind::Restore, site.path(S("empty")), data(), S("沒有資料庫")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " -> " + c.target.toStdString());
        const auto before = fingerprint(site.root());
        {
            tav::test::Boxes boxes;
            boxes.expect(c.message);
            EXPECT_EQ(run(c.kind, c.source, c.target), FolderCopyOutcome::Refused);
        }
        EXPECT_EQ(fingerprint(site.root()), before);
    }
}

// A damaged header or damaged pages: the restore says the database is damaged, and nothing
// of the site changes.
TEST_F(FolderCopyTest, ADamagedDatabaseInTheBackupIsNotRestored)
{
    makeBackupMarked();
    const QString st = bak() + S("/st.db");
    const QByteArray sound = tav::test::readFile(st);
    QByteArray pages = sound;
    // The schema is left whole; the first page of the customer table is overwritten.
    int page = 0, root = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(st).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT (SELECT page_size FROM pragma_page_size), rootpage FROM sqlite_master "
                                         "WHERE name = 'ctm'", -1, &q, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        page = sqlite3_column_int(q, 0);
        root = sqlite3_column_int(q, 1);
        sqlite3_finalize(q);
        sqlite3_close(db);
    }
    ASSERT_GT(root, 1);
    for (int i = (root - 1) * page; i < root * page; ++i)
        pages[i] = char(0xA5 ^ (i & 0xFF));
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;
    };
    for (const Case& c : {Case{"empty", QByteArray(), "檔案是空的"}, Case{"pages", pages, "資料庫檢查未通過"}}) {
        SCOPED_TRACE(c.what);
        tav::test::writeFile(st, c.bytes);
        const auto before = fingerprint(site.root());
        {
            tav::test::Boxes boxes;
            boxes.expect(S("資料庫") + S("ST") + S("已損壞(") + S(c.reason));
            EXPECT_EQ(run(FolderCopyKind::Restore, bak(), data()), FolderCopyOutcome::Refused);
        }
        EXPECT_EQ(fingerprint(site.root()), before);
        EXPECT_EQ(marks(data()), S("tax=L,st=L,ga=L"));
    }
}

// Another workstation in the system: nothing is copied, every file stays.
TEST_F(FolderCopyTest, ADatabaseInUseElsewhereStopsTheRestoreWithNothingChanged)
{
    makeBackupMarked();
    const QString release = site.path(S("release"));
    tav::test::ChildProcess other(S("FolderCopyChild.UseTheData"), {site.root(), release});
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(other.waitForLine(S("open"))) << other.output().toStdString();
    const auto before = fingerprint(site.root());
    {
        tav::test::Boxes boxes;
        boxes.expect(bak() + S("資料被暫用，請確定其他人都退出系統"));
        EXPECT_EQ(run(FolderCopyKind::Restore, bak(), data()), FolderCopyOutcome::Failed);
    }
    EXPECT_EQ(fingerprint(site.root()), before);
    EXPECT_EQ(marks(data()), S("tax=L,st=L,ga=L"));
    tav::test::writeFile(release, "go");
    ASSERT_TRUE(other.waitForFinished());
}

// A restore ended by SIGKILL at each step: after the next start's settling the data folder
// holds the old set or the new set, whole, and the settings file goes with it.
TEST_F(FolderCopyTest, ARestoreKilledHalfWayLeavesTheOldSetOrTheNewSetWhole)
{
    makeBackupMarked();
    tav::test::writeFile(bak() + S("/sysinit.ovl"), R"({"format": "tavonel-settings", "version": 1, "vars": {}})");
    const QByteArray oldSettings = tav::test::readFile(site.path(S("sysinit.ovl")));
    store::connection().close();
    struct Case {
        const char* step;
        const char* expected;
    };
    // "copying": the first database copied into the staging folder, the others not yet.
    for (const Case& c : {Case{"copying", "tax=L,st=L,ga=L"}, Case{"staged", "tax=L,st=L,ga=L"},
                          Case{"noted", "tax=B,st=B,ga=B"}}) {
        SCOPED_TRACE(c.step);
        tav::test::ChildProcess restorer(S("FolderCopyChild.RestoreUntil"), {site.root(), S(c.step)});
        ASSERT_TRUE(restorer.start());
        ASSERT_TRUE(restorer.waitForLine(S(c.step))) << restorer.output().toStdString();
        restorer.kill();
        ASSERT_TRUE(restorer.waitForFinished());

        QString error;
        ASSERT_TRUE(schema::settleRebuildAtStart(data(), &error)) << error.toStdString();
        EXPECT_EQ(marks(data()), S(c.expected));
        EXPECT_TRUE(QFileInfo::exists(site.path(S("sysinit.ovl"))));
        EXPECT_FALSE(QFileInfo::exists(schema::rebuildFolder(data())));
        const bool restored = std::string(c.step) == "noted";
        EXPECT_EQ(tav::test::readFile(site.path(S("sysinit.ovl"))),
                  restored ? tav::test::readFile(bak() + S("/sysinit.ovl")) : oldSettings);
    }
}

// Killed with the first new database already in place: the start finishes the rest.
TEST_F(FolderCopyTest, ARestoreKilledAfterItsFirstFileIsFinishedAtTheStart)
{
    makeBackupMarked();
    store::connection().close();
    tav::test::ChildProcess restorer(S("FolderCopyChild.RestoreUntil"), {site.root(), S("noted")});
    ASSERT_TRUE(restorer.start());
    ASSERT_TRUE(restorer.waitForLine(S("noted"))) << restorer.output().toStdString();
    restorer.kill();
    ASSERT_TRUE(restorer.waitForFinished());
    const QString staged = schema::rebuildFolder(data());
    ASSERT_TRUE(QFile::remove(data() + S("/ga.db")));
    ASSERT_TRUE(QFile::rename(staged + S("/ga.db"), data() + S("/ga.db")));
    EXPECT_EQ(marks(data()), S("tax=L,st=L,ga=B"));

    QString error;
    ASSERT_TRUE(schema::settleRebuildAtStart(data(), &error)) << error.toStdString();
    EXPECT_EQ(marks(data()), S("tax=B,st=B,ga=B"));
    EXPECT_FALSE(QFileInfo::exists(staged));
}

// A copy that fails for want of room says so after the step's own lead, and leaves the
// target as it was. The room runs out for real: the child copies under a file size limit
// smaller than the databases (its signal ignored, as a full disk leaves the program running),
// so that the operating system refuses the writes.
TEST_F(FolderCopyTest, ACopyThatRunsOutOfRoomSaysSoAndChangesNothing)
{
    makeBackupMarked();
    store::connection().close();
    const qint64 limit = QFileInfo(data() + S("/tax.db")).size() / 2;
    struct Case {
        const char* kind;
        QString source, target;
        QString said;
    };
    const Case cases[] = {
        {"backup", data(), bak(), S("S ") + data() + S("備份不成功(磁碟或資料夾已滿),資料未變動")},
        {"restore", bak(), data(), S("W ") + bak() + S("還原不成功(磁碟或資料夾已滿),資料未變動")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto before = fingerprint(site.root());
        tav::test::ChildProcess copier(S("FolderCopyChild.CopyUnderAFileSizeLimit"),
                                       {site.root(), S(c.kind), c.source, c.target, QString::number(limit), c.said});
        ASSERT_TRUE(copier.start());
        ASSERT_TRUE(copier.waitForFinished());
        EXPECT_EQ(copier.exitCode(), 0) << copier.output().toStdString();
        EXPECT_EQ(fingerprint(site.root()), before);
    }
    EXPECT_EQ(marks(data()), S("tax=L,st=L,ga=L"));
    EXPECT_EQ(marks(bak()), S("tax=B,st=B,ga=B"));
}

// A damaged database in the data folder is no file in use: the backup names the damage and
// the last backup stays as it was.
TEST_F(FolderCopyTest, ABackupOfADamagedDatabaseSaysSoAndKeepsTheLastBackup)
{
    makeBackupMarked();
    store::connection().close();
    tav::test::zeroRootPage(data() + S("/st.db"), S("ctm"));
    const auto before = fingerprint(site.root());
    {
        tav::test::Boxes boxes;
        boxes.expect(data() + S("備份不成功(資料庫已損壞),資料未變動"));
        EXPECT_EQ(run(FolderCopyKind::Backup, data(), bak()), FolderCopyOutcome::Failed);
    }
    EXPECT_EQ(fingerprint(site.root()), before);
    EXPECT_EQ(marks(bak()), S("tax=B,st=B,ga=B"));
}

// Child: args root, "backup" or "restore", source, target, the file size limit in bytes and
// the message the copy must show.
TEST(FolderCopyChild, CopyUnderAFileSizeLimit)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    ASSERT_EQ(args->size(), 6);
    ASSERT_TRUE(tav::test::openSite(args->at(0)));
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(args->at(4).toLongLong()), rlim_t(args->at(4).toLongLong())};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    tav::test::Boxes boxes;
    boxes.expect(args->at(5).mid(2));   // the text after the kind letter and its blank
    const FolderCopyKind kind = args->at(1) == S("backup") ? FolderCopyKind::Backup : FolderCopyKind::Restore;
    EXPECT_EQ(copyFolder({kind, args->at(2), args->at(3), {}}), FolderCopyOutcome::Failed);
}

TEST(FolderCopyChild, UseTheData)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(tav::test::openSite(args->at(0)));
    tav::test::childSay(S("open"));
    while (!QFileInfo::exists(args->at(1)))
        QThread::msleep(5);
}

TEST(FolderCopyChild, RestoreUntil)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(tav::test::openSite(args->at(0)));
    ui::Answerer quiet;
    const QString stop = args->at(1);
    copyFolder({FolderCopyKind::Restore, core::site().path(S("bak")), core::site().dataDir(), [&](const QString& step) {
                    if (step != stop)
                        return;
                    tav::test::childSay(step);
                    for (;;)
                        QThread::msleep(50);
                }});
}

}  // namespace
}  // namespace tav::master::test
