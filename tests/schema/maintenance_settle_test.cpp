// The start's settling of a rebuild that was cut off.

#include "core/site.h"
#include "platform/store/locks.h"
#include "schema/rebuild.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// Calls settleRebuildAtStart on a leftover rebuild folder, first while another process holds the
// tax database exclusively and then when nobody does. SettleChild.HoldExclusive is that process:
// it prints "held" once it has the lock and keeps it until the parent writes the release file.
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(SettleAtStart, AnUnfinishedRebuildIsRemovedOnlyWhenNoOneUsesTheDatabases)
{
    test::TempSite site;
    const QString data = core::site().dataDir();
    const QString work = schema::rebuildFolder(data);
    ASSERT_TRUE(QDir().mkpath(work));
    test::writeFile(work + S("/tax.db"), "half built");

    // Another workstation rebuilding holds the databases exclusively: its folder stays.
    const QString release = site.path(S("release"));
    test::ChildProcess rebuilder(S("SettleChild.HoldExclusive"), {data, release});
    ASSERT_TRUE(rebuilder.start());
    ASSERT_TRUE(rebuilder.waitForLine(S("held"))) << rebuilder.output().toStdString();
    // Databases in use are no failure: the call returns true and leaves the folder alone.
    EXPECT_TRUE(schema::settleRebuildAtStart(data));
    EXPECT_TRUE(QFileInfo::exists(work + S("/tax.db")));
    test::writeFile(release, "go");
    // The lock is certainly gone only when the child has ended, so the second call must wait for
    // this.
    ASSERT_TRUE(rebuilder.waitForFinished());

    // Nobody uses them: the unfinished rebuild is thrown away, the databases untouched.
    const QByteArray before = test::readFile(data + S("/tax.db"));
    EXPECT_TRUE(schema::settleRebuildAtStart(data));
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(test::readFile(data + S("/tax.db")), before);
}

TEST(SettleChild, HoldExclusive)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    // The handle has to stay in scope until the loop ends, as it stands for the lock.
    store::LockHandle h = store::locks().useDatabase(args->at(0), S("tax"), store::LockUse::Exclusive);
    ASSERT_TRUE(h.isOpen()) << store::locks().lastError().toStdString();
    test::childSay(S("held"));
    // The release file appearing is the parent's signal to let go.
    while (!QFileInfo::exists(args->at(1)))
        QThread::msleep(5);
}
