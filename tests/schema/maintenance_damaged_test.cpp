// Damaged database files in the maintenance steps: each step names the damaged database,
// stops before anything is changed or backed up, and never reports the step done.

#include "schema/maintenance.h"
#include "support/boxes.h"
#include "support/files.h"
#include "maintenance_fixture.h"

#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
}  // namespace tav::schema::test
