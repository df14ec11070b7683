// Maintenance against other workstations: real child processes.

#include "core/globals.h"
#include "core/settings_file.h"
#include "platform/store/database.h"
#include "platform/ui/answerer.h"
#include "schema/maintenance.h"
#include "schema/maintenance_backup.h"
#include "schema/rebuild.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "maintenance_fixture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace tav::schema::test {
namespace {

// Tests maintenance while a second process holds the databases or is killed in the middle of an
// update. The MaintenanceChild tests are the bodies of those processes: they return at once in an
// ordinary run and work only when ChildProcess starts them with the site's root as argument. A
// child prints a line at each stage, and the parent waits for that line before it runs a step or
// kills the child. Digests, row counts and user versions then show which databases are left.
QByteArray digest(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened gives an empty array instead of a hash.
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// A child is a process with its own globals, so it has to be pointed at the parent's site before
// it touches a database.
void useSite(const QString& root)
{
    core::site().setRoot(root);
    ASSERT_TRUE(core::restoreGlobals(core::globals()));
}

// Child: a workstation with the databases open, until it is killed.
TEST(MaintenanceChild, HoldTheDatabasesOpen)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    useSite(args->at(0));
    store::ConnectOptions options;
    options.dataDir = core::site().dataDir();
    options.create = false;
    ASSERT_TRUE(store::connection().open(options)) << store::connection().lastError().toStdString();
    // Said only after the open has succeeded, so a parent that has read this line knows the
    // databases are in use.
    tav::test::childSay(QStringLiteral("open"));
    // The parent normally kills the child long before this ends; the limit keeps a forgotten child
    // from holding the files for ever.
    QThread::sleep(60);
}

// Child: the structure update with the default text, telling each table done.
TEST(MaintenanceChild, RunTheStructureUpdate)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    useSite(args->at(0));
    ui::Answerer answerer;   // answers every box, so nothing waits
    MaintenanceRequest r;
    r.boxText = defaultBoxText();
    r.uniqLines = true;
    // Each count becomes a line such as t17, which the parent can name as the moment to kill.
    r.progress = [](int done) { tav::test::childSay(QStringLiteral("t%1").arg(done)); };
    tav::test::childSay(QStringLiteral("start"));
    EXPECT_TRUE(structureUpdate(r).done);
    tav::test::childSay(QStringLiteral("finished"));
}

using MaintenanceProcess = MaintainedSite;

// The plain backup refreshed over an older one: each file is the new copy, a file the data
// folder no longer has is gone, the dated folders and nothing of the staging stay.
TEST_F(MaintenanceProcess, ThePlainBackupIsReplacedFileByFileAndKeepsTheDatedFolders)
{
    ASSERT_TRUE(QDir().mkpath(bakDir() + QStringLiteral("/20260101_080000")));
    for (const char* db : {"tax", "st", "ga"})
        ASSERT_TRUE(copyDatabase(dataFile(db), databaseFile(bakDir(), QLatin1String(db)), nullptr));
    // The user version tells the copies apart: 3 marks the older backup and 9, set below, the
    // data. Reading 9 from bak afterwards proves that the file was replaced.
    run(databaseFile(bakDir(), QStringLiteral("tax")), QStringLiteral("PRAGMA user_version = 3"));
    // An empty file stands for a database that the data folder no longer has.
    QFile stale(bakDir() + QStringLiteral("/old.db"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    run(dataFile("tax"), QStringLiteral("PRAGMA user_version = 9"));

    QString error;
    ASSERT_TRUE(refreshPlainBackup(dataDir(), bakDir(), &error)) << error.toStdString();
    EXPECT_EQ(value(databaseFile(bakDir(), QStringLiteral("tax")), QStringLiteral("PRAGMA user_version")).toInt(), 9);
    EXPECT_FALSE(plainBackupFiles().contains(QStringLiteral("old.db")));
    EXPECT_EQ(datedFolders(), QStringList{QStringLiteral("20260101_080000")});
    EXPECT_FALSE(QFileInfo::exists(bakDir() + QStringLiteral("/.plain.new")));
}

TEST_F(MaintenanceProcess, ADatabaseInUseElsewhereStopsEveryStepBeforeAnythingIsCopied)
{
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno) VALUES ('C001')"));
    // Taken after the last write of this test, so any later difference comes from a refused step.
    const QByteArray tax = digest(dataFile("tax")), st = digest(dataFile("st"));
    tav::test::ChildProcess holder(QStringLiteral("MaintenanceChild.HoldTheDatabasesOpen"), {site.root()});
    ASSERT_TRUE(holder.start());
    ASSERT_TRUE(holder.waitForLine(QStringLiteral("open"))) << holder.output().toStdString();

    MaintenanceRequest r;
    const std::pair<StepResult (*)(const MaintenanceRequest&), QString> cases[] = {
        {&structureUpdate, defaultBoxText()}, {&structureUpdate, QStringLiteral("SMP\\")},
        {&structureUpdate, QStringLiteral("NEW")}, {&indexStep, defaultBoxText()}, {&indexStep, QStringLiteral("ZAP")}};
    for (const auto& [step, text] : cases) {
        SCOPED_TRACE(text.trimmed().toStdString());
        r.boxText = text;
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("W資料庫:ST使用中,請離線後,確認無使用者正在使用").mid(1));
        const StepResult result = step(r);
        EXPECT_FALSE(result.done);
        // A database in use also closes the window, although nothing was done.
        EXPECT_TRUE(result.closeWindow);
    }
    EXPECT_EQ(digest(dataFile("tax")), tax);
    EXPECT_EQ(digest(dataFile("st")), st);
    EXPECT_TRUE(plainBackupFiles().isEmpty());
    EXPECT_TRUE(datedFolders().isEmpty());
    // Not even the folder for the new databases may have been started.
    EXPECT_FALSE(QFileInfo::exists(rebuildFolder(dataDir())));
    holder.kill();

    // Once the other workstation is gone, the same step runs.
    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("資料結構更新完成"));
    r.boxText = defaultBoxText();
    EXPECT_TRUE(structureUpdate(r).done);
}

// A structure update killed anywhere: afterwards (once the start-up has settled the data
// folder) it holds the old databases complete or the new ones complete, never a mixture.
TEST_F(MaintenanceProcess, AKilledStructureUpdateLeavesTheOldOrTheNewDatabasesComplete)
{
    constexpr int kLines = 30000;
    run(dataFile("tax"), QStringLiteral(
        "INSERT INTO outrecp (recpno) VALUES ('AB00000001');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO outritem (recpno, line_no, pkno, goodname) SELECT 'AB00000001', i, i, '貨品' || i FROM n;").arg(kLines));
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno, ctmname) VALUES ('C001', '台北商行'), ('C002', '台中商行')"));
    // The old databases are told apart from the new ones by their header's user version.
    for (const char* db : {"tax", "st", "ga"})
        run(dataFile(db), QStringLiteral("PRAGMA user_version = 7"));
    // An untouched set is kept outside the data folder, to start every round from.
    const QString pristine = site.path("pristine");
    ASSERT_TRUE(QDir().mkpath(pristine));
    for (const char* db : {"tax", "st", "ga"})
        ASSERT_TRUE(copyDatabase(dataFile(db), databaseFile(pristine, QLatin1String(db)), nullptr));

    // The moments run from before the first table to after the step has returned; t60 comes when
    // all tables are counted but the step has not yet returned.
    const QString killAfter[] = {QStringLiteral("start"), QStringLiteral("t1"), QStringLiteral("t17"),
                                 QStringLiteral("t40"), QStringLiteral("t59"), QStringLiteral("t60"),
                                 QStringLiteral("finished")};
    int oldSets = 0, newSets = 0;
    for (const QString& line : killAfter) {
        SCOPED_TRACE(line.toStdString());
        // Without this reset, a round after a completed update would start from new databases, and
        // version 7 would no longer mark the old set.
        QDir(bakDir()).removeRecursively();
        for (const char* db : {"tax", "st", "ga"}) {
            QFile::remove(dataFile(db));
            ASSERT_TRUE(copyDatabase(databaseFile(pristine, QLatin1String(db)), dataFile(db), nullptr));
        }
        tav::test::ChildProcess child(QStringLiteral("MaintenanceChild.RunTheStructureUpdate"), {site.root()});
        ASSERT_TRUE(child.start());
        // The child runs on between printing the line and being killed, so the kill can land later
        // than the line says. That is why a round accepts either set and only counts which one it
        // found.
        ASSERT_TRUE(child.waitForLine(line)) << child.output().toStdString();
        child.kill();

        QString error;
        // Does what the next start of the program would do, and must come before the databases are
        // looked at.
        ASSERT_TRUE(settleRebuild(dataDir(), &error)) << error.toStdString();
        // A set keeps each version once: three files of version 7 give size 1, while one replaced
        // file beside two old ones gives 2.
        QSet<int> versions;
        for (const char* db : {"tax", "st", "ga"}) {
            QString why;
            EXPECT_TRUE(checkDatabase(dataFile(db), &why)) << why.toStdString();
            versions << value(dataFile(db), QStringLiteral("PRAGMA user_version")).toInt();
        }
        ASSERT_EQ(versions.size(), 1) << "old and new databases mixed";
        (versions.contains(7) ? oldSets : newSets)++;
        // Holds for both outcomes, as the update may lose no row.
        EXPECT_EQ(count(dataFile("tax"), QStringLiteral("outritem")), kLines);
        EXPECT_EQ(column(dataFile("st"), QStringLiteral("SELECT ctmname AS v FROM ctm ORDER BY _rid")),
                  QStringLiteral("台北商行,台中商行"));
    }
    // The early kills certainly left the old set, the last the new one.
    EXPECT_GE(oldSets, 1);
    EXPECT_GE(newSets, 1);
    // The split depends on timing and can differ from run to run.
    std::cout << "old sets " << oldSets << ", new sets " << newSets << std::endl;
}

}  // namespace
}  // namespace tav::schema::test
