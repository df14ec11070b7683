// The reset of the printer set-up kept in the report layouts.

#include "reporting/windows/allrptset.h"

#include "core/report_site.h"
#include "support/boxes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(Allrptset, ResetsEveryLayoutAndTellsItIsDone)
{
    test::TempSite site;
    test::writeFile(site.path(S("rpt/rsales.json")), test::reportLayoutJson(S("rsales")));
    // This layout has no "printer" entry, so the reset must not rewrite it. The byte comparison at
    // the end would show even a change of spacing.
    const QByteArray bare = R"({"format": "tavonel-layout", "version": 1, "name": "rbare", "bands": {}})";
    test::writeFile(site.path(S("rpt/rbare.json")), bare);
    test::writeFile(site.path(S("rpt/broken.json")), "{");

    reporting::windows::allrptset window;
    window.open();
    EXPECT_EQ(window.windowTitle(), S("報表整批重置處理"));
    test::Boxes boxes;
    // Both boxes are announced before the click, because the whole reset runs inside it. The
    // unreadable file is named first and does not stop the run from finishing.
    boxes.expect(S("以下報表無法重置:broken.json"));
    boxes.expect(S("重置已完成"));
    window.Scmdbtn1->click();
    // The counter reaches 3, so the broken file is counted along with the two readable ones.
    EXPECT_TRUE(boxes.shown().contains(S("C整理報表中...請稍候!         1")));
    EXPECT_TRUE(boxes.shown().contains(S("C整理報表中...請稍候!         3")));
    const QJsonObject reset = QJsonDocument::fromJson(test::readFile(site.path(S("rpt/rsales.json")))).object();
    EXPECT_FALSE(reset.contains(S("printer")));
    EXPECT_TRUE(reset.contains(S("bands")));
    EXPECT_EQ(test::readFile(site.path(S("rpt/rbare.json"))), bare);   // nothing to reset: untouched
    EXPECT_EQ(test::readFile(site.path(S("rpt/broken.json"))), QByteArray("{"));
}
