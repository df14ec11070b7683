/*
 * Exercises shared and exclusive opening of tables, record and file locks, temporary work tables
 * and simulated Enter keys. Contention between workstations is played out with a child process
 * that runs one of the LockingChild tests: it opens or locks a table, prints a word and holds on
 * until a release file appears. The parent waits for that word before making its own attempt, so
 * the refusal it expects has a holder behind it. Both processes work on the same temporary site,
 * whose root is passed to the child as an argument.
 */
#include "core/locking.h"
#include "core/tempfile.h"
#include "core/work_table.h"
#include "platform/store/data_session.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_site.h"

#include "core/globals.h"
#include "platform/store/database.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Waits in a child until the parent creates `file`.
void waitForFile(const QString& file)
{
    // There is no time limit: the child keeps its table or lock until the file exists, so the
    // parent must write the file before it waits for the child to finish.
    while (!QFileInfo::exists(file))
        QThread::msleep(5);
}

}  // namespace

TEST(Locking, OpenSharedAndExclusiveInOneSession)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    store::DataSession s;
    ASSERT_TRUE(core::openfile(s, S("rphead")));
    EXPECT_EQ(s.selectedAlias(), S("rphead"));
    {
        // The table is already open in this very session, so the exclusive open is refused with a
        // message. The blanks around the name are trimmed first, as the alias in the message
        // shows.
        test::Boxes boxes;
        boxes.expect(S("檔案使用中(rphead)"));
        EXPECT_FALSE(core::openonly(s, S(" rphead ")));
    }
    store::DataSession other;   // another window of this program
    EXPECT_FALSE(core::openonly(other, S("rphead")));
    // Closing the shared use is what lets the other session open exclusively; from then on even a
    // shared open is refused.
    s.close(S("rphead"));
    EXPECT_TRUE(core::openonly(other, S("rphead")));
    EXPECT_FALSE(core::openfile(s, S("rphead")));
    EXPECT_FALSE(core::openfile(s, S("nosuchtable")));
}

TEST(Locking, WorkTablesUnderTemporaryNames)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    store::DataSession s;
    ASSERT_TRUE(core::openfile(s, S("rphead")));
    // tempfile returns the full path and leaves the bare name in _xalias. The alias has to be read
    // now, because the next tempfile call overwrites it.
    const QString file = core::tempfile(S("F"));
    const QString alias = core::globals().text(S("_xalias"));
    ASSERT_TRUE(core::createdbf(s, file, {S("recphead C(2)"), S("recpno C(8)"), S("enddate D(8)")}))
        << core::lastWorkTableError().toStdString();
    EXPECT_EQ(s.selectedAlias(), S("rphead"));   // the caller's table selected again
    store::Cursor* work = s.cursor(alias);
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->fields().size(), 3u);
    EXPECT_EQ(work->fields()[0].name, S("recphead"));
    EXPECT_EQ(work->fields()[1].name, S("recpno"));
    EXPECT_EQ(work->fields()[2].type, store::FieldType::Date);

    // Closed, it opens exclusively without a message; open, openonly warns.
    s.close(alias);
    {
        test::Boxes boxes;
        EXPECT_TRUE(core::openonly(s, file));
    }
    // One column with an unknown type fails the whole call, although the column before it is
    // valid, and the error text quotes the offending column.
    EXPECT_FALSE(core::createdbf(s, core::tempfile(S("F")), {S("amount N(14)"), S("bad X(3)")}));
    EXPECT_TRUE(core::lastWorkTableError().contains(S("bad X(3)")));

    // deltemp "0" only closes; erasetemp removes the table and every file of the stem.
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        test::writeFile(file + S(ext), "x");
    core::deltemp(s, file, S("0"));
    EXPECT_FALSE(s.used(alias));
    EXPECT_TRUE(QFileInfo::exists(file + S(".fpt")));
    core::erasetemp(s, file);
    // The pattern is the alias with any ending, so a leftover of any extension would be found.
    EXPECT_TRUE(QDir(core::tempPath()).entryList({alias + S("*")}, QDir::Files).isEmpty());
    EXPECT_EQ(core::workTable(file), nullptr);
    EXPECT_FALSE(core::openfile(s, file));
}

TEST(Locking, ARecordNobodyHoldsIsLockedAtOnce)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    store::DataSession s;
    ASSERT_TRUE(core::openfile(s, S("rphead")));
    test::Boxes boxes;
    ASSERT_TRUE(core::appenddb(s));
    const qint64 rid = s.selected()->rid();
    EXPECT_GT(rid, 0);
    // appenddb leaves the new record locked. lockfdb then succeeds on top of that lock, and a
    // single unlockdb gives up both the record and the file lock.
    EXPECT_TRUE(s.lock(S("rphead"))->holdsRecordLock(rid));
    EXPECT_TRUE(core::lockfdb(s));
    core::unlockdb(s);
    EXPECT_FALSE(s.lock(S("rphead"))->holdsRecordLock(rid));
    EXPECT_FALSE(s.lock(S("rphead"))->holdsFileLock());
}

// Another workstation holds a lock: the request is retried behind the message, once per
// refused round, until the holder lets go.
TEST(Locking, AnotherWorkstationsLockIsWaitedForBehindTheMessage)
{
    struct Case {
        const char* kind;
        const char* message;
    } cases[] = {{"file", "目前檔案被鎖定,請重試"}, {"record", "目前記錄被鎖定,請重試"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        test::TempSite site;
        ASSERT_TRUE(site.openData());
        store::DataSession s;
        ASSERT_TRUE(core::openfile(s, S("rphead")));
        // The record case needs a record to lock, so one is added before the child opens the
        // table.
        ASSERT_TRUE(s.selected()->append());
        const QString release = site.path(S("release"));
        // The parent's connection stays closed while the child starts and takes its lock; openData
        // connects again afterwards.
        store::connection().close();

        test::ChildProcess holder(S("LockingChild.Hold"), {site.root(), S(c.kind), release});
        ASSERT_TRUE(holder.start());
        ASSERT_TRUE(holder.waitForLine(S("held"))) << holder.output().toStdString();
        ASSERT_TRUE(site.openData());
        store::DataSession mine;
        ASSERT_TRUE(core::openfile(mine, S("rphead")));
        {
            test::Boxes boxes;
            // The callback runs when the message appears and lets the child go. The first attempt
            // is therefore refused, and a later one succeeds without a second message, which the
            // count of one confirms.
            boxes.expect(S(c.message), 1, [&] { test::writeFile(release, "go"); });
            EXPECT_TRUE(QString(S(c.kind)) == S("file") ? core::lockfdb(mine) : core::lockrdb(mine));
            EXPECT_EQ(boxes.shown().size(), 1);
        }
        ASSERT_TRUE(holder.waitForFinished());
        // The child's own assertions show up in the parent only through this exit code.
        EXPECT_EQ(holder.exitCode(), 0) << holder.output().toStdString();
    }
}

TEST(LockingChild, Hold)
{
    // In an ordinary run there are no child arguments and the test passes without doing anything.
    // Otherwise they are the site root, the kind of lock and the release file, in that order.
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(test::openSite(args->at(0)));
    store::DataSession s;
    ASSERT_TRUE(core::openfile(s, S("rphead")));
    ASSERT_TRUE(args->at(1) == S("file") ? core::lockfdb(s) : core::lockrdb(s));
    // Said only once the lock is held, since the parent starts its own attempt on reading this
    // word.
    test::childSay(S("held"));
    waitForFile(args->at(2));
    core::unlockdb(s);
}

TEST(Locking, AnExclusiveOpenIsRefusedWhileAnotherWorkstationHasTheTable)
{
    test::TempSite site;
    const QString release = site.path(S("release"));
    test::ChildProcess holder(S("LockingChild.KeepOpen"), {site.root(), release});
    ASSERT_TRUE(holder.start());
    ASSERT_TRUE(holder.waitForLine(S("open"))) << holder.output().toStdString();
    ASSERT_TRUE(site.openData());
    store::DataSession s;
    EXPECT_FALSE(core::openonly(s, S("seqno")));
    EXPECT_TRUE(core::openfile(s, S("seqno")));   // shared use goes on
    // The parent's own shared use must end too, or it would stand in the way of the exclusive open
    // below.
    s.close(S("seqno"));
    test::writeFile(release, "go");
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_TRUE(core::openonly(s, S("seqno")));
}

TEST(LockingChild, KeepOpen)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(test::openSite(args->at(0)));
    store::DataSession s;
    ASSERT_TRUE(core::openfile(s, S("seqno")));
    // The table is not closed by name; it stays in use until the release file appears and the test
    // returns.
    test::childSay(S("open"));
    waitForFile(args->at(1));
}

TEST(Locking, EnterMovesOnOnlyWhileEditing)
{
    QLineEdit w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), &w);
    struct Filter : QObject {
        int downs = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down)
                ++downs;
            // Returning false lets the key go on to the line edit; the filter only counts.
            return false;
        }
    } filter;
    w.installEventFilter(&filter);
    // Codes 1 and 3 each turn Enter into a Down key, which makes the two presses expected below.
    core::appendkey(13, 1);
    core::appendkey(13, 3);
    core::appendkey(13, 2);   // idle
    core::appendkey(9, 1);    // not Enter
    // The keys arrive through the event queue, so nothing is counted until it has been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(filter.downs, 2);
}
