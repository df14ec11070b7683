// The address tree windows on a new site: the level loaded by what was chosen, the ticked
// rows stored (an unticked edit is not), a new row numbered in its depth block; the
// conversion and the import of address files through their window.

#include "core/globals.h"
#include "framework/controls/stextbox.h"
#include "framework/grids/xbrowse.h"
#include "master/windows/addredit.h"
#include "master/windows/addrtran.h"
#include "master_site.h"
#include "platform/dbf/table_file.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <QPushButton>

using namespace tav;
using master::windows::addredit;
using master::windows::addrtran;

namespace {

struct AddreditTest : test::MasterSite {
    static store::Cursor* list(addredit& w) { return w.session().cursor(w.workList()); }
    static void doubleClick(QWidget* box) { QTest::mouseDClick(box, Qt::LeftButton); }
};

TEST_F(AddreditTest, TheChosenLevelLoadsAndOnlyTheTickedRowsAreStored)
{
    addredit w;
    w.open();
    EXPECT_FALSE(w.Save->isEnabled());
    w.Load->click();   // nothing chosen: the counties
    EXPECT_EQ(list(w)->value("name").toString(), QStringLiteral("臺北市"));
    EXPECT_TRUE(w.Save->isEnabled());

    test::scriptedPicks() = {QStringLiteral("新竹市")};
    doubleClick(w.County);
    EXPECT_EQ(w.County->text(), QStringLiteral("新竹市"));
    w.Load->click();   // its districts
    store::Cursor* l = list(w);
    QStringList names;
    for (bool more = l->goTop(); more && !l->eof(); more = l->skip(1))
        names << l->value("name").toString();
    EXPECT_EQ(names, (QStringList{"東區", "北區", "香山區"}));

    // The first renamed and ticked, the second renamed only, a new ticked row.
    l->goTop();
    l->replace("name", QStringLiteral("東區甲"));
    l->replace("tranmk", true);
    l->skip(1);
    l->replace("name", QStringLiteral("北區乙"));
    l->appendRow({QString(), QString(), QStringLiteral("新區"), QStringLiteral("301"), QString(), QString(), true});
    // Another county chosen after the load does not move the save to its level.
    test::scriptedPicks() = {QStringLiteral("嘉義市")};
    doubleClick(w.County);
    {
        test::Boxes boxes;
        boxes.expect("存檔完成,是否繼續", ui::IDYES);
        w.Save->click();
    }
    EXPECT_FALSE(w.Save->isEnabled());
    const QString father = stored("SELECT serno FROM addr WHERE name = '新竹市'").toString();
    EXPECT_EQ(store::connection().scalar("SELECT group_concat(name, ',') FROM (SELECT name FROM addr WHERE fatherno = ? ORDER BY serno)", {father}).toString(),
              QStringLiteral("東區甲,北區,香山區,新區"));
    EXPECT_EQ(stored("SELECT serno || type FROM addr WHERE name = '新區'").toString(), QStringLiteral("2003720"));
    {
        test::Boxes boxes;
        boxes.expect("無此期間資料");
        test::scriptedPicks() = {QStringLiteral("新竹市"), QStringLiteral("新區")};
        doubleClick(w.County);
        doubleClick(w.District);
        w.Load->click();   // a district without roads
    }
    EXPECT_FALSE(w.Save->isEnabled());
}

TEST_F(AddreditTest, TheConversionWindowWritesTheAddressFileAndTheImportWindowReplacesTheTree)
{
    dbf::TableData street;
    street.fields = {{"city", 'C', 10}, {"area", 'C', 10}, {"road", 'C', 30}, {"zipcode", 'C', 5}, {"zip3a", 'C', 3}, {"scoop", 'C', 40}};
    street.records = {{{"臺中市", "東區", "建成路", "40143", "401", "全"}, false},
                      {{"臺南市", "東區", "東門路一段", "70143", "701", "全"}, false}};
    QString error;
    ASSERT_TRUE(dbf::writeTable(site.path("rall1.dbf"), street, &error)) << error.toStdString();

    {
        addrtran convert(addrtran::Convert);
        convert.open();
        EXPECT_TRUE(convert.Text1->text().endsWith("rall1.dbf"));
        test::Boxes boxes;
        boxes.expect("地址轉檔處理完成");
        convert.Run->click();
    }
    {
        addrtran import(addrtran::Import);
        import.open();
        EXPECT_TRUE(import.Text1->text().endsWith("oaddr.dbf"));
        core::globals().set("lnExitmark", core::Value::number(0));
        test::Boxes boxes;
        boxes.expect("匯入資料成功");
        import.Run->click();
        EXPECT_EQ(core::globals().number("lnExitmark"), 1);
    }
    EXPECT_EQ(stored("SELECT COUNT(*) FROM addr").toInt(), 2 + 2 + 2);
    EXPECT_EQ(stored("SELECT COUNT(DISTINCT fatherno) FROM addr WHERE type = '1'").toInt(), 2);   // each road its own 東區
    {
        addrtran import(addrtran::Import);
        import.open();
        import.Text1->setText(site.path("missing.dbf"));
        test::Boxes boxes;
        boxes.expect("找不到檔案");
        import.Run->click();
    }
    EXPECT_EQ(stored("SELECT COUNT(*) FROM addr").toInt(), 6);
}

}  // namespace
