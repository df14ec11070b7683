/*
 * Tests opening the shared connection over its three database files and the transactions that span
 * them. Opening creates absent files in the data folder unless told not to, but a file expected in
 * a linked folder must exist already. A Transaction names the databases it covers and undoes its
 * work when it goes out of scope uncommitted; one opened inside another undoes only its own part.
 * The connection is shared by the whole process, so a test that opens it closes it again.
 */
#include "platform/store/database.h"
#include "platform/store/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav::store;

namespace {

// Opens a fresh set of databases for one test. The destructor's body runs before the members are
// destroyed, so the connection is closed before the folder is deleted.
struct Opened {
    QTemporaryDir dir;
    Opened()
    {
        ConnectOptions o;
        o.dataDir = dir.path();
        // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(connection().open(o)) << connection().lastError().toStdString();
    }
    ~Opened() { connection().close(); }
};

}  // namespace

TEST(Connection, OpensThreeFilesWithRollbackJournal)
{
    Opened o;
    Connection& c = connection();
    for (const char* db : {"main", "st", "ga"})
        EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(QLatin1String(db))).toString(), QStringLiteral("delete"));
    EXPECT_TRUE(QFile::exists(QDir(o.dir.path()).filePath(QStringLiteral("st.db"))));
    // By code point 李 (U+674E) comes before 王 (U+738B); Big5 puts 王 first, so a 1 shows that the
    // collation is in use.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ? < ? COLLATE BIG5"), {QStringLiteral("王"), QStringLiteral("李")}).toInt(), 1);
}

TEST(Connection, RefusesMissingFilesWhenNotCreating)
{
    QTemporaryDir dir;
    ConnectOptions o;
    o.dataDir = dir.path();
    o.create = false;
    EXPECT_FALSE(connection().open(o));
    EXPECT_FALSE(connection().isOpen());
    EXPECT_FALSE(connection().lastError().isEmpty());
}

TEST(Connection, NeverMakesAnEmptyFileInALinkedFolder)
{
    QTemporaryDir data, linked;
    ConnectOptions o;
    o.dataDir = data.path();
    o.stDir = linked.path();
    EXPECT_FALSE(connection().open(o));
    EXPECT_FALSE(QFile::exists(QDir(linked.path()).filePath(QStringLiteral("st.db"))));
    // Once the linked product's file is there, it is attached in place of our own.
    QFile f(QDir(linked.path()).filePath(QStringLiteral("st.db")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is left with no bytes, which SQLite accepts as an empty database.
    f.close();
    ASSERT_TRUE(connection().open(o)) << connection().lastError().toStdString();
    ASSERT_TRUE(connection().exec(QStringLiteral("CREATE TABLE st.t (x INTEGER)")));
    // The size grew from 0, so the table went into the linked file and not into one in the data
    // folder.
    EXPECT_GT(QFileInfo(f.fileName()).size(), 0);
    connection().close();
}

TEST(Transaction, CommitsOverTaxAndStAndRollsBackUnlessCommitted)
{
    Opened o;
    Connection& c = connection();
    ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE main.a (x INTEGER)")));
    ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE st.b (x INTEGER)")));
    {
        // Left without a commit, so the end of this block rolls back the inserts into both files.
        Transaction t({QStringLiteral("tax"), QStringLiteral("st")});
        ASSERT_TRUE(t.ok());
        c.exec(QStringLiteral("INSERT INTO main.a VALUES (?)"), {1});
        c.exec(QStringLiteral("INSERT INTO st.b VALUES (?)"), {1});
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM main.a")).toInt(), 0);
    {
        Transaction t({QStringLiteral("tax"), QStringLiteral("st")});
        c.exec(QStringLiteral("INSERT INTO main.a VALUES (?)"), {2});
        {
            Transaction inner({QStringLiteral("st")});   // a savepoint: its rollback keeps the outer part
            ASSERT_TRUE(inner.ok());
            c.exec(QStringLiteral("INSERT INTO st.b VALUES (?)"), {2});
        }
        c.exec(QStringLiteral("INSERT INTO st.b VALUES (?)"), {3});
        EXPECT_TRUE(t.commit());
    }
    EXPECT_EQ(c.transactionDepth(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM main.a")).toInt(), 1);
    // The 1 went with the first transaction and the 2 with the savepoint; only the 3, inserted by
    // the outer transaction after the savepoint ended, was committed.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(x) FROM st.b")).toString(), QStringLiteral("3"));
}
