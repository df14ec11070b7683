// The older file import window: its states from opening to a saved entry, the format and tax
// type of the window on every line, and a refused file that leaves the list.

#include "import/windows/tranout.h"

#include "../import_site.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/simple_controls.h"
#include "framework/forms/control_table.h"
#include "framework/grids/grid_model.h"
#include "framework/grids/xbrowse.h"
#include "platform/dbf/table_file.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

using namespace tav;
using import::windows::TranoutOld;
using test::S;

namespace {

QString state(const TranoutOld& w)
{
    QString s = QString::number(w.pcondflag) + QLatin1Char(' ');
    for (const auto* b : {w.loadButton, w.startButton, w.saveButton, w.abandonButton, w.closeButton})
        s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

}  // namespace

TEST(TranoutOldWindow, StartLoadSaveAndTheStatesBetween)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    test::seedImportSite();
    dbf::TableData t;
    t.fields = {{S("guinum"), 'C', 10, 0}, {S("cl_name"), 'C', 10, 0}, {S("tax"), 'C', 12, 0}, {S("Date"), 'C', 10, 0},
                {S("tax_Number"), 'C', 8, 0}};
    t.records = {{{S("AB12345601"), S("0115.04.15"), S("1,050"), S("50"), S("12345676")}, false},
                 {{S("AB12345602"), S("0115.04.15"), S("0"), S("0"), S("")}, false}};
    ASSERT_TRUE(dbf::writeTable(site.path(S("OLD.DBF")), t));

    TranoutOld w;
    EXPECT_EQ(state(w), S("2 01001"));   // idle: only start and close
    EXPECT_EQ(w.grid()->model()->columnCount(), 14);
    w.startButton->click();
    EXPECT_EQ(state(w), S("1 10110"));
    w.controls()->setValue(S("folder"), site.root());
    w.controls()->setValue(S("name"), S("old"));
    auto* format = w.controls()->control<framework::combo>(S("recpfmt"));
    auto* taxno = w.controls()->control<framework::combo>(S("taxno"));
    format->setCurrentIndex(format->findText(S("31"), Qt::MatchStartsWith));
    taxno->setCurrentIndex(taxno->findText(S("1"), Qt::MatchStartsWith));
    test::Boxes boxes;
    w.loadButton->click();
    ASSERT_EQ(w.lines().size(), 2);
    EXPECT_EQ(w.lines()[1].value(S("taxno")).toString(), S("D"));

    w.controls()->setValue(S("titleno"), S("C1"));
    w.controls()->setValue(S("monthno"), S("11504"));
    boxes.expect(S("此項沒有統一編號嗎?"), ui::IDYES);
    boxes.expect(S("存檔成功!!!"));
    w.saveButton->click();
    EXPECT_EQ(state(w), S("2 01001"));
    // The save gave every line the window's tax type, the "D" line included.
    EXPECT_EQ(test::scalar(S("SELECT group_concat(taxno || recpfmt, ' ') FROM trecitem")).toString(), S("131 131"));
}

// A refusal of the save's checks (here an invoice another entry holds, found inside the
// write) leaves the window as it was: still new, the typed serial still open to input; only
// a write that fails moves it to edit.
TEST(TranoutOldWindow, ARefusedSaveKeepsTheStateAndAFailedWriteMovesToEdit)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    test::seedImportSite();
    test::setMark(306, S("1"));   // typed serials
    test::exec(S("INSERT INTO trecp (billno, titleno, monthno) VALUES ('E1', 'C1', '11504')"));
    test::exec(S("INSERT INTO trecitem (billno, line_no, recpfmt, recphead, recpno3) VALUES ('E1', 1, '31', 'AB', '12345601')"));
    dbf::TableData t;
    t.fields = {{S("guinum"), 'C', 10, 0}, {S("cl_name"), 'C', 10, 0}, {S("tax"), 'C', 12, 0}, {S("Date"), 'C', 10, 0},
                {S("tax_Number"), 'C', 8, 0}};
    t.records = {{{S("AB12345601"), S("0115.04.15"), S("1,050"), S("50"), S("12345676")}, false}};
    ASSERT_TRUE(dbf::writeTable(site.path(S("OLD.DBF")), t));

    TranoutOld w;
    w.startButton->click();
    w.controls()->setValue(S("folder"), site.root());
    w.controls()->setValue(S("name"), S("old"));
    auto* format = w.controls()->control<framework::combo>(S("recpfmt"));
    auto* taxno = w.controls()->control<framework::combo>(S("taxno"));
    format->setCurrentIndex(format->findText(S("31"), Qt::MatchStartsWith));
    taxno->setCurrentIndex(taxno->findText(S("1"), Qt::MatchStartsWith));
    test::Boxes boxes;
    w.loadButton->click();
    ASSERT_EQ(w.lines().size(), 1);
    w.controls()->setValue(S("titleno"), S("C1"));
    w.controls()->setValue(S("monthno"), S("11504"));
    w.controls()->setValue(S("billno"), S("T9"));
    boxes.expect(S("銷項資料內[ E1         ]已有此發票號碼[ AB12345601 ]"));
    w.saveButton->click();
    EXPECT_EQ(state(w), S("1 10110"));
    EXPECT_TRUE(framework::focusController().mayEnter(w.controls()->entryWidget(S("billno"))));

    test::exec(S("DELETE FROM trecitem"));
    test::exec(S("CREATE TRIGGER refuse_lines BEFORE INSERT ON trecitem BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    boxes.expect(S("存檔不成功,請重存!"));
    w.saveButton->click();
    EXPECT_EQ(state(w), S("3 10110"));
    EXPECT_FALSE(framework::focusController().mayEnter(w.controls()->entryWidget(S("billno"))));
    EXPECT_EQ(test::scalar(S("SELECT count(*) FROM trecp WHERE billno = 'T9'")).toInt(), 0);
}
