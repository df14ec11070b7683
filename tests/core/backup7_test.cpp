/*
 * Runs the weekday backup on a temporary site, with a temporary folder in the place of the backup
 * drive, and reads the copies back from disk. The fixture fills the site and sets the globals that
 * name drive, folder and program; run() then passes a chosen date and a callback that counts the
 * requests to quit. The weekday of that date picks one of seven folders, so dates a week apart
 * meet in the same one. Tests that need an older generation make a first run in an inner block,
 * whose expected boxes end with it.
 */
#include "support/files.h"
#include "core/backup7.h"

#include "core/globals.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tav;

using tav::test::readFile;
using tav::test::writeFile;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Qt counts Monday as 1 and Sunday as 7, so this date goes to folder 7, and adding 1 or 8 days
// leads to folder 1.
const QDate kSunday(2024, 3, 10);
const QString kDone = S("備份完成,請離開系統,重新進入!");
const QString kAskFolder = S("備份目錄不存,產生備份目錄");

// The path must not hold a table `t` yet, or CREATE fails. `value` is pasted into the SQL text, so
// it must not contain a single quote.
void makeDatabase(const QString& path, const char* value)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const QByteArray sql = QByteArray("CREATE TABLE t(v TEXT); INSERT INTO t VALUES('") + value + "');";
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Opening read-only keeps a missing copy from being created by the check itself. A missing file,
// table or row gives an empty string. The statement is finalized before the close, since SQLite
// refuses to close a connection with open statements.
QString databaseValue(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString v;
    if (sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

class Backup7 : public ::testing::Test {
protected:
    test::TempSite site;
    QTemporaryDir drive;
    int quits = 0;

    void SetUp() override
    {
        auto& g = core::globals();
        g.setText(S("_xbkdisk"), drive.path());
        g.setText(S("_xbkdir"), S("KV_BACK"));
        // The first two characters do not appear in the folder name that product() expects.
        g.setText(S("_xprogram"), S("01LEDRIX"));
        writeFile(site.path(S("rpt/list.json")), "layout");
        writeFile(site.path(S("prg/Scr_goods.js")), "script");
        makeDatabase(site.path(S("data/tax.db")), "first");
    }

    core::Backup7Result run(const QDate& day = kSunday)
    {
        // The callback only counts, so the test process goes on where the program would be told to
        // quit.
        return core::backup7(day, [this] { ++quits; });
    }
    QString product() const { return drive.path() + S("/KV_BACK/LEDRIX"); }
};

}  // namespace

TEST_F(Backup7, FirstRunMakesTheFoldersAndCopiesIntoTheWeekday)
{
    {
        test::Boxes boxes;
        boxes.expect(kAskFolder, ui::IDYES).expect(kDone);
        EXPECT_EQ(run(), core::Backup7Result::Done);
        // Two progress texts run through steps 1 to 7, and both must have reached OK.
        EXPECT_TRUE(boxes.shown().contains(S("C資料整理中>1>>2>>3>>4>>5>>6>>7>>OK")));
        EXPECT_TRUE(boxes.shown().contains(S("C資料整理中>1--2--3--4--5--6--7--OK")));
    }
    EXPECT_EQ(quits, 1);
    // The first run makes all seven folders but fills only that day's; the check of folder 1 at
    // the end shows it stayed empty of `rpt`.
    for (int d = 1; d <= 7; ++d)
        EXPECT_TRUE(QFileInfo(product() + S("/%1").arg(d)).isDir()) << d;
    const QString day = product() + S("/7");   // Sunday
    EXPECT_EQ(readFile(day + S("/rpt/list.json")), QByteArray("layout"));
    EXPECT_EQ(readFile(day + S("/prg/Scr_goods.js")), QByteArray("script"));
    EXPECT_EQ(databaseValue(day + S("/data/tax.db")), S("first"));
    EXPECT_EQ(readFile(day + S("/sysinit.ovl")), readFile(site.path(S("sysinit.ovl"))));
    // No nwc.dbf in the site: none in the backup, and no message for it.
    EXPECT_FALSE(QFileInfo::exists(day + S("/nwc.dbf")));
    EXPECT_FALSE(QFileInfo::exists(product() + S("/1/rpt")));
}

TEST_F(Backup7, SameWeekdayReplacesTheOldCopy)
{
    {
        test::Boxes boxes;
        boxes.expect(kAskFolder, ui::IDYES).expect(kDone);
        run();
    }
    // Removing one file and adding another tells replacing from merging: `list.json` must be gone
    // from the copy afterwards.
    QFile::remove(site.path(S("rpt/list.json")));
    writeFile(site.path(S("rpt/other.json")), "new");
    writeFile(site.path(S("nwc.dbf")), "dbf");
    {
        // A trailing backslash of the folder name is dropped.
        core::globals().setText(S("_xbkdir"), S("KV_BACK\\"));
        test::Boxes boxes;
        // The question about the folder is not expected again, since the first run made it.
        boxes.expect(kDone);
        EXPECT_EQ(run(kSunday.addDays(7)), core::Backup7Result::Done);
    }
    const QString day = product() + S("/7");
    EXPECT_FALSE(QFileInfo::exists(day + S("/rpt/list.json")));
    EXPECT_EQ(readFile(day + S("/rpt/other.json")), QByteArray("new"));
    EXPECT_EQ(readFile(day + S("/nwc.dbf")), QByteArray("dbf"));
    // Neither the `.new` nor the `.old` folder may stay behind after a successful run.
    EXPECT_FALSE(QFileInfo::exists(day + S(".new")));
    EXPECT_FALSE(QFileInfo::exists(day + S(".old")));
}

TEST_F(Backup7, FailedCopyKeepsThePreviousGeneration)
{
    {
        test::Boxes boxes;
        boxes.expect(kAskFolder, ui::IDYES).expect(kDone);
        run(kSunday.addDays(1));   // Monday
    }
    // A damaged database cannot be copied consistently.
    writeFile(site.path(S("data/st.db")), QByteArray("SQLite format 3\0", 16) + QByteArray(4000, 'x'));
    {
        test::Boxes boxes;
        boxes.expect(product() + S("資料被暫用或是檔案不存在，請確定其他人都退出系統或檢查目錄"));
        EXPECT_EQ(run(kSunday.addDays(8)), core::Backup7Result::Failed);
    }
    // One request came from the good run and one from the failed run: a copy that fails after
    // starting also asks to quit.
    EXPECT_EQ(quits, 2);
    const QString day = product() + S("/1");
    EXPECT_EQ(databaseValue(day + S("/data/tax.db")), S("first"));
    EXPECT_NE(readFile(day + S("/data/st.db")), readFile(site.path(S("data/st.db"))));   // last week's copy, whole
    EXPECT_FALSE(QFileInfo::exists(day + S(".new")));
}

TEST_F(Backup7, EmptyFolderNamePutsTheDayUnderTheDrive)
{
    core::globals().setText(S("_xbkdir"), S(""));
    test::Boxes boxes;
    boxes.expect(kAskFolder, ui::IDYES).expect(kDone);
    EXPECT_EQ(run(), core::Backup7Result::Done);
    // With an empty folder name the program's own folder is left out too, so the day lies directly
    // under the drive.
    EXPECT_EQ(readFile(drive.path() + S("/7/rpt/list.json")), QByteArray("layout"));
}

TEST_F(Backup7, MissingDriveOrDeclinedFolderStopsBeforeCopying)
{
    {
        core::globals().setText(S("_xbkdisk"), drive.path() + S("/absent"));
        test::Boxes boxes;
        // The drive is checked first: when it is missing, the question about the folder does not
        // appear.
        boxes.expect(S("設定備份磁碟不存在,請檢查設定"));
        EXPECT_EQ(run(), core::Backup7Result::NotStarted);
    }
    {
        core::globals().setText(S("_xbkdisk"), drive.path());
        test::Boxes boxes;
        boxes.expect(kAskFolder, ui::IDNO);
        EXPECT_EQ(run(), core::Backup7Result::NotStarted);
    }
    // Unlike a failed copy, a run that never started does not ask to quit, and the declined folder
    // was not made.
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(QFileInfo::exists(drive.path() + S("/KV_BACK")));
}
