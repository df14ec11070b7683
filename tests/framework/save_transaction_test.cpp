// A record's save reserves the databases of its header and item views and no other: with
// no busy timeout, it meets another workstation's transaction only over those.

#include "framework/rules/save_transaction.h"

#include "platform/store/store_fixture.h"
#include "platform/store/transaction.h"
#include "support/child_process.h"

using namespace storetest;
using tav::test::ChildProcess;
using tav::test::FileBarrier;

// Child: args dir, barrier folder, database. Holds a transaction with a write in that
// database until the parent has saved.
TEST(SaveTransactionChild, HoldDatabase)
{
    // In an ordinary run of the suite there are no child arguments and the test passes at once; it
    // does its work only when the parent test launches it.
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    installCatalogue();
    ConnectOptions o;
    o.dataDir = args->at(0);
    ASSERT_TRUE(connection().open(o)) << connection().lastError().toStdString();
    const bool tax = args->at(2) == QLatin1String("tax");
    {
        // The inner block ends the transaction before the connection is closed.
        Transaction t({args->at(2)});
        ASSERT_TRUE(t.ok()) << t.lastError().toStdString();
        ASSERT_TRUE(connection().exec(tax ? QStringLiteral("INSERT INTO doc (recpno) VALUES ('Z9')")
                                          : QStringLiteral("INSERT INTO st.code (codeno) VALUES ('Z9')")));
        // "held" tells the parent that the write is in place, and "saved" keeps the transaction
        // open until the parent's save has returned. Each barrier counts two arrivals, one from
        // each process.
        ASSERT_TRUE(FileBarrier(args->at(1), QStringLiteral("held"), 2).arriveAndWait(QStringLiteral("child")));
        ASSERT_TRUE(FileBarrier(args->at(1), QStringLiteral("saved"), 2).arriveAndWait(QStringLiteral("child")));
        ASSERT_TRUE(t.commit()) << t.lastError().toStdString();
    }
    connection().close();
}

TEST_F(Store, ASaveReservesTheDatabasesOfItsViewsOnly)
{
    struct Case {
        const char* header;
        const char* items;      // empty: no item views
        const char* field;
        const char* otherHolds;
        bool saves;
    };
    // In the first two cases the child holds the database that the save does not touch, so the
    // save goes through. In the third both want "st", and the save must fail.
    const Case cases[] = {
        {"code_v", "", "text", "tax", true},
        {"doc_v", "item_v", "note", "st", true},
        {"code_v", "", "text", "st", false},   // the save's own database: busy at once
    };
    ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO st.code (codeno) VALUES ('A')")));
    addDoc(QStringLiteral("A1"), QStringLiteral("王"), 10);
    // The busy timeout is a connect option, so the connection used for the preparation is closed
    // and opened again with zero.
    connection().close();
    ConnectOptions o;
    o.dataDir = dir.path();
    o.busyTimeoutMs = 0;
    ASSERT_TRUE(connection().open(o));
    // Numbers the saved text, so each count finds only its own case's write: the third case looks
    // for "saved2" in the table where the first left "saved0", and must find none.
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " while the other holds " + c.otherHolds);
        DataSession s;
        Cursor* header = s.openView(QLatin1String(c.header));
        ASSERT_TRUE(header) << s.lastError().toStdString();
        tav::framework::RecordSettings settings;
        settings.ptablename = QLatin1String(c.header);
        settings.potom = *c.items != 0;
        settings.pitemtable = QLatin1String(c.items);
        if (settings.potom)
            ASSERT_TRUE(s.openView(QLatin1String(c.items))) << s.lastError().toStdString();
        // Edited before the child starts, so writeRecord is the only database step made while the
        // other transaction is held.
        ASSERT_TRUE(header->replace(QLatin1String(c.field), QStringLiteral("saved%1").arg(run)));

        QTemporaryDir barrier;
        ChildProcess other(QStringLiteral("SaveTransactionChild.HoldDatabase"),
                           {dir.path(), barrier.path(), QLatin1String(c.otherHolds)});
        ASSERT_TRUE(other.start());
        ASSERT_TRUE(FileBarrier(barrier.path(), QStringLiteral("held"), 2).arriveAndWait(QStringLiteral("parent")));
        const auto out = tav::framework::writeRecord(s, settings, tav::framework::WriteMode::Save);
        // EXPECT and not ASSERT: a wrong result must not return from the test here, or the child
        // would be left waiting at the "saved" barrier.
        EXPECT_EQ(out.ok, c.saves) << out.error.toStdString();
        EXPECT_EQ(out.code.at(0), c.saves ? QLatin1Char('1') : QLatin1Char('0'));
        ASSERT_TRUE(FileBarrier(barrier.path(), QStringLiteral("saved"), 2).arriveAndWait(QStringLiteral("parent")));
        ASSERT_TRUE(other.waitForFinished());
        EXPECT_EQ(other.exitCode(), 0) << other.output().toStdString();
        const QString table = QLatin1String(c.header) == QLatin1String("code_v") ? QStringLiteral("st.code") : QStringLiteral("doc");
        // The child has committed and exited by now, so this count cannot meet its lock.
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, QLatin1String(c.field)),
                      {QStringLiteral("saved%1").arg(run)})
                      .toInt(),
                  c.saves ? 1 : 0);
        ++run;
    }
}
