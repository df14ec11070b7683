// The index step and its box words, the table list and the finishing of an interrupted
// replacement.

#include "schema/catalogue.h"
#include "schema/maintenance.h"
#include "schema/maintenance_list.h"
#include "schema/rebuild.h"
#include "support/boxes.h"
#include "maintenance_fixture.h"

#include <QFile>
#include <QSaveFile>

namespace tav::schema::test {
namespace {

using MaintenanceIndex = MaintainedSite;

// Runs indexStep on real database files, checks the table list it reports on, and lets
// settleRebuild finish or undo a replacement that stopped half-way. A step test fills rows, tells
// Boxes which words to expect, hands the step a request from request() and then reads the files
// back. The box text chooses the mode: the default text, ZAP, a # table command, an @ command or
// @QUIT. The expected words must be set before the call, because the boxes come up while the step
// runs.
MaintenanceRequest request(const QString& text, bool mayRunCommands = true)
{
    MaintenanceRequest r;
    r.boxText = text;
    r.mayRunCommands = mayRunCommands;
    return r;
}

TEST(MaintenanceList, SixtyTablesEachOnceInTheCatalogueOfItsDatabase)
{
    int total = 0;
    for (const MaintenanceDatabase& d : maintenanceList()) {
        // The list is checked from both sides: it has as many tables as the catalogue has for that
        // database, and each name must be found in the catalogue under the same database.
        EXPECT_EQ(d.tables.size(), tablesOf(d.database).size()) << d.name.toStdString();
        for (const QString& name : d.tables) {
            const store::TableDef* t = findTable(name);
            ASSERT_NE(t, nullptr) << name.toStdString();
            EXPECT_EQ(t->database, d.database) << name.toStdString();
        }
        total += int(d.tables.size());
    }
    EXPECT_EQ(total, kMaintenanceTables);
}

TEST(MaintenanceList, PercentBox)
{
    // The percentage is cut, not rounded, and padded to four places before the sign: 1 of 60 is
    // 1.67 and shows 1, 17 of 60 is 28.33 and shows 28, 59 of 60 is 98.33 and shows 98.
    const std::pair<int, const char*> cases[] = {{0, "   0%"}, {1, "   1%"}, {17, "  28%"}, {59, "  98%"}, {60, " 100%"}};
    for (const auto& [done, text] : cases)
        EXPECT_EQ(progressText(done), QString::fromUtf8(text)) << done;
}

TEST_F(MaintenanceIndex, PacksAndReindexesKeepingEveryRow)
{
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno) VALUES ('C001'), ('C002'); DELETE FROM ctm WHERE ctmno = 'C002'"));
    const qint64 taxRows = count(dataFile("tax"), QStringLiteral("tax"));
    std::vector<int> done;
    MaintenanceRequest r = request(defaultBoxText());
    r.progress = [&](int n) { done.push_back(n); };
    tav::test::Boxes boxes;
    // mid(1) cuts off the leading letter, so only the words after it are expected.
    boxes.expect(QStringLiteral("S資料索引完成").mid(1));
    const StepResult result = indexStep(r);
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.closeWindow);
    // Progress is reported once more than there are tables, 61 calls for sixty tables, and the
    // last call carries the full count.
    EXPECT_EQ(done.size(), size_t(kMaintenanceTables + 1));
    EXPECT_EQ(done.back(), kMaintenanceTables);
    EXPECT_EQ(count(dataFile("st"), QStringLiteral("ctm")), 1);
    EXPECT_EQ(count(dataFile("tax"), QStringLiteral("tax")), taxRows);
    // SQLite gives the number of unused pages in the file here; packing must leave none.
    EXPECT_EQ(value(dataFile("tax"), QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    // Packing and re-indexing change no row: no backup is made.
    EXPECT_TRUE(datedFolders().isEmpty());
}

TEST_F(MaintenanceIndex, ZapEmptiesEveryTableButTheHelpTexts)
{
    // One row goes into helpkv and one into tables that must be emptied. The loop below expects
    // exactly 1 in helpkv, so this row must be the only one there.
    run(dataFile("tax"), QStringLiteral("INSERT INTO helpkv (helpno, topic) VALUES ('H1', '說明');"
                                        "INSERT INTO usermark (logno, logname) VALUES ('001', '王小明');"
                                        "INSERT INTO seqno (outpbseqno) VALUES ('A1')"));
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno) VALUES ('C001')"));
    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("資料索引完成"));
    EXPECT_TRUE(indexStep(request(QStringLiteral("ZAP"))).done);
    for (const MaintenanceDatabase& d : maintenanceList())
        for (const QString& name : d.tables)
            EXPECT_EQ(count(dataFile(d.database.toUtf8().constData()), name), name == QLatin1String("helpkv") ? 1 : 0)
                << name.toStdString();
    // The emptied rows are kept in a dated backup first.
    ASSERT_EQ(datedFolders().size(), 1);
    // The copy must predate the emptying, so it still holds the user row that is gone from the
    // data folder.
    EXPECT_EQ(count(bakDir() + QLatin1Char('/') + datedFolders().first() + QStringLiteral("/tax.db"), QStringLiteral("usermark")), 1);
}

TEST_F(MaintenanceIndex, ATableCommandRunsOnThatTableOnlyAsTheListWritesIt)
{
    // The name between # and @ chooses the table at whose turn the statement runs; it does not
    // limit what the statement touches, as the GOODS case changes ctm. The name must match in
    // case: #ctm runs nothing, so the old name stays.
    struct Case {
        const char* text;
        const char* names;
    } const cases[] = {
        {"#CTM@UPDATE ctm SET ctmname = '改過'", "改過"},
        {"#ctm@UPDATE ctm SET ctmname = '改過'", "原名"},
        {"#GOODS@UPDATE ctm SET ctmname = '改過'", "改過"},   // run once, when GOODS comes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The row is set back in each round, or the name changed by the first case would still be
        // there for the second.
        run(dataFile("st"), QStringLiteral("DELETE FROM ctm; INSERT INTO ctm (ctmno, ctmname) VALUES ('C001', '原名')"));
        std::vector<int> done;
        MaintenanceRequest r = request(QString::fromUtf8(c.text));
        r.progress = [&](int n) { done.push_back(n); };
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("資料索引完成"));
        EXPECT_TRUE(indexStep(r).done);
        EXPECT_EQ(column(dataFile("st"), QStringLiteral("SELECT ctmname AS v FROM ctm")), QString::fromUtf8(c.names));
        // Even when the name matches no table the step goes through the whole list and ends as
        // done.
        EXPECT_EQ(done.back(), kMaintenanceTables);
    }
}

TEST_F(MaintenanceIndex, QuitInAnyCaseEndsCommandModeAndKeepsTheWindowOpen)
{
    // Case and surrounding spaces do not matter.
    for (const char* text : {"@QUIT", "@quit", " @Quit  "}) {
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("S結束資料維護").mid(1));
        const StepResult r = indexStep(request(QString::fromUtf8(text)));
        EXPECT_TRUE(r.done);
        EXPECT_FALSE(r.closeWindow);
        // Quitting ends before the offline check of the databases, so no box about it may appear.
        EXPECT_EQ(boxes.shown().filter(QStringLiteral("資料庫離線檢查")).size(), 0);
    }
    EXPECT_TRUE(datedFolders().isEmpty());
}

TEST_F(MaintenanceIndex, ACommandRunsOnTheDatabasesWithTheRightOnly)
{
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno, ctmname) VALUES ('C001', '原名')"));
    const QString command = QStringLiteral("UPDATE st.ctm SET ctmname = '改過'");
    {
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("無系統維護權限"));
        // Without the right, both an @ command and ZAP are refused; the checks after this block
        // show that neither a row nor a backup came of it.
        EXPECT_FALSE(indexStep(request(QLatin1Char('@') + command, false)).done);
        boxes.expect(QStringLiteral("無系統維護權限"));
        EXPECT_FALSE(indexStep(request(QStringLiteral("ZAP"), false)).done);
    }
    EXPECT_EQ(column(dataFile("st"), QStringLiteral("SELECT ctmname AS v FROM ctm")), QStringLiteral("原名"));
    EXPECT_TRUE(datedFolders().isEmpty());
    {
        tav::test::Boxes boxes;
        // The reply repeats the command without its leading @ and asks for the next one, which is
        // why the window stays open.
        boxes.expect(QStringLiteral("完成%1指令,請繼續<@QUIT結束>").arg(command));
        const StepResult r = indexStep(request(QLatin1Char('@') + command));
        EXPECT_TRUE(r.done);
        EXPECT_FALSE(r.closeWindow);
    }
    EXPECT_EQ(column(dataFile("st"), QStringLiteral("SELECT ctmname AS v FROM ctm")), QStringLiteral("改過"));
    {
        // A failing statement undoes the statements before it.
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("指令執行失敗"));
        // The first statement would succeed by itself; the second names a table that does not
        // exist, so the customer must keep the name from the command before.
        EXPECT_FALSE(indexStep(request(QStringLiteral("@UPDATE st.ctm SET ctmname = '再改'; SELECT * FROM nosuchtable"))).done);
    }
    EXPECT_EQ(column(dataFile("st"), QStringLiteral("SELECT ctmname AS v FROM ctm")), QStringLiteral("改過"));
}

// A replacement that the program left half-way: with the note the new set is finished,
// without it the new files are thrown away.
TEST_F(MaintenanceIndex, AnInterruptedReplacementIsFinishedOrUndoneAsAWhole)
{
    for (const bool noted : {true, false}) {
        SCOPED_TRACE(noted);
        // Both databases go back to OLD in each round, because the round with the note leaves NEW
        // behind.
        run(dataFile("tax"), QStringLiteral("DELETE FROM phrase; INSERT INTO phrase (phraseno) VALUES ('OLD')"));
        run(dataFile("st"), QStringLiteral("DELETE FROM ctm; INSERT INTO ctm (ctmno) VALUES ('OLD')"));
        const QString dir = rebuildFolder(dataDir());
        ASSERT_TRUE(QDir().mkpath(dir));
        for (const char* db : {"tax", "st"}) {
            ASSERT_TRUE(copyDatabase(dataFile(db), databaseFile(dir, QLatin1String(db)), nullptr));
        }
        run(databaseFile(dir, QStringLiteral("tax")), QStringLiteral("UPDATE phrase SET phraseno = 'NEW'"));
        run(databaseFile(dir, QStringLiteral("st")), QStringLiteral("UPDATE ctm SET ctmno = 'NEW'"));
        if (noted) {
            // The note lists the databases of the set, one name to a line. QSaveFile puts the file
            // in place only on commit, so a half-written note is never found under this name.
            QSaveFile note(dir + QStringLiteral("/replace"));
            ASSERT_TRUE(note.open(QIODevice::WriteOnly));
            note.write("tax\nst");
            ASSERT_TRUE(note.commit());
            // tax was put in place before the program ended; st was not.
            ASSERT_TRUE(QFile::remove(dataFile("tax")));
            ASSERT_TRUE(QFile::rename(databaseFile(dir, QStringLiteral("tax")), dataFile("tax")));
        }
        QString error;
        ASSERT_TRUE(settleRebuild(dataDir(), &error)) << error.toStdString();
        // With the note st must follow tax to NEW; without it both stay OLD. One value is expected
        // for both databases, so a mixed set fails in either round.
        const QString expected = noted ? QStringLiteral("NEW") : QStringLiteral("OLD");
        EXPECT_EQ(column(dataFile("tax"), QStringLiteral("SELECT phraseno AS v FROM phrase")), expected);
        EXPECT_EQ(column(dataFile("st"), QStringLiteral("SELECT ctmno AS v FROM ctm")), expected);
        EXPECT_FALSE(QFileInfo::exists(dir));
    }
}

}  // namespace
}  // namespace tav::schema::test
