// Damaged database files in the maintenance steps: each step names the damaged database,
// stops before anything is changed or backed up, and never reports the step done.

#include "schema/integrity_check.h"
#include "schema/maintenance.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/damaged_page.h"
#include "support/files.h"
#include "maintenance_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace tav::schema::test {
namespace {

using MaintenanceDamaged = MaintainedSite;

MaintenanceRequest request(const QString& text)
{
    MaintenanceRequest r;
    r.boxText = text;
    return r;
}

// Damaged forms of a database file, with the words the message gives for each.
struct Damage {
    const char* what;
    QByteArray bytes;   // null: a sound SQLite database without tables
    const char* why;
};

const Damage kDamages[] = {
    {"0 bytes", QByteArray(""), "檔案是空的"},
    {"not a database", QByteArray(4096, 'x'), "不是資料庫檔案"},
    {"no tables", QByteArray(), "資料庫中沒有任何資料表"},
};

void damage(const QString& file, const Damage& d)
{
    QFile::remove(file);
    if (!d.bytes.isNull()) {
        tav::test::writeFile(file, d.bytes);
        return;
    }
    SqliteFile db;
    ASSERT_TRUE(db.open(file, true));
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA user_version = 1")));
}

TEST_F(MaintenanceDamaged, EachStepNamesTheDamagedDatabaseAndStops)
{
    // The last plain backup must survive a damaged data folder.
    tav::test::writeFile(bakDir() + QStringLiteral("/tax.db"), tav::test::readFile(dataFile("tax")));
    const QByteArray lastBackup = tav::test::readFile(bakDir() + QStringLiteral("/tax.db"));
    for (const char* db : {"tax", "st"}) {
        const QByteArray good = tav::test::readFile(dataFile(db));
        const QString name = QString::fromLatin1(db).toUpper();
        for (const Damage& d : kDamages) {
            SCOPED_TRACE(std::string(db) + ": " + d.what);
            damage(dataFile(db), d);
            const QByteArray damaged = tav::test::readFile(dataFile(db));
            for (const QString& text : {defaultBoxText(), QStringLiteral("ZAP"), QStringLiteral("@DELETE FROM st.ctm")}) {
                tav::test::Boxes boxes;
                boxes.expect(QStringLiteral("W資料庫%1已損壞(%2").arg(name, QString::fromUtf8(d.why)).mid(1));
                EXPECT_FALSE(indexStep(request(text)).done) << text.toStdString();
                EXPECT_TRUE(boxes.shown().filter(QStringLiteral("完成")).isEmpty());
            }
            {
                tav::test::Boxes boxes;
                boxes.expect(QStringLiteral("資料庫%1已損壞").arg(name));
                EXPECT_FALSE(structureUpdate(request(defaultBoxText())).done);
                EXPECT_TRUE(boxes.shown().filter(QStringLiteral("完成")).isEmpty());
            }
            EXPECT_EQ(tav::test::readFile(dataFile(db)), damaged);
            EXPECT_TRUE(datedFolders().isEmpty());
            EXPECT_EQ(tav::test::readFile(bakDir() + QStringLiteral("/tax.db")), lastBackup);
        }
        tav::test::writeFile(dataFile(db), good);
    }
}

TEST_F(MaintenanceDamaged, ADamagedSourceDatabaseIsRefusedBeforeTheRefill)
{
    run(dataFile("tax"), QStringLiteral("INSERT INTO helpkv (helpno, topic) VALUES ('H1', '說明')"));
    const QByteArray tax = tav::test::readFile(dataFile("tax"));
    QTemporaryDir source;
    QFile::copy(dataFile("st"), source.filePath(QStringLiteral("st.db")));
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        damage(source.filePath(QStringLiteral("tax.db")), d);
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("來源資料庫TAX已損壞(%1").arg(QString::fromUtf8(d.why)));
        EXPECT_FALSE(structureUpdate(request(source.path() + QStringLiteral("/"))).done);
        EXPECT_EQ(tav::test::readFile(dataFile("tax")), tax);
        EXPECT_TRUE(datedFolders().isEmpty());
    }
}

// Rows of the customer table whose name index was written in reverse order: the index's
// entries no longer match their table, its pages are sound.
void writeCustomersOutOfStep(const QString& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    const auto reversed = [](void*, int na, const void* a, int nb, const void* b) {
        const int c = std::memcmp(a, b, size_t(std::min(na, nb)));
        return c != 0 ? -c : nb - na;
    };
    sqlite3_create_collation_v2(db, "BIG5", SQLITE_UTF8, nullptr, reversed, nullptr);
    for (int i = 0; i < 30; ++i) {
        const QByteArray sql = QStringLiteral("INSERT INTO ctm (ctmno, ctmname) VALUES ('K%1', '客戶%2')").arg(i).arg(char('A' + i % 26)).toUtf8();
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

// SQLite's integrity check runs before anything is packed, re-indexed or rebuilt: a damaged
// page of a table or of an index stops every step and names what it found, the table or index
// with SQLite's words in brackets; nothing is changed or backed up.
TEST_F(MaintenanceDamaged, ADamagedPageOfATableOrAnIndexStopsEveryStepAndIsNamed)
{
    struct Case {
        const char* database;
        const char* name;     // the table or index whose root page is zeroed
        const char* object;   // as the message names it
    };
    const Case cases[] = {
        {"tax", "outrecp", "資料表outrecp"},
        {"st", "ctm_ctmm", "索引ctm_ctmm"},
    };
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno, ctmname) VALUES ('K1', '客戶')"));
    run(dataFile("tax"), QStringLiteral("INSERT INTO outrecp (recpno) VALUES ('AB00000001')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dataFile(c.database);
        const QByteArray page = tav::test::zeroRootPage(file, QLatin1String(c.name));
        const QByteArray damaged = tav::test::readFile(file);
        const QString said = QStringLiteral("資料庫%1已損壞(資料檢查未通過:%2[")
                                 .arg(QString::fromLatin1(c.database).toUpper(), QString::fromUtf8(c.object));
        for (bool structure : {false, true})
            for (const QString& text : {defaultBoxText(), structure ? QStringLiteral("NEW") : QStringLiteral("ZAP")}) {
                SCOPED_TRACE((structure ? "structure update " : "index step ") + text.trimmed().toStdString());
                tav::test::Boxes boxes;
                boxes.expect(said);
                EXPECT_FALSE((structure ? structureUpdate(request(text)) : indexStep(request(text))).done);
                const QStringList told = boxes.shown().filter(QRegularExpression(QStringLiteral("^[^C]")));   // no wait window
                ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(told.front().endsWith(QStringLiteral("資料庫未更動"))) << told.front().toStdString();
            }
        EXPECT_EQ(tav::test::readFile(file), damaged);
        EXPECT_TRUE(datedFolders().isEmpty());
        EXPECT_TRUE(plainBackupFiles().isEmpty());
        tav::test::restorePage(file, QLatin1String(c.name), page);
    }
}

// Index entries out of step with their table are what the re-index and the rebuild make
// anew: each step names them and asks; No changes nothing, Yes repairs them.
TEST_F(MaintenanceDamaged, IndexEntriesOutOfStepAreRepairedWhenTheUserGoesOn)
{
    const QString file = dataFile("st");
    writeCustomersOutOfStep(file);
    const QByteArray outOfStep = tav::test::readFile(file);
    const std::vector<IntegrityFinding> found = integrityFindings(file);
    ASSERT_FALSE(found.empty());
    ASSERT_TRUE(allRepairable(found)) << describe(found).toStdString();
    const QString asked = QStringLiteral("資料庫ST的索引有誤(資料檢查未通過:索引ctm_ctmm[");
    for (bool structure : {false, true}) {
        SCOPED_TRACE(structure ? "structure update" : "index step");
        tav::test::writeFile(file, outOfStep);
        {
            tav::test::Boxes boxes;
            boxes.expect(asked, ui::IDNO);
            EXPECT_FALSE((structure ? structureUpdate(request(defaultBoxText())) : indexStep(request(defaultBoxText()))).done);
        }
        EXPECT_EQ(tav::test::readFile(file), outOfStep);
        {
            tav::test::Boxes boxes;
            boxes.expect(asked, ui::IDYES);
            boxes.expect(structure ? QStringLiteral("資料結構更新完成") : QStringLiteral("資料索引完成"));
            EXPECT_TRUE((structure ? structureUpdate(request(defaultBoxText())) : indexStep(request(defaultBoxText()))).done);
        }
        EXPECT_TRUE(integrityFindings(file).empty()) << describe(integrityFindings(file)).toStdString();
        EXPECT_EQ(count(file, QStringLiteral("ctm")), 30);
    }
}

// The connection keeps a damaged database marked through the maintenance that could not
// repair it, and forgets the mark once the file is sound at the next opening.
TEST_F(MaintenanceDamaged, TheConnectionKeepsTheMarkUntilTheFileIsSound)
{
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno, ctmname) VALUES ('K1', '客戶')"));
    const QByteArray page = tav::test::zeroRootPage(dataFile("st"), QStringLiteral("ctm"));
    ASSERT_TRUE(site.openData());
    EXPECT_FALSE(store::connection().scalar(QStringLiteral("SELECT * FROM st.ctm")).isValid());
    ASSERT_EQ(store::connection().damagedDatabases(), QStringList{QStringLiteral("st")});
    {
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("資料庫ST已損壞(資料檢查未通過:資料表ctm["));
        EXPECT_FALSE(indexStep(request(defaultBoxText())).done);
    }
    ASSERT_TRUE(store::connection().isOpen());
    EXPECT_EQ(store::connection().damagedDatabases(), QStringList{QStringLiteral("st")});
    store::connection().close();
    tav::test::restorePage(dataFile("st"), QStringLiteral("ctm"), page);
    ASSERT_TRUE(site.openData());
    EXPECT_TRUE(store::connection().damagedDatabases().isEmpty());
    store::connection().close();
}

}  // namespace
}  // namespace tav::schema::test
