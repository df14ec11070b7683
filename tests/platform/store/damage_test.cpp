// Damage met by the connection's reads: a table's page zeroed in the file, its catalogue
// intact. The database it lies in is marked, whichever way the read ran, and no transaction
// writes into it until a check of the file passes at an open.

#include "store_fixture.h"

#include "platform/store/damage.h"
#include "platform/store/failure_cause.h"
#include "platform/store/transaction.h"
#include "support/child_process.h"
#include "support/damaged_page.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <csignal>
#include <sys/resource.h>

using namespace storetest;

namespace {

enum class Way { Cursor, Scalar, QtQuery };

// Reads every row of `table` as a caller of that way reads; false when the read failed.
bool readAll(Way way, const QString& database, const QString& table)
{
    const QString sql = QStringLiteral("SELECT * FROM %1.%2").arg(Connection::schemaOf(database), table);
    switch (way) {
    case Way::Cursor: {
        DataSession s;
        Cursor* c = s.openTable(table);
        while (c && !c->eof() && c->skip(1)) {
        }
        return c && c->lastError().isEmpty();
    }
    case Way::Scalar:
        return connection().scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(sql)).isValid();
    case Way::QtQuery: {
        QSqlQuery q(connection().db());
        bool ok = q.exec(sql);
        while (ok && q.next()) {
        }
        ok = ok && !q.lastError().isValid();
        q.finish();
        return ok;
    }
    }
    return false;
}

QString fileOf(const QString& dir, const QString& database) { return dir + QLatin1Char('/') + database + QStringLiteral(".db"); }

bool writes(const QString& database)
{
    Transaction tx({database});
    return tx.ok() && tx.commit();
}

}  // namespace

TEST(Damage, APageZeroedInATableMarksItsDatabaseAndNoWriteGoesIntoIt)
{
    struct Case {
        const char* what;
        Way way;
        const char* database;
        const char* table;
        const char* key;     // its first field, filled with a number per row
        const char* other;   // a sound database of the same connection
    };
    const Case cases[] = {
        {"a cursor over a table of tax", Way::Cursor, "tax", "doc", "recpno", "st"},
        {"a scalar of the connection over st", Way::Scalar, "st", "code", "codeno", "tax"},
        {"a Qt SQL query of another caller over tax", Way::QtQuery, "tax", "item", "recpno", "st"},
        {"a Qt SQL query of another caller over st", Way::QtQuery, "st", "code", "codeno", "ga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString database = QLatin1String(c.database);
        const QString table = QLatin1String(c.table);
        QTemporaryDir dir;
        ASSERT_TRUE(buildAll(dir.path()));
        ASSERT_TRUE(openAt(dir.path()));
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(connection().exec(
                QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (?)").arg(Connection::schemaOf(database), table, QLatin1String(c.key)),
                {QString::number(i)}));
        connection().close();
        const QByteArray page = tav::test::zeroRootPage(fileOf(dir.path(), database), table);

        ASSERT_TRUE(openAt(dir.path()));
        EXPECT_TRUE(connection().damagedDatabases().isEmpty()) << "nothing read yet";
        EXPECT_FALSE(readAll(c.way, database, table));
        EXPECT_EQ(connection().damagedDatabases(), QStringList{database});
        EXPECT_EQ(connection().damageText(database), QStringLiteral("資料庫%1已損壞(資料內容損毀)").arg(database.toUpper()))
            << connection().damageText(database).toStdString();
        {
            Transaction tx({database});
            EXPECT_FALSE(tx.ok());
            EXPECT_TRUE(tx.lastError().startsWith(connection().damageText(database))) << tx.lastError().toStdString();
            EXPECT_EQ(failureCause(tx.lastError()), QStringLiteral("資料庫已損壞"));
            Transaction both({QLatin1String(c.other), database});
            EXPECT_FALSE(both.ok());
        }
        EXPECT_TRUE(writes(QLatin1String(c.other)));
        // The second read on the same connection finds the same mark, and a savepoint is
        // refused as the transaction is.
        EXPECT_FALSE(readAll(c.way, database, table));
        EXPECT_EQ(connection().damagedDatabases(), QStringList{database});
        {
            Transaction outer({QLatin1String(c.other)});
            ASSERT_TRUE(outer.ok());
            Transaction inner({database});
            EXPECT_FALSE(inner.ok());
        }

        // Opened again on the same files, the mark stays while the check fails...
        connection().close();
        ASSERT_TRUE(openAt(dir.path()));
        EXPECT_EQ(connection().damagedDatabases(), QStringList{database});
        EXPECT_FALSE(writes(database));
        // ...and goes once the file is sound again.
        connection().close();
        tav::test::restorePage(fileOf(dir.path(), database), table, page);
        ASSERT_TRUE(openAt(dir.path()));
        EXPECT_TRUE(connection().damagedDatabases().isEmpty());
        EXPECT_TRUE(readAll(c.way, database, table));
        EXPECT_TRUE(writes(database));
        connection().close();
    }
}

// A damaged database of another data folder that the connection opened before is forgotten
// when the connection opens elsewhere.
TEST(Damage, AMarkBelongsToItsFile)
{
    QTemporaryDir damaged, sound;
    ASSERT_TRUE(buildAll(damaged.path()));
    ASSERT_TRUE(buildAll(sound.path()));
    ASSERT_TRUE(openAt(damaged.path()));
    ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO st.code (codeno) VALUES ('A')")));
    connection().close();
    tav::test::zeroRootPage(fileOf(damaged.path(), QStringLiteral("st")), QStringLiteral("code"));
    ASSERT_TRUE(openAt(damaged.path()));
    EXPECT_FALSE(readAll(Way::Scalar, QStringLiteral("st"), QStringLiteral("code")));
    EXPECT_TRUE(connection().isDamaged(QStringLiteral("st")));
    connection().close();
    ASSERT_TRUE(openAt(sound.path()));
    EXPECT_FALSE(connection().isDamaged(QStringLiteral("st")));
    EXPECT_TRUE(writes(QStringLiteral("st")));
    connection().close();
}

// Child: args dir. Under a file size limit just above the database's size (the signal of
// that limit ignored, as a full disk leaves the program running), writes until one fails.
TEST(DamageChild, WriteUnderAFileSizeLimit)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(openAt(args->at(0)));
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(QFileInfo(args->at(0) + QStringLiteral("/tax.db")).size() + 8192),
                       rlim_t(QFileInfo(args->at(0) + QStringLiteral("/tax.db")).size() + 8192)};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool failed = false;
    QString why;
    for (int i = 0; i < 200 && !failed; ++i) {
        Transaction tx({QStringLiteral("tax")});
        ASSERT_TRUE(tx.ok()) << tx.lastError().toStdString();
        if (!connection().exec(QStringLiteral("INSERT INTO doc (recpno, note) VALUES (?, ?)"),
                               {QString::number(i), QString(3000, QLatin1Char('x'))}))
            why = connection().lastError();
        else if (!tx.commit())
            why = tx.lastError();
        failed = !why.isEmpty();
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(failureCause(why), QStringLiteral("磁碟或資料夾已滿")) << why.toStdString();
    EXPECT_TRUE(connection().damagedDatabases().isEmpty());
    Transaction tx({QStringLiteral("tax")});
    EXPECT_TRUE(tx.ok()) << tx.lastError().toStdString();
    connection().close();
}

// A write refused by the operating system for the file's size is an I/O error to SQLite: it
// reads as a full disk and marks no damage.
TEST(Damage, AWriteBeyondTheFileSizeLimitIsAFullDiskNotDamage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(buildAll(dir.path()));
    tav::test::ChildProcess child(QStringLiteral("DamageChild.WriteUnderAFileSizeLimit"), {dir.path()});
    ASSERT_TRUE(child.start());
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitCode(), 0) << child.output().toStdString();
}
