/*
 * Checks core::getbotno and core::getbotn, which give out serial numbers from counter tables in
 * the tax database. The first continues one number held in a single row; the second keeps a
 * separate serial for each key, such as a day or a month. In both, mode "0" shows the next number
 * and mode "1" also stores it. The later tests start child processes as other workstations and
 * meet them through printed lines or file barriers, to show that numbers are neither repeated nor
 * skipped and where a take waits.
 */
#include "core/counters.h"

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/locks.h"
#include "platform/store/transaction.h"
#include "schema/catalogue.h"
#include "support/boxes.h"
#include "support/child_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const char* const kCounterTables[] = {"seqno", "tseqno", "oseqno", "tobseqno", "ibseqno"};

// Kept apart from openData because the fixture needs the catalogue before there is a database to
// open, and because one child opens its connection with options of its own.
void installSchema()
{
    store::setCatalogue([](const QString& n) { return schema::findTable(n); },
                        [](const QString& n) { return schema::findView(n); });
}

// Opens the process's connection on the data folder `dir`.
bool openData(const QString& dir)
{
    installSchema();
    store::ConnectOptions o;
    o.dataDir = dir;
    return store::connection().open(o);
}

// A data folder whose tax database holds the counter tables.
class Counters : public ::testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        installSchema();
        std::vector<const store::TableDef*> tables;
        for (const char* t : kCounterTables)
            tables.push_back(schema::findTable(QLatin1String(t)));
        QString error;
        // The database file must exist before openData, which opens the connection on the folder
        // that holds it.
        ASSERT_TRUE(store::buildDatabase(dir.filePath(S("tax.db")), tables, {}, {}, &error)) << error.toStdString();
        ASSERT_TRUE(openData(dir.path())) << store::connection().lastError().toStdString();
    }
    void TearDown() override { store::connection().close(); }

    QVariant scalar(const QString& sql) { return store::connection().scalar(sql); }
    int rows(const char* table) { return scalar(S("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(); }
    // The UPDATE has no WHERE and makes no row, so the counter row must exist already. Callers get
    // it by asking getbotno for a number first; on an empty table the value would be lost without
    // an error.
    void set(const char* table, const char* field, const char* value)
    {
        ASSERT_TRUE(store::connection().exec(S("UPDATE %1 SET %2 = ?").arg(QLatin1String(table), QLatin1String(field)),
                                             {S(value)}));
    }
};

}  // namespace

TEST_F(Counters, OneRowCounterPeeksThenTakes)
{
    // The table starts empty. Even a peek adds the single counter row, but it leaves the field
    // blank, as the next two checks show.
    EXPECT_EQ(core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("0")), S("B00001"));
    EXPECT_EQ(rows("seqno"), 1);
    EXPECT_EQ(scalar(S("SELECT recpseqno FROM seqno")).toString(), QString());
    EXPECT_EQ(core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("0")), S("B00001"));   // a peek takes nothing
    EXPECT_EQ(core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("1")), S("B00001"));
    EXPECT_EQ(scalar(S("SELECT recpseqno FROM seqno")).toString(), S("B00001"));
    // The stored B00001 is the last number taken, so this take gives 2 and stores it in the same
    // row.
    EXPECT_EQ(core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("1")), S("B00002"));
    EXPECT_EQ(rows("seqno"), 1);
}

TEST_F(Counters, ChangedPrefixTakesTheNextSerial)
{
    EXPECT_EQ(core::getbotno(S("tseqno"), S("outpbseqno"), S("A"), S("0")), S("A00001"));
    set("tseqno", "outpbseqno", "A00012");
    // The serial runs on when the prefix changes: 12 stored under A gives 13 under C, not 1, and
    // the new prefix is stored with it.
    EXPECT_EQ(core::getbotno(S("tseqno"), S("outpbseqno"), S("C"), S("1")), S("C00013"));
    EXPECT_EQ(scalar(S("SELECT outpbseqno FROM tseqno")).toString(), S("C00013"));
}

TEST_F(Counters, LastSerialIsRefusedNeverWrapped)
{
    // The answer is not used: the call is here for the counter row it makes, which the update
    // below needs.
    core::getbotno(S("seqno"), S("inpseqno"), S("E"), S("0"));
    set("seqno", "inpseqno", "E99998");
    EXPECT_EQ(core::getbotno(S("seqno"), S("inpseqno"), S("E"), S("1")), S("E99999"));
    // Five digits end at 99999. A peek is refused just as a take is, since there is no next number
    // to show, and both give an empty string after the message.
    for (const char* mode : {"0", "1"}) {
        test::Boxes boxes;
        boxes.expect(S("序號已用完"));
        EXPECT_EQ(core::getbotno(S("seqno"), S("inpseqno"), S("E"), S(mode)), QString()) << mode;
    }
    EXPECT_EQ(scalar(S("SELECT inpseqno FROM seqno")).toString(), S("E99999"));
}

TEST_F(Counters, KeyedCountersByDay)
{
    // The answer is the key followed by a serial of the given width: 01130315 and two digits give
    // 0113031501. Unlike the single-row counter, a peek at a new key adds no row.
    EXPECT_EQ(core::getbotn(S("tobseqno"), S("seqno"), S(""), S("0"), S(""), S("01130315"), 2, S("0")), S("0113031501"));
    EXPECT_EQ(rows("tobseqno"), 0);
    EXPECT_EQ(core::getbotn(S("tobseqno"), S("seqno"), S(""), S("1"), S(""), S("01130315"), 2, S("0")), S("0113031501"));
    EXPECT_EQ(core::getbotn(S("tobseqno"), S("seqno"), S(""), S("1"), S(""), S("01130315"), 2, S("0")), S("0113031502"));
    // Another day starts again at 01 and gets a row of its own, so two rows exist afterwards.
    EXPECT_EQ(core::getbotn(S("tobseqno"), S("seqno"), S(""), S("1"), S(""), S("01130316"), 2, S("0")), S("0113031601"));
    EXPECT_EQ(rows("tobseqno"), 2);
    // Blanks around the key are dropped before the lookup. The peek therefore finds the day whose
    // last number was 02 and shows 03.
    EXPECT_EQ(core::getbotn(S("tobseqno"), S("seqno"), S(""), S("0"), S(""), S(" 01130315 "), 2, S("0")), S("0113031503"));
}

TEST_F(Counters, KeyedCountersByMonthWithLeadingText)
{
    EXPECT_EQ(core::getbotn(S("oseqno"), S("seqno"), S("A"), S("1"), S(""), S("0901"), 4, S("1")), S("A09010001"));
    EXPECT_EQ(core::getbotn(S("oseqno"), S("seqno"), S("A"), S("1"), S(""), S("0901"), 4, S("1")), S("A09010002"));
    // The leading A belongs to the answer only. The row holds the month 0901 and the four-digit
    // serial 0002 without it.
    EXPECT_EQ(scalar(S("SELECT seqno FROM oseqno")).toString(), S("09010002"));
}

TEST_F(Counters, KeyedSerialIsNeverCarriedIntoTheKey)
{
    // The serial 99 is the last that two digits can hold. Adding one to the number as a whole
    // would give 0113031600, which reads as serial 00 of the next day.
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO ibseqno (seqno) VALUES ('0113031599')")));
    test::Boxes boxes;
    boxes.expect(S("序號已用完"));
    EXPECT_EQ(core::getbotn(S("ibseqno"), S("seqno"), S(""), S("1"), S(""), S("01130315"), 2, S("0")), QString());
    EXPECT_EQ(rows("ibseqno"), 1);
    EXPECT_EQ(scalar(S("SELECT seqno FROM ibseqno")).toString(), S("0113031599"));
    // The next day is a key of its own.
    EXPECT_EQ(core::getbotn(S("ibseqno"), S("seqno"), S(""), S("1"), S(""), S("01130316"), 2, S("0")), S("0113031601"));
}

TEST_F(Counters, UnknownTableOrFieldIsRefused)
{
    test::Boxes boxes;
    // One message is expected for each of the two calls: the first names a field the table does
    // not have, the second an unknown table.
    boxes.expect(S("編號檔案或欄位不存在")).expect(S("編號檔案或欄位不存在"));
    EXPECT_EQ(core::getbotno(S("seqno"), S("recpseqno; DROP TABLE seqno"), S("B"), S("1")), QString());
    EXPECT_EQ(core::getbotn(S("nosuch"), S("seqno"), S(""), S("1"), S(""), S("0901"), 4, S("1")), QString());
}

TEST_F(Counters, TakeWaitsForAnotherHoldersFileLock)
{
    // Another workstation holds the file lock; the take waits and then gets its number.
    test::ChildProcess holder(S("CountersChild.HoldFileLock"), {dir.path()});
    ASSERT_TRUE(holder.start());
    // The child prints this line once it has the lock. Without waiting for it, the take could run
    // before the lock exists and the test would measure nothing.
    ASSERT_TRUE(holder.waitForLine(S("held")));
    QElapsedTimer waited;
    waited.start();
    ui::Answerer boxes;   // after a quiet second the lock message may come, answered OK
    EXPECT_EQ(core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("1")), S("B00001"));
    // The limit is below the full hold because the clock starts only after the child has reported
    // the lock, so part of the hold may already be over.
    EXPECT_GE(waited.elapsed(), 1000);   // the holder keeps it 1.5 s
    // The message depends on timing, so no box at all is accepted, but any box that does come must
    // carry this text.
    for (const QString& shown : boxes.shown())
        EXPECT_EQ(shown, S("S目前檔案被鎖定,請重試"));
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(holder.exitCode(), 0) << holder.output().toStdString();
}

TEST(CountersChild, HoldFileLock)
{
    const auto args = test::childArgs();
    // In an ordinary run of the whole suite there are no child arguments, and the test passes
    // without doing anything.
    if (!args)
        return;
    store::LockHandle h = store::locks().openTable(args->at(0), S("seqno"), store::LockUse::Shared);
    ASSERT_EQ(h.tryLockFile(), store::LockStatus::Granted);
    test::childSay(S("held"));
    // The handle h stays alive through this sleep, which keeps the parent's take waiting.
    QThread::msleep(1500);
}

TEST_F(Counters, TwoWorkstationsTakeAThousandNumbersEach)
{
    // Makes the counter row before the children start, so that neither of them has to add it while
    // they compete.
    ASSERT_EQ(core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("0")), S("B00001"));
    store::connection().close();
    const QString barrier = dir.filePath(S("barrier"));
    QDir().mkpath(barrier);
    test::ChildProcess a(S("CountersChild.TakeNumbers"), {dir.path(), barrier, S("a")});
    test::ChildProcess b(S("CountersChild.TakeNumbers"), {dir.path(), barrier, S("b")});
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    ASSERT_EQ(a.exitCode(), 0) << a.output().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.output().toStdString();

    // Keeps only the lines the child marked with "N " and passes over everything else it printed.
    auto numbers = [](test::ChildProcess& p) {
        QList<int> out;
        for (const QString& line : p.lines())
            if (line.startsWith(S("N ")))
                out << line.mid(3).toInt();   // "N B00042" -> 42
        return out;
    };
    const QList<int> na = numbers(a), nb = numbers(b);
    ASSERT_EQ(na.size(), 1000);
    ASSERT_EQ(nb.size(), 1000);
    QSet<int> all;
    for (int n : na + nb)
        all.insert(n);
    EXPECT_EQ(all.size(), 2000);   // no number twice
    // With 2000 different numbers in the set, finding each of 1 to 2000 proves that there are no
    // gaps and nothing outside that range.
    for (int n = 1; n <= 2000; ++n)
        ASSERT_TRUE(all.contains(n)) << "skipped " << n;
    // Each process's numbers rise, and the two ran at once: neither holds one block.
    EXPECT_TRUE(std::is_sorted(na.begin(), na.end()));
    EXPECT_TRUE(std::is_sorted(nb.begin(), nb.end()));
    EXPECT_LT(na.first(), nb.last());
    EXPECT_LT(nb.first(), na.last());

    ASSERT_TRUE(openData(dir.path()));
    // The stored value equals the count of takes, so no number was used up without being reported.
    EXPECT_EQ(store::connection().scalar(S("SELECT recpseqno FROM seqno")).toString(), S("B02000"));
}

TEST(CountersChild, TakeNumbers)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(openData(args->at(0)));
    test::Boxes boxes;   // a box here would fail the child: only wait windows may show
    test::FileBarrier start(args->at(1), S("start"), 2);
    // Both children wait here until the other has arrived, so that their loops overlap. Otherwise
    // the first to start might finish before the second begins.
    ASSERT_TRUE(start.arriveAndWait(args->at(2)));
    for (int i = 0; i < 1000; ++i) {
        const QString n = core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("1"));
        // An empty answer means the take failed; the child stops there and the parent sees it
        // through the exit code.
        ASSERT_FALSE(n.isEmpty()) << core::countersLastError().toStdString();
        test::childSay(S("N ") + n);
    }
    store::connection().close();
}

// Child: args dir, barrier folder. With no busy timeout at all, writes st in a transaction
// that stays open while the parent takes a number, commits, then writes and commits st again
// while the parent's counter transaction on tax is open.
TEST(CountersChild, WriteSt)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    installSchema();
    store::ConnectOptions o;
    o.dataDir = args->at(0);
    // A lock held by the other side then fails the statement at once instead of delaying it, so a
    // clash shows as an error and not as a slow pass.
    o.busyTimeoutMs = 0;
    ASSERT_TRUE(store::connection().open(o)) << store::connection().lastError().toStdString();
    store::Connection& c = store::connection();
    // Each name is a meeting point of its own for two parties. Parent and child must use the same
    // names in the same order, or one of them waits for a partner that does not come.
    auto meet = [&](const char* name) {
        return test::FileBarrier(args->at(1), QLatin1String(name), 2).arriveAndWait(S("child"));
    };
    {
        store::Transaction t({S("st")});
        ASSERT_TRUE(t.ok()) << t.lastError().toStdString();
        ASSERT_TRUE(c.exec(S("INSERT INTO st.w VALUES (1)"))) << c.lastError().toStdString();
        ASSERT_TRUE(meet("st held"));
        // The commit waits for this point, so the parent's take falls wholly inside the open write
        // on st.
        ASSERT_TRUE(meet("number taken"));
        ASSERT_TRUE(t.commit()) << t.lastError().toStdString();
    }
    ASSERT_TRUE(meet("tax held"));
    {
        store::Transaction t({S("st")});
        ASSERT_TRUE(t.ok()) << t.lastError().toStdString();
        ASSERT_TRUE(c.exec(S("INSERT INTO st.w VALUES (2)"))) << c.lastError().toStdString();
        ASSERT_TRUE(t.commit()) << t.lastError().toStdString();
    }
    // Reached only after the second commit, so the parent still has its transaction on tax open
    // while that write goes through.
    ASSERT_TRUE(meet("st written"));
    c.close();
}

// A number is taken while another workstation writes st, and that workstation writes st
// while a number is being taken: with no busy timeout on either side, neither waits.
TEST_F(Counters, ANumberTakenWhileAnotherWorkstationWritesStWaitsForNeither)
{
    ASSERT_TRUE(store::connection().exec(S("CREATE TABLE st.w (x INTEGER)")));
    ASSERT_EQ(core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("0")), S("B00001"));   // the blank row made
    // The fixture opened this connection with the default options, so it is closed and opened
    // again with no busy timeout.
    store::connection().close();
    store::ConnectOptions o;
    o.dataDir = dir.path();
    o.busyTimeoutMs = 0;
    ASSERT_TRUE(store::connection().open(o));
    const QString barrier = dir.filePath(S("barrier"));
    QDir().mkpath(barrier);
    auto meet = [&](const char* name) { return test::FileBarrier(barrier, QLatin1String(name), 2).arriveAndWait(S("parent")); };
    test::ChildProcess writer(S("CountersChild.WriteSt"), {dir.path(), barrier});
    ASSERT_TRUE(writer.start());

    ASSERT_TRUE(meet("st held")) << writer.output().toStdString();
    // The child has an uncommitted write on st at this moment. The take can succeed only if it
    // needs no write lock there.
    EXPECT_EQ(core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("1")), S("B00001")) << core::countersLastError().toStdString();
    ASSERT_TRUE(meet("number taken"));
    {
        // The counter's own transaction, held open across the other workstation's write.
        store::Transaction t({S("tax")});
        ASSERT_TRUE(t.ok()) << t.lastError().toStdString();
        ASSERT_TRUE(store::connection().exec(S("UPDATE seqno SET recpseqno = 'B00002'")));
        ASSERT_TRUE(meet("tax held"));
        ASSERT_TRUE(meet("st written"));
        // The commit comes after the child's second write, so both transactions, each on its own
        // database, were open together.
        EXPECT_TRUE(t.commit()) << t.lastError().toStdString();
    }
    ASSERT_TRUE(writer.waitForFinished());
    EXPECT_EQ(writer.exitCode(), 0) << writer.output().toStdString();
    EXPECT_EQ(scalar(S("SELECT group_concat(x) FROM st.w")).toString(), S("1,2"));
    // The counter goes on from B00002, the value written directly above, and not from its own last
    // take of B00001.
    EXPECT_EQ(core::getbotno(S("seqno"), S("recpseqno"), S("B"), S("1")), S("B00003"));
}
