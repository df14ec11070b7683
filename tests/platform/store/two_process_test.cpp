// Write-back of views by two workstations: real processes over one data folder.

#include "store_fixture.h"

#include "platform/store/transaction.h"
#include "support/child_process.h"

using namespace storetest;
using tav::test::ChildProcess;
using tav::test::FileBarrier;

namespace {

// A child receives its values as command-line text. Amount is turned into a number, "1" into 1.0,
// while other fields keep the text as it is.
QVariant valueOf(const QString& field, const QString& text)
{
    return field == QLatin1String("amount") ? QVariant(text.toDouble()) : QVariant(text);
}

}  // namespace

// Child: args dir, barrier folder, field, value, force. Fetches doc_v, meets the parent,
// then changes the field of A1 and writes it back.
TEST(StoreChild, SaveField)
{
    // In an ordinary run there are no child arguments and the test passes at once; it does its
    // work only when a parent starts it by name through ChildProcess.
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    ASSERT_EQ(args->size(), 5);
    ASSERT_TRUE(openAt(args->at(0)));
    DataSession s;
    Cursor* v = s.openView(QStringLiteral("doc_v"));
    ASSERT_TRUE(v);
    ASSERT_EQ(v->value(QStringLiteral("recpno")).toString(), QStringLiteral("A1"));
    FileBarrier fetched(args->at(1), QStringLiteral("fetched"), 2);
    // Waits after the fetch and before the change, so that the parent too has read the row in its
    // old state.
    ASSERT_TRUE(fetched.arriveAndWait(QStringLiteral("child")));
    ASSERT_TRUE(v->replace(args->at(2), valueOf(args->at(2), args->at(3))));
    ASSERT_TRUE(v->update(args->at(4) == QLatin1String("1"))) << v->lastError().toStdString();
    connection().close();
}

// Both sides fetch the same row, the child saves and exits, then the parent saves from its now
// outdated copy. In the first case the child sets note and the parent sets amount to 2; note must
// still be "child", so a save may write only the fields it changed, not the old empty note it
// fetched. Unforced, a save is refused when the field it changes was changed by the other side,
// but not when another field was.
TEST_F(Store, TwoProcessesForcedAndUnforcedWriteBack)
{
    struct Case {
        const char* name;
        const char* childField;   // saved first, by the other workstation
        const char* ownField;     // saved afterwards here
        bool force;
        bool ownSaves;
        const char* note;
        double amount;
    };
    const Case cases[] = {
        {"forced, different fields: both kept", "note", "amount", true, true, "child", 2},
        {"forced, same field: later save wins", "note", "note", true, true, "parent", 10},
        {"unforced, same field: update conflict", "note", "note", false, false, "child", 10},
        {"unforced, different fields: both kept", "note", "amount", false, true, "child", 2},
    };
    addDoc(QStringLiteral("A1"), QStringLiteral("王"), 10);
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the row before the view is opened, since opening fetches it; otherwise a case
        // would start from the previous one's result.
        ASSERT_TRUE(connection().exec(QStringLiteral("UPDATE doc SET note = '', amount = 10")));
        DataSession s;
        Cursor* v = s.openView(QStringLiteral("doc_v"));
        ASSERT_TRUE(v);
        // A new folder for each case, because the barrier name "fetched" is used again and earlier
        // arrivals must not count.
        QTemporaryDir barrier;
        const QString childValue = QLatin1String(c.childField) == QLatin1String("note") ? QStringLiteral("child") : QStringLiteral("1");
        ChildProcess child(QStringLiteral("StoreChild.SaveField"),
                           {dir.path(), barrier.path(), QLatin1String(c.childField), childValue, c.force ? QStringLiteral("1") : QStringLiteral("0")});
        ASSERT_TRUE(child.start());
        FileBarrier fetched(barrier.path(), QStringLiteral("fetched"), 2);
        ASSERT_TRUE(fetched.arriveAndWait(QStringLiteral("parent")));   // both have fetched the row
        // Waiting for the child to exit fixes the order: its save is committed before the parent's
        // begins.
        ASSERT_TRUE(child.waitForFinished());
        ASSERT_EQ(child.exitCode(), 0) << child.output().toStdString();
        const QString own = QLatin1String(c.ownField);
        ASSERT_TRUE(v->replace(own, own == QLatin1String("note") ? QVariant(QStringLiteral("parent")) : QVariant(2.0)));
        // In the refused case, note stays "child" and amount stays 10, as neither side touched it.
        EXPECT_EQ(v->update(c.force), c.ownSaves) << v->lastError().toStdString();
        EXPECT_EQ(one(QStringLiteral("SELECT note FROM doc")).toString(), QLatin1String(c.note));
        EXPECT_EQ(one(QStringLiteral("SELECT amount FROM doc")).toDouble(), c.amount);
        ++run;
    }
    EXPECT_EQ(run, 4);
}

// Child: args dir, barrier folder. Holds the write lock of the databases until the parent
// has seen its own attempt fail.
TEST(StoreChild, HoldWriteLock)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(openAt(args->at(0)));
    {
        // A save over both databases: the other workstation's write to tax meets it.
        tav::store::Transaction t({QStringLiteral("tax"), QStringLiteral("st")});
        ASSERT_TRUE(t.ok());
        // Leaves a row in st that the parent counts at the end, showing that the holder's
        // transaction was committed.
        ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO st.code (codeno) VALUES ('X')")));
        FileBarrier held(args->at(1), QStringLiteral("held"), 2);
        // Announces the lock only once the transaction is open and has written; the next barrier
        // then keeps it open until the parent has tried.
        ASSERT_TRUE(held.arriveAndWait(QStringLiteral("child")));
        FileBarrier done(args->at(1), QStringLiteral("done"), 2);
        ASSERT_TRUE(done.arriveAndWait(QStringLiteral("child")));
        t.commit();
    }
    connection().close();
}

TEST_F(Store, AWriteMeetingAnotherWorkstationsTransactionFailsAfterTheBusyTimeout)
{
    addDoc(QStringLiteral("A1"), QStringLiteral("王"), 10);
    ConnectOptions o;
    o.dataDir = dir.path();
    o.busyTimeoutMs = 300;
    // Opens with a timeout of 300 ms in place of the fixture's 20 seconds, so the blocked write
    // fails soon. This comes before the view is opened and the child started.
    ASSERT_TRUE(connection().open(o));
    DataSession s;
    Cursor* v = s.openView(QStringLiteral("doc_v"));
    ASSERT_TRUE(v);
    QTemporaryDir barrier;
    ChildProcess child(QStringLiteral("StoreChild.HoldWriteLock"), {dir.path(), barrier.path()});
    ASSERT_TRUE(child.start());
    ASSERT_TRUE(FileBarrier(barrier.path(), QStringLiteral("held"), 2).arriveAndWait(QStringLiteral("parent")));
    ASSERT_TRUE(v->replace(QStringLiteral("note"), QStringLiteral("mine")));
    EXPECT_FALSE(v->update(true));   // the other transaction holds the databases: busy, no wait for a user
    EXPECT_FALSE(v->lastError().isEmpty());
    // A failed write keeps the edit in the buffer, which is why the second update below needs no
    // new replace.
    EXPECT_EQ(v->rowState(), RowState::Changed);
    ASSERT_TRUE(FileBarrier(barrier.path(), QStringLiteral("done"), 2).arriveAndWait(QStringLiteral("parent")));
    // Passing the "done" barrier is not enough: the child commits after it, so only its exit shows
    // that the lock has gone.
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitCode(), 0) << child.output().toStdString();
    EXPECT_TRUE(v->update(true)) << v->lastError().toStdString();   // free again
    EXPECT_EQ(one(QStringLiteral("SELECT note FROM doc")).toString(), QStringLiteral("mine"));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM st.code")).toInt(), 1);
}
