// The sales-data import window: a file loaded, started, saved and loaded again, the buttons
// of each moment, and a bad file that leaves the list and the buttons as they were.

#include "import/windows/tranout.h"

#include "../import_site.h"
#include "framework/controls/simple_controls.h"
#include "framework/forms/control_table.h"
#include "framework/grids/grid_model.h"
#include "framework/grids/xbrowse.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/files.h"

#include "core/globals.h"
#include <QComboBox>
#include <QCoreApplication>

using namespace tav;
using import::windows::Tranout;
using test::S;

namespace {

QString buttons(const Tranout& w)
{
    QString s;
    for (const auto* b : {w.loadButton, w.startButton, w.saveButton, w.abandonButton, w.closeButton})
        s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

class TranoutWindow : public ::testing::Test {
protected:
    test::TempSite site;
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedImportSite();
    }
    QString csv(const char* name, const QString& body)
    {
        const QString path = site.path(S(name));
        test::writeFile(path, (S("日期,號碼,憑證,金額,稅別,稅額,統編,格式\n") + body).toUtf8());
        return path;
    }
    int rows(const char* table) { return test::scalar(S("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(); }
};

}  // namespace

TEST_F(TranoutWindow, LoadStartSaveAndLoadAgain)
{
    Tranout w;
    EXPECT_EQ(buttons(w), S("10001"));
    w.controls()->setValue(S("form"), 2);
    w.controls()->setValue(S("path"), csv("sale.csv", S("0115.04.15,AB12345601,,1000,1,50,12345676,31\n0115.04.16,AB12345602,,2000,1,100,12345676,31\n")));
    test::Boxes boxes;
    w.loadButton->click();
    EXPECT_EQ(w.grid()->model()->rowCount(), 2);
    EXPECT_EQ(buttons(w), S("01111"));

    w.controls()->setValue(S("titleno"), S("C1"));
    w.controls()->setValue(S("monthno"), S("11504"));
    boxes.expect(S("序號與原序號需要有一個輸入"));
    w.saveButton->click();   // no "開始" and no existing serial

    w.startButton->click();
    EXPECT_EQ(buttons(w), S("00110"));
    EXPECT_EQ(w.controls()->value(S("billno")).toString(), S("T00001"));   // the preview
    w.controls()->setValue(S("titleno"), S("C1"));
    w.controls()->setValue(S("monthno"), S("11504"));
    boxes.expect(S("存檔成功!!!"));
    w.saveButton->click();
    EXPECT_EQ(buttons(w), S("11001"));
    EXPECT_EQ(rows("trecitem"), 2);
    EXPECT_EQ(w.grid()->model()->rowCount(), 2);   // the saved lines stay on screen

    // A second load asks first; No keeps the list.
    boxes.expect(S("會覆蓋資料確定否?"), ui::IDNO);
    w.loadButton->click();
    EXPECT_EQ(w.grid()->model()->rowCount(), 2);
    EXPECT_EQ(buttons(w), S("11001"));
}

TEST_F(TranoutWindow, ABadFileChangesNeitherTheListNorTheButtons)
{
    Tranout w;
    w.controls()->setValue(S("form"), 2);
    w.controls()->setValue(S("path"), csv("good.csv", S("0115.04.15,AB12345601,,1000,1,50,12345676,31\n")));
    test::Boxes boxes;
    w.loadButton->click();
    ASSERT_EQ(w.grid()->model()->rowCount(), 1);
    w.abandonButton->click();
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    w.loadButton->click();
    w.startButton->click();
    w.controls()->setValue(S("titleno"), S("C1"));
    w.controls()->setValue(S("monthno"), S("11504"));
    boxes.expect(S("存檔成功!!!"));
    w.saveButton->click();   // the saved line stays in the list and the load is offered again
    const QString before = buttons(w);
    ASSERT_EQ(before, S("11001"));

    w.controls()->setValue(S("path"), csv("bad.csv", S("0115.04.15,AB12345601,,1000,1,50,,31\n0115.04.15,AB12345602,,12a3,1,50,,31\n")));
    boxes.expect(S("會覆蓋資料確定否?"), ui::IDYES);
    boxes.expect(S("匯入檔第 3 行的銷貨金額[ 12a3 ]有錯"));
    w.loadButton->click();
    EXPECT_EQ(w.grid()->model()->rowCount(), 1);
    EXPECT_EQ(w.lines().value(0).value(S("recpno3")).toString(), S("12345601"));
    EXPECT_EQ(buttons(w), before);

    // The form the path lacks, and a path that names no file.
    w.controls()->setValue(S("form"), 1);
    boxes.expect(S("所選擇匯入的檔案,與選擇的標準型態不一致,無法匯入"));
    w.loadButton->click();
    w.controls()->setValue(S("path"), site.path(S("none.txt")));
    boxes.expect(S("找不到銷貨資料匯入的檔名"));
    w.loadButton->click();
    EXPECT_EQ(w.grid()->model()->rowCount(), 1);
}

TEST_F(TranoutWindow, ComputeMovesTheTaxOfFormat31LinesWithoutBuyer)
{
    Tranout w;
    w.controls()->setValue(S("form"), 2);
    w.controls()->setValue(S("path"), csv("c.csv", S("0115.04.15,AB12345601,,1000,1,50,,31\n0115.04.15,AB12345602,,1000,1,50,12345676,31\n")));
    test::Boxes boxes;
    w.loadButton->click();
    boxes.expect(S("此功能會搜尋"), ui::IDYES);
    boxes.expect(S("執行完畢，共處理 [ 1 ] 筆資料"));
    w.computeButton->click();
    const auto lines = w.lines();
    EXPECT_EQ(lines[0].value(S("amount")).toDouble(), 1050);
    EXPECT_EQ(lines[0].value(S("tax")).toDouble(), 0);
    EXPECT_EQ(lines[1].value(S("tax")).toDouble(), 50);
}

TEST_F(TranoutWindow, TheTrackCellOffersTheTracksOfTheWindowsFormat)
{
    test::exec(S("INSERT INTO rphitem (monthno, taxtype, recphead, rem) VALUES ('11506', '3', 'EF', '')"));
    Tranout w;
    w.controls()->setValue(S("form"), 2);
    w.controls()->setValue(S("path"), csv("t.csv", S("0115.04.15,AB12345601,,1000,1,50,12345676,31\n")));
    test::Boxes boxes;
    w.loadButton->click();
    auto* format = w.controls()->control<framework::combo>(S("recpfmt"));
    const auto offered = [&](const char* code) {
        format->setCurrentIndex(format->findText(S(code), Qt::MatchStartsWith));
        const QModelIndex cell = w.grid()->model()->index(0, 2);
        w.grid()->prepareEntry();
        w.grid()->Grid1->setCurrentIndex(cell);
        w.grid()->Grid1->edit(cell);
        auto* list = w.grid()->Grid1->findChild<QComboBox*>();
        QStringList codes;
        for (int i = 0; list && i < list->count(); ++i)
            codes << list->itemText(i).left(2).trimmed();
        w.grid()->Grid1->closePersistentEditor(cell);
        if (list)
            delete list;
        return codes.join(QLatin1Char(' '));
    };
    EXPECT_EQ(offered("31"), S(" AB"));         // three-copy tracks of the line's period
    EXPECT_EQ(offered("32"), S(" CD"));         // two-copy tracks of that period
    EXPECT_EQ(offered("33"), S(" AB EF"));      // three-copy tracks of any period
    EXPECT_EQ(offered("36"), S(" AB CD EF"));   // every track
    EXPECT_EQ(core::globals().text(S("cHTaxtype")), S("1"));
}

TEST_F(TranoutWindow, LinesAreNumberedByTheirPlaceAsTheirCellsAreEntered)
{
    Tranout w;
    w.controls()->setValue(S("form"), 2);
    w.controls()->setValue(S("path"), csv("n.csv", S("0115.04.15,AB12345601,,1000,1,50,12345676,31\n")));
    test::Boxes boxes;
    w.loadButton->click();
    w.grid()->prepareEntry();
    w.grid()->appendLine();
    ASSERT_EQ(w.grid()->model()->rowCount(), 2);
    EXPECT_EQ(w.lines()[1].value(S("line_no")).toDouble(), 2);   // its 項次 cell was entered at 0
    w.grid()->Grid1->setCurrentIndex(w.grid()->model()->index(0, 5));
    w.grid()->model()->setData(w.grid()->model()->index(0, 0), 7, Qt::EditRole);
    w.grid()->Grid1->setCurrentIndex(w.grid()->model()->index(0, 1));
    EXPECT_EQ(w.lines()[0].value(S("line_no")).toDouble(), 1);   // the date cell numbers it by its place
}

TEST_F(TranoutWindow, CellRulesOfTheGrid)
{
    Tranout w;
    w.controls()->setValue(S("form"), 2);
    w.controls()->setValue(S("path"), csv("r.csv", S("0115.04.15,AB12345601,,1000,1,50,12345676,37\n")));
    test::Boxes boxes;
    w.loadButton->click();
    w.grid()->prepareEntry();
    framework::GridModel* m = w.grid()->model();
    // The amount of a taxable line takes the default tax of its format (37: none).
    m->setData(m->index(0, 4), 2000, Qt::EditRole);
    EXPECT_EQ(w.lines()[0].value(S("tax")).toDouble(), 0);
    // A wrong ID is refused and the cursor goes back to it; a blank one clears the customer.
    boxes.expect(S("統一編號有錯"));
    m->setData(m->index(0, 6), S("12345678"), Qt::EditRole);
    w.grid()->Grid1->setCurrentIndex(m->index(0, 8));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grid()->Grid1->currentIndex().column(), 6);
    m->setData(m->index(0, 6), QString(), Qt::EditRole);
    EXPECT_EQ(w.lines()[0].value(S("ctmno")).toString(), QString());
    boxes.expect(S("發票號碼需 8 個字串"));
    m->setData(m->index(0, 3), S("123"), Qt::EditRole);
}

// Spreadsheets through the window: a damaged one (it ends the spreadsheet library) is refused
// and the window goes on with the list as it was; one with a title row loads without it and
// says so.
TEST_F(TranoutWindow, ADamagedSpreadsheetIsRefusedAndATitleRowIsSaid)
{
    Tranout w;
    w.controls()->setValue(S("form"), 3);
    const QString damaged = S(TAV_IMPORT_FIXTURES "/sale_xls-segv-in-open.xls");
    w.controls()->setValue(S("path"), damaged);
    test::Boxes boxes;
    boxes.expect(S("匯入檔無法讀取(檔案損壞或不是 XLS 檔):") + damaged);
    w.loadButton->click();
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    EXPECT_EQ(buttons(w), S("10001"));

    w.controls()->setValue(S("path"), S(TAV_IMPORT_FIXTURES "/sales_header.xls"));
    boxes.expect(S("工作表第 1 列的銷貨金額及營業稅額都不是數字，視為標題列，未匯入；已讀入 3 筆資料"));
    w.loadButton->click();
    EXPECT_EQ(w.grid()->model()->rowCount(), 3);
    EXPECT_EQ(w.lines().value(0).value(S("recpno3")).toString(), S("12345601"));
    EXPECT_EQ(buttons(w), S("01111"));
}

// A line the register cannot carry is refused by the load, naming it: the list stays empty,
// the buttons as they were, and nothing reaches the register.
TEST_F(TranoutWindow, AnInvoiceNumberTheRegisterCannotCarryIsRefusedAtLoad)
{
    Tranout w;
    w.controls()->setValue(S("form"), 2);
    w.controls()->setValue(S("path"), csv("bad.csv", S("0115.04.15,AB12345601,,1000,1,50,12345676,31\n0115.04.15,AB0000X001,,1000,1,50,12345676,31\n")));
    test::Boxes boxes;
    boxes.expect(S("匯入檔第 3 行的發票號碼[ AB0000X001 ]有錯，無法匯入；格式 31 的發票號碼應為 2 個大寫英文字母加 8 個數字"));
    w.loadButton->click();
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    EXPECT_EQ(buttons(w), S("10001"));
    EXPECT_EQ(rows("trecitem"), 0);
}
