// Transactions reserve exactly the databases they name: which databases hold a write lock,
// and what another workstation meets while one is open.

#include "store_fixture.h"

#include "platform/store/transaction.h"
#include "support/child_process.h"

#include <QElapsedTimer>
#include <QThread>
#include <sqlite3.h>

using namespace storetest;
using tav::test::ChildProcess;
using tav::test::FileBarrier;

namespace {

// The databases of the connection that hold a write lock now, as "main st".
QString writing()
{
    QStringList out;
    for (const char* schema : {"main", "st", "ga"})
        if (sqlite3_txn_state(connection().handle(), schema) == SQLITE_TXN_WRITE)
            out << QLatin1String(schema);
    return out.join(QLatin1Char(' '));
}

bool openWithTimeout(const QString& dir, int busyTimeoutMs)
{
    installCatalogue();
    ConnectOptions o;
    o.dataDir = dir;
    o.busyTimeoutMs = busyTimeoutMs;
    return connection().open(o);
}

}  // namespace

// Each named database, and only those, is reserved before anything is read; a savepoint adds
// the databases it names; "temp" needs no reservation, nor can a database without tables
// have one.
TEST_F(Store, ATransactionReservesExactlyTheDatabasesItNames)
{
    struct Case {
        QStringList outer;
        QStringList inner;   // a savepoint inside; empty: none
        const char* atStart;
        const char* withInner;
    };
    const Case cases[] = {
        {{"tax"}, {}, "main", "main"},
        {{"st"}, {}, "st", "st"},
        {{"tax", "st"}, {}, "main st", "main st"},
        {{"ga", "tax"}, {}, "main", "main"},   // ga holds no table here: its first write reserves it
        {{"temp"}, {}, "", ""},
        {{"tax"}, {"st"}, "main", "main st"},
        {{"tax", "st"}, {"tax"}, "main st", "main st"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outer.join(QLatin1Char(',')).toStdString() + " / " + c.inner.join(QLatin1Char(',')).toStdString());
        Transaction t(c.outer);
        ASSERT_TRUE(t.ok()) << t.lastError().toStdString();
        EXPECT_EQ(writing(), QLatin1String(c.atStart));
        if (!c.inner.isEmpty()) {
            Transaction inner(c.inner);
            ASSERT_TRUE(inner.ok()) << inner.lastError().toStdString();
            EXPECT_EQ(writing(), QLatin1String(c.withInner));
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(t.commit());
        EXPECT_EQ(writing(), QString());
    }
}

// A table that reserved its database and has gone since: the next transaction reserves the
// database by another table.
TEST_F(Store, AReservingTableThatWasDroppedIsReplaced)
{
    ASSERT_TRUE(connection().exec(QStringLiteral("CREATE TABLE st.first (x INTEGER)")));
    {
        Transaction t({QStringLiteral("st")});
        ASSERT_TRUE(t.ok());
    }
    ASSERT_TRUE(connection().exec(QStringLiteral("DROP TABLE st.code")));
    ASSERT_TRUE(connection().exec(QStringLiteral("DROP TABLE st.first")));
    ASSERT_TRUE(connection().exec(QStringLiteral("CREATE TABLE st.later (x INTEGER)")));
    Transaction t({QStringLiteral("st")});
    ASSERT_TRUE(t.ok()) << t.lastError().toStdString();
    EXPECT_EQ(writing(), QStringLiteral("st"));
    EXPECT_TRUE(connection().exec(QStringLiteral("INSERT INTO st.later VALUES (1)")));
    EXPECT_TRUE(t.commit());
}

// Child: args dir, barrier folder, busy timeout, then steps:
//   begin:DBS     a transaction naming DBS ("tax+st")    write:SQL  runs SQL
//   commit        commits it, failing the child if refused
//   meet:NAME     meets the parent at barrier NAME        hold:MS    sleeps
TEST(TransactionChild, Run)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(openWithTimeout(args->at(0), args->at(2).toInt())) << connection().lastError().toStdString();
    std::optional<Transaction> t;
    for (const QString& step : args->mid(3)) {
        const QString op = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (op == QLatin1String("begin")) {
            t.emplace(arg.split(QLatin1Char('+')));
            ASSERT_TRUE(t->ok()) << t->lastError().toStdString();
        } else if (op == QLatin1String("write")) {
            ASSERT_TRUE(connection().exec(arg)) << connection().lastError().toStdString();
        } else if (op == QLatin1String("commit")) {
            ASSERT_TRUE(t->commit()) << t->lastError().toStdString();
            t.reset();
        } else if (op == QLatin1String("meet")) {
            ASSERT_TRUE(FileBarrier(args->at(1), arg, 2).arriveAndWait(QStringLiteral("child")));
        } else if (op == QLatin1String("hold")) {
            QThread::msleep(arg.toULong());
        } else {
            FAIL() << "unknown step " << step.toStdString();
        }
    }
    connection().close();
}

// Another workstation holds st for a moment; a save over tax and st that reads st and then
// writes it waits for it at its start and succeeds (had it reserved st only at its first
// write, the read lock could not have become a write lock, and SQLite refuses that at once).
TEST_F(Store, ASaveThatReadsThenWritesStWaitsForStsHolderAndSucceeds)
{
    ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO st.code (codeno, text) VALUES ('A', 'x')")));
    QTemporaryDir barrier;
    ChildProcess holder(QStringLiteral("TransactionChild.Run"),
                        {dir.path(), barrier.path(), QStringLiteral("20000"), QStringLiteral("begin:st"),
                         QStringLiteral("write:UPDATE st.code SET text = 'held'"), QStringLiteral("meet:held"),
                         QStringLiteral("hold:600"), QStringLiteral("commit")});
    ASSERT_TRUE(holder.start());
    ASSERT_TRUE(FileBarrier(barrier.path(), QStringLiteral("held"), 2).arriveAndWait(QStringLiteral("parent")));
    QElapsedTimer waited;
    waited.start();
    {
        Transaction save({QStringLiteral("tax"), QStringLiteral("st")});
        ASSERT_TRUE(save.ok()) << save.lastError().toStdString();
        EXPECT_GE(waited.elapsed(), 300) << "st was held by the other workstation";
        EXPECT_EQ(one(QStringLiteral("SELECT text FROM st.code")).toString(), QStringLiteral("held"));
        ASSERT_TRUE(connection().exec(QStringLiteral("UPDATE st.code SET text = 'saved'"))) << connection().lastError().toStdString();
        ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO doc (recpno) VALUES ('A1')")));
        ASSERT_TRUE(save.commit()) << save.lastError().toStdString();
    }
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(holder.exitCode(), 0) << holder.output().toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT text FROM st.code")).toString(), QStringLiteral("saved"));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc")).toInt(), 1);
}

// Transactions over different databases never meet: with no busy timeout at all, each
// workstation begins, writes and commits while the other's transaction is open.
TEST_F(Store, TransactionsOverDifferentDatabasesNeverWaitForEachOther)
{
    connection().close();
    ASSERT_TRUE(openWithTimeout(dir.path(), 0));
    QTemporaryDir barrier;
    ChildProcess other(QStringLiteral("TransactionChild.Run"),
                       {dir.path(), barrier.path(), QStringLiteral("0"), QStringLiteral("begin:st"),
                        QStringLiteral("write:INSERT INTO st.code (codeno) VALUES ('B')"), QStringLiteral("meet:st held"),
                        QStringLiteral("meet:tax written"), QStringLiteral("commit"), QStringLiteral("meet:tax held"),
                        QStringLiteral("begin:st"), QStringLiteral("write:INSERT INTO st.code (codeno) VALUES ('C')"),
                        QStringLiteral("commit"), QStringLiteral("meet:st written")});
    ASSERT_TRUE(other.start());
    auto meet = [&](const char* name) {
        return FileBarrier(barrier.path(), QLatin1String(name), 2).arriveAndWait(QStringLiteral("parent"));
    };
    ASSERT_TRUE(meet("st held"));
    {
        Transaction t({QStringLiteral("tax")});
        ASSERT_TRUE(t.ok()) << t.lastError().toStdString();
        ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO doc (recpno) VALUES ('A1')")));
        ASSERT_TRUE(t.commit()) << t.lastError().toStdString();
    }
    ASSERT_TRUE(meet("tax written"));
    {
        Transaction t({QStringLiteral("tax")});
        ASSERT_TRUE(t.ok()) << t.lastError().toStdString();
        ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO doc (recpno) VALUES ('A2')")));
        ASSERT_TRUE(meet("tax held"));
        ASSERT_TRUE(meet("st written"));
        ASSERT_TRUE(t.commit()) << t.lastError().toStdString();
    }
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(other.exitCode(), 0) << other.output().toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(recpno) FROM doc")).toString(), QStringLiteral("A1,A2"));
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(codeno) FROM st.code")).toString(), QStringLiteral("B,C"));
}
