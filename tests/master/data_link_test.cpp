// The data-link switch while another workstation uses the databases: nothing is erased.

#include "core/param_catalogue.h"
#include "core/site.h"
#include "master/data_link.h"
#include "platform/store/database.h"
#include "schema/builders.h"
#include "schema/sqlite_file.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/site_files.h"
#include "support/temp_site.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tav::master::test {
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The other workstation is a real second process: the child test FolderCopyChild.UseTheData opens
// the same site, prints "open" and then polls until the release file exists.
TEST(DataLink, ADatabaseInUseElsewhereStopsTheSwitchWithNothingErased)
{
    tav::test::TempSite site;
    ASSERT_TRUE(site.openData());
    const QString stock = site.path(S("stock"));
    ASSERT_TRUE(QDir().mkpath(stock));
    // The stock folder gets its own st and ga, copied from the data folder before the marks name
    // it.
    for (const char* d : {"st", "ga"})
        ASSERT_TRUE(schema::copyDatabase(schema::databaseFile(core::site().dataDir(), QLatin1String(d)),
                                         schema::databaseFile(stock, QLatin1String(d)), nullptr));
    core::setMark(core::param::mark213_erpstock, S("1"));
    core::setMark(core::param::mark257_erpstockdir, S("stock"));
    core::setMark(core::param::mark2_1_erpstockdir2, QString());

    const QString release = site.path(S("release"));
    tav::test::ChildProcess other(S("FolderCopyChild.UseTheData"), {site.root(), release});
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(other.waitForLine(S("open"))) << other.output().toStdString();
    // Taken only once the child has reported its site open, so that whatever opening writes is
    // already counted. The stock folder and the release file both lie under the root, so the
    // release is written only after the second fingerprint.
    const auto before = tav::test::fingerprint(site.root());
    {
        tav::test::Boxes boxes;
        boxes.expect(S("使用中,請確認其他人都退出系統,本地資料未刪除"));
        EXPECT_FALSE(switchDataLink());
    }
    EXPECT_EQ(tav::test::fingerprint(site.root()), before);
    EXPECT_TRUE(store::connection().isOpen());
    tav::test::writeFile(release, "go");
    ASSERT_TRUE(other.waitForFinished());
    // The three marks set above go back to their defaults, so the link settings of this test are
    // not left behind.
    for (const core::Param* p : {&core::param::mark213_erpstock, &core::param::mark257_erpstockdir,
                                 &core::param::mark2_1_erpstockdir2})
        core::setMark(*p, core::markDefault(*p));
}

}  // namespace
}  // namespace tav::master::test
