// The track import window: a file loaded into the grid, the question naming every year,
// the import that empties the grid, and the refusals.

#include "../../core/windows/usermark_site.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/grid_model.h"
#include "framework/grids/xbrowse.h"
#include "invoices/windows/recpheadtran.h"
#include "platform/dbf/table_file.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <gtest/gtest.h>

using namespace tav;
using invoices::windows::Recpheadtran;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int rows(const char* table)
{
    return store::connection().scalar(S("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
}

QString trackFile(const test::AdminSite& site)
{
    dbf::TableData t;
    t.fields = {{S("monthno"), 'C', 10, 0}, {S("rpbdate"), 'D', 8, 0}, {S("rpedate"), 'D', 8, 0},
                {S("line_no"), 'N', 5, 1},  {S("taxtype"), 'C', 1, 0},  {S("recphead"), 'C', 2, 0},
                {S("rem"), 'C', 20, 0}};
    for (const auto& [key, line, letters] : {std::tuple{"9602", 1, "AB"}, {"9602", 2, "AC"}, {"9704", 1, "XY"}})
        t.records.push_back({{S(key), QDate(2007, 1, 1), QDate(2007, 2, 28), double(line), S("3"), S(letters), S("")}, false});
    const QString path = site.site.path(S("tracks.dbf"));
    QString error;
    EXPECT_TRUE(dbf::writeTable(path, t, &error)) << error.toStdString();
    return path;
}

}  // namespace

TEST(Recpheadtran, LoadsReviewsAndImportsEveryYearOfTheFile)
{
    test::AdminSite site;
    Recpheadtran w;
    test::Boxes boxes;
    boxes.expect(S("沒有要匯入的資料"));
    w.importButton->click();

    boxes.expect(S("找不到檔案"));
    w.loadButton->click();   // the default path is a folder
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);

    w.setPath(trackFile(site));
    w.loadButton->click();
    EXPECT_EQ(w.grid()->model()->rowCount(), 3);

    boxes.expect(S("會刪除原資料庫,所屬年度為[ 96,97 ] 年度的資料"), ui::IDNO);
    w.importButton->click();
    EXPECT_EQ(rows("rphitem"), 0);

    boxes.expect(S("會刪除原資料庫"), ui::IDYES).expect(S("匯入成功"));
    w.importButton->click();
    EXPECT_EQ(rows("rphitem"), 3);
    EXPECT_EQ(rows("rphead"), 2);
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
}

// A file with a row that cannot stand (a one-character period key, which the delete of its
// year would never find; a line number the track table cannot hold) is refused at the load,
// naming the row and the column, and the grid stays empty.
TEST(Recpheadtran, AFileWithARowThatCannotStandIsRefusedNamingTheRow)
{
    test::AdminSite site;
    const struct {
        const char* key;
        double line;
        QString message;
    } cases[] = {
        {"4", 1, S("第 2 列的所屬年月[ 4 ]有錯，無法匯入；所屬年月應為民國年加兩位數月份(例: 11502)")},
        {"9604", 12345, S("第 2 列的項次[ 12345 ]有錯，無法匯入；項次應為不超過 999.9 的數字")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        dbf::TableData t;
        t.fields = {{S("monthno"), 'C', 10, 0}, {S("rpbdate"), 'D', 8, 0}, {S("rpedate"), 'D', 8, 0},
                    {S("line_no"), 'N', 7, 1},  {S("taxtype"), 'C', 1, 0},  {S("recphead"), 'C', 2, 0},
                    {S("rem"), 'C', 20, 0}};
        t.records.push_back({{S("9602"), QDate(2007, 1, 1), QDate(2007, 2, 28), 1.0, S("3"), S("AB"), S("")}, false});
        t.records.push_back({{S(c.key), QDate(2007, 3, 1), QDate(2007, 4, 30), c.line, S("3"), S("AC"), S("")}, false});
        const QString path = site.site.path(S("tracks.dbf"));
        ASSERT_TRUE(dbf::writeTable(path, t));
        Recpheadtran w;
        test::Boxes boxes;
        w.setPath(path);
        boxes.expect(c.message);
        w.loadButton->click();
        EXPECT_EQ(w.grid()->model()->rowCount(), 0);
        boxes.expect(S("沒有要匯入的資料"));
        w.importButton->click();
        EXPECT_EQ(rows("rphitem"), 0);
    }
}
