// The exchange windows: the export's names and its refusal of a blank folder, and an import
// through outputi whose questions the answerer takes.

#include "import/windows/outputi.h"
#include "import/windows/outputo.h"

#include "../import_site.h"
#include "core/init.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_x.h"
#include "support/boxes.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace tav;
using test::S;

// Runs both windows over one database, so the import reads back the lines file that the export has
// just written.
TEST(ExchangeWindows, ExportThenImportAsksOnceForTheExistingNumbers)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    // S2 has the later date, so it sets the end of the range and, as yymmdd, the file names:
    // 2026-01-31 gives 260131.
    test::exec(S("INSERT INTO st.outp (tradeno, tradedate) VALUES ('S1', '2026-01-05'), ('S2', '2026-01-31')"));
    test::exec(S("INSERT INTO st.opitem (tradeno, line_no, tradedate, saleprice, tradeqty) VALUES ('S1', 1, '2026-01-05', 3, 1)"));
    QTemporaryDir dir;
    import::windows::Outputo out;
    out.show();
    EXPECT_EQ(core::textDate(out.range->xendno->text()), QDate(2026, 1, 31));   // the latest trade date
    out.recomputeNames();
    EXPECT_EQ(out.headersName->text(), S("260131A1.DBF"));
    test::Boxes boxes;
    // Two spaces count as no folder; the window stays open, so the next click can export with a
    // real one.
    out.folderBox->setText(S("  "));
    boxes.expect(S("請輸入匯出路徑"));
    out.confirmButton->click();
    out.folderBox->setText(dir.path());   // no trailing separator: one is added
    boxes.expect(S("匯出成功"));
    out.confirmButton->click();

    import::windows::Outputi in;
    in.pathBox->setText(dir.path() + S("/260131A2.DBF"));
    // Changed after the export: the file still holds 3, so a final price of 3 can only come from
    // the import.
    test::exec(S("UPDATE st.opitem SET saleprice = 9"));
    boxes.expect(S("匯入資料與現有資料有相同之單號"), S("1"));
    // Answer 1 above replaces the existing line; 2 here keeps the file's price instead of
    // re-pricing it.
    boxes.expect(S("匯入資料之單價是否要依據現有單價設定更新"), S("2"));
    boxes.expect(S("匯入存檔成功!"));
    in.confirmButton->click();
    EXPECT_EQ(test::scalar(S("SELECT saleprice FROM st.opitem")).toDouble(), 3);

    // The name match is case-sensitive, and the refusal comes before either question is asked.
    in.pathBox->setText(dir.path() + S("/260131a2.dbf"));
    boxes.expect(S("所選擇匯入的檔案,不是銷貨檔,無法匯入"));
    in.confirmButton->click();
}
