// Every shipped register list printed to PDF through its window and read back by position:
// each value under its heading (the numbers not run into the next column), every date as
// the program shows it (here the ROC style, never a Gregorian year), no word printed over
// another, and the totals of the lists that mix sales and allowances taking the allowances off.

#include "lists_site.h"

#include "core/globals.h"
#include "core/init.h"
#include "framework/bars/prtseter.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_x.h"
#include "registers/windows/entry_prints.h"
#include "registers/windows/invoice_period_list.h"
#include "registers/windows/poutrecp0.h"
#include "registers/windows/precpno.h"
#include "registers/windows/register_list.h"
#include "support/boxes.h"
#include "support/list_check.h"

#include <QPushButton>
#include <functional>
#include <memory>

using namespace tav;

namespace {

using test::Cells;
using test::Line;

// Runs a table of cases through one loop: each case opens a print window, clicks its print button
// and checks the PDF that comes out. The fixture first stores one output entry, T1, and one input
// entry, E1, and the expected lines are typed from the same figures, so a stored row and its
// expected cells must change together. Opening is held as a function in the case, which sets the
// window's criteria or the entry number just before printing. The cases share the stored rows and
// differ in which of them they expect and in the totals.
struct ListCase {
    const char* name;
    // Called inside the loop, not while the table is built, so one window exists at a time and any
    // global it sets still holds when it prints.
    std::function<std::unique_ptr<framework::PrintWindow>()> open;
    QString numberHeading;
    // Need not name every printed line: the T1 print lists two of its four rows here, while its
    // totals cover all four.
    QList<Line> lines;
    Cells totals;   // the cells of the line that begins "共"; none when empty
};

// The cells of an output line and of an input line, by the headings the lists use.
Cells outputCells(const char* date, const char* fmt, const char* taxno, const char* amount, const char* tax)
{
    // The customer, reference and handler are fixed because the four stored output rows share K1,
    // 0001 and W1; amounts are passed as printed, with the thousands comma.
    return {{"發票日期", date}, {"格式", fmt}, {"客戶代號", "K1"}, {"客戶名稱", "台北客戶"}, {"課稅別", taxno},
            {"銷售額", amount}, {"稅額", tax}, {"參考單號", "0001"}, {"經辦人", "王經辦"}};
}
// The tax type has no parameter, since both stored purchase rows carry 1. The supplier and amount
// headings differ from those of the output lists.
Cells inputCells(const char* date, const char* fmt, const char* amount, const char* tax)
{
    return {{"發票日期", date}, {"格式", fmt}, {"廠商代號", "S1"}, {"廠商名稱", "大同五金"}, {"課稅別", "1"},
            {"進貨金額", amount}, {"稅額", tax}, {"參考單號", "0003"}, {"經辦人", "王經辦"}};
}

// Holds the stored rows and the functions that open a window ready to print. The codes K1, S1 and
// W1 in the entries match the rows that hold the names, which is where the expected name cells
// come from.
class ListLayouts : public test::ListsSite {
protected:
    void SetUp() override
    {
        ListsSite::SetUp();
        core::Init(2);   // the program's dates in the ROC style
        exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, idno, taxno, busitypeno) VALUES ('C1', '大安電子', '12345676', '987654321', '1')"));
        exec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname, idno) VALUES ('K1', '台北客戶', '12345676')"));
        exec(QStringLiteral("INSERT INTO st.sup (supno, supname, idno) VALUES ('S1', '大同五金', '12345676')"));
        exec(QStringLiteral("INSERT INTO waker (wakerno, wakename) VALUES ('W1', '王經辦')"));
        // Gives C1 the numbers 0 to 9 of tracks AB and CD for months 11501 to 11502. T1 uses AB 1
        // to 3, so AB00000004 is the first number after them left unused, and the invoice-use case
        // expects it as blank.
        exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, rphead2, init2, final2) "
                            "VALUES ('R1', 'C1', '11501', '11502', 'AB', '00000000', '00000009', 'CD', '00000000', '00000009')"));
        exec(QStringLiteral("INSERT INTO trecp (billno, titleno, monthno, datadate) VALUES ('T1', 'C1', '11502', '2026-02-10')"));
        // A sale, an allowance on it, a zero-rate export and a two-copy sale, one reference.
        exec(QStringLiteral(
            "INSERT INTO trecitem (billno, line_no, recpno, recphead, recpno3, recpfmt, taxno, recpdate, amount, tax, idno, ctmno, "
            "wakerno, tradeno, rapdate, smoke, goodname, goodqty, outtype, enddate) VALUES "
            "('T1', 1, 'AB00000001', 'AB', '00000001', '31', '1', '2026-02-05', 10000, 500, '12345676', 'K1', 'W1', '0001', '2026-03-01', 0, '', 0, 0, ''), "
            "('T1', 2, 'AB00000002', 'AB', '00000002', '33', '1', '2026-02-06', 1000, 50, '12345676', 'K1', 'W1', '0001', '2026-03-02', 0, '', 0, 0, ''), "
            "('T1', 3, 'AB00000003', 'AB', '00000003', '31', '2', '2026-02-07', 3000, 0, '12345676', 'K1', 'W1', '0001', '2026-03-03', 1, '電腦', 2, 2, '2026-02-09'), "
            "('T1', 4, 'CD00000005', 'CD', '00000005', '32', '1', '2026-02-08', 1050, 0, '', 'K1', 'W1', '0001', '2026-03-04', 0, '', 0, 0, '')"));
        exec(QStringLiteral("INSERT INTO elsrecp (billno, titleno, monthno, datadate) VALUES ('E1', 'C1', '11502', '2026-02-13')"));
        // The return has format 23 and positive amounts like the purchase; the expected totals
        // take it off. Both numbers, 11 and 12, lie outside the CD range of C1 above, which ends
        // at 9.
        exec(QStringLiteral(
            "INSERT INTO elsritem (billno, line_no, recpno, recphead, recpno3, recpfmt, taxno, recpdate, amount, tax, idno, supno, "
            "wakerno, tradeno) VALUES "
            "('E1', 1, 'CD00000011', 'CD', '00000011', '21', '1', '2026-02-11', 20000, 1000, '12345676', 'S1', 'W1', '0003'), "
            "('E1', 2, 'CD00000012', 'CD', '00000012', '23', '1', '2026-02-12', 2000, 100, '12345676', 'S1', 'W1', '0003')"));
    }

    // A register list window with its criteria set: a company and month, or the whole year.
    static std::function<std::unique_ptr<framework::PrintWindow>()> registerList(const char* window, const char* reference = nullptr)
    {
        // Copies the two pointers, not the text, so callers must pass strings that outlive the
        // function, as the literals in the table do. The window name must be a known one, because
        // the result of the lookup is dereferenced at once.
        return [=] {
            auto w = std::make_unique<registers::windows::RegisterList>(*registers::registerListMember(QString::fromLatin1(window)));
            w->show();
            // The stored rows all fall in month 11502 and in February 2026, so either kind of
            // criteria takes in the same rows.
            if (w->member().shape == registers::ListShape::Month) {
                w->criteria()->setValue(QStringLiteral("titleno"), QStringLiteral("C1"));
                w->criteria()->setValue(QStringLiteral("monthno"), QStringLiteral("11502"));
            } else {
                w->dates()->xbeginno->setText(core::dateText(QDate(2026, 1, 1)));
                w->dates()->xendno->setText(core::dateText(QDate(2026, 12, 31)));
            }
            // The references used, 0001 and 0003, are on all the output rows and on both input
            // rows, so the filtered lists still expect the full set.
            if (reference)
                w->criteria()->setValue(QStringLiteral("tradeno"), QString::fromLatin1(reference));
            return std::unique_ptr<framework::PrintWindow>(std::move(w));
        };
    }
    // The invoice-use or zero-rate list of C1 and 11502 of `kind`, in `layout` (zero rate).
    template <class W>
    static std::function<std::unique_ptr<framework::PrintWindow>()> periodList(int kind, int layout = 1)
    {
        return [=] {
            auto w = std::make_unique<W>();
            w->show();
            w->criteria()->setValue(QStringLiteral("titleno"), QStringLiteral("C1"));
            w->criteria()->setValue(QStringLiteral("kind"), kind);
            w->criteria()->setValue(QStringLiteral("monthno"), QStringLiteral("11502"));
            // Comes after the company, kind and month are set, so that whatever it works out from
            // them finds all three in place.
            w->monthLeft();
            // The same function serves windows with and without a layout choice; where there is no
            // such control, the argument is ignored.
            if (w->criteria()->entryWidget(QStringLiteral("layout")))
                w->criteria()->setValue(QStringLiteral("layout"), layout);
            return std::unique_ptr<framework::PrintWindow>(std::move(w));
        };
    }
    // The entry print of the stored entry `billno`.
    template <class W>
    static std::function<std::unique_ptr<framework::PrintWindow>()> entryPrint(const char* billno)
    {
        return [=] {
            // Set before the window is made and inside the function. Were it set while the table
            // is built, E1 would overwrite T1 and both entry prints would open with the same
            // number.
            core::globals().setText(QStringLiteral("cBillno"), QString::fromLatin1(billno));
            auto w = std::make_unique<W>();
            w->show();
            return std::unique_ptr<framework::PrintWindow>(std::move(w));
        };
    }
};

// Each line is found by its invoice number and its other cells are then compared. Expected dates
// are the stored year less 1911, so 2026-02-05 is looked for as 115.02.05.
TEST_F(ListLayouts, EveryListPrintsItsValuesUnderTheirHeadingsWithRocDates)
{
    const Line sale{"AB00000001", outputCells("115.02.05", "31", "1", "10,000", "500")};
    // The amounts of the allowance are expected without a sign on its own line; the subtraction
    // shows in the totals alone.
    const Line allowance{"AB00000002", outputCells("115.02.06", "33", "1", "1,000", "50")};
    const Line export_{"AB00000003", outputCells("115.02.07", "31", "2", "3,000", "0")};
    const Line twoCopy{"CD00000005", outputCells("115.02.08", "32", "1", "1,050", "0")};
    const Line purchase{"CD00000011", inputCells("115.02.11", "21", "20,000", "1,000")};
    const Line purchaseReturn{"CD00000012", inputCells("115.02.12", "23", "2,000", "100")};
    // The tax works the same way: 500 - 50 + 0 + 0 = 450.
    const Cells outputTotals{{"銷售額", "13,050"}, {"稅額", "450"}};   // 10,000 - 1,000 + 3,000 + 1,050
    // The return comes off the purchase: 20,000 - 2,000 = 18,000, and the tax 1,000 - 100 = 900.
    const Cells inputTotals{{"進貨金額", "18,000"}, {"稅額", "900"}};
    // A copy, so that the extra application date, stored as 2026-03-01, is asked of the one list
    // that uses it and not of the others that share the sale.
    Line refunded = sale;
    refunded.cells.insert("申請日", "115.03.01");

    using registers::windows::Pelsrecp;
    using registers::windows::Poutrecp0;
    using registers::windows::Precpno;
    using registers::windows::Ptrecp;
    // Lists that expect a single kind of line keep its amounts positive in the totals: the
    // allowance list ends in 1,000 and 50. Those that mix kinds use the netted totals above. The
    // invoice-use and zero-rate cases pass empty totals, so no total line is asked of them. For
    // invoice use, kind 1 expects numbers of track AB and kind 2 the two-copy sale of track CD.
    const QList<ListCase> cases = {
        {"pobrecp", registerList("pobrecp"), "發票號碼", {allowance}, {{"銷售額", "1,000"}, {"稅額", "50"}}},
        {"pinprecp", registerList("pinprecp"), "發票號碼", {purchase}, {{"進貨金額", "20,000"}, {"稅額", "1,000"}}},
        {"pipbrecp", registerList("pipbrecp"), "發票號碼", {purchaseReturn}, {{"進貨金額", "2,000"}, {"稅額", "100"}}},
        {"pcbtecp", registerList("pcbtecp"), "發票號碼", {refunded, allowance, export_, twoCopy}, outputTotals},
        {"pctecp", registerList("pctecp"), "發票號碼", {sale, allowance, export_, twoCopy}, outputTotals},
        {"pcstecp", registerList("pcstecp", "0001"), "發票號碼", {sale, allowance, export_, twoCopy}, outputTotals},
        {"psirecp", registerList("psirecp"), "發票號碼", {purchase, purchaseReturn}, inputTotals},
        {"pstirecp", registerList("pstirecp", "0003"), "發票號碼", {purchase, purchaseReturn}, inputTotals},
        {"rprecpno3", periodList<Precpno>(1), "發票號碼",
         {{"AB00000001", {{"狀態", "1"}, {"說明", "應稅"}, {"格式", "31"}, {"買受人統編", "12345676"}, {"銷售額", "10,000"}, {"稅額", "500"}}},
          {"AB00000003", {{"狀態", "2"}, {"格式", "31"}, {"銷售額", "3,000"}}},
          {"AB00000004", {{"狀態", "5"}, {"說明", "空白未使用"}}}},
         {}},
        {"rprecpno2", periodList<Precpno>(2), "發票號碼", {{"CD00000005", {{"狀態", "1"}, {"格式", "32"}, {"銷售額", "1,050"}}}}, {}},
        {"rpoutrecp0", periodList<Poutrecp0>(1, 1), "發票號碼",
         {{"AB00000003", {{"序", "1"}, {"發票日期", "115.02.07"}, {"買受人統編", "12345676"}, {"買受人名稱", "台北客戶"},
                          {"貨物名稱", "電腦"}, {"數量", "2"}, {"銷售額", "3,000"}, {"外銷方式", "非經海關"}, {"結關日", "115.02.09"}}}},
         {}},
        {"rpoutrecpA4", periodList<Poutrecp0>(1, 2), "發票號碼",
         {{"AB00000003", {{"序", "1"}, {"發票日期", "115.02.07"}, {"銷售額", "3,000"}, {"結關日", "115.02.09"}}}}, {}},
        {"rptrecp", entryPrint<Ptrecp>("T1"), "發票號碼",
         {{"AB00000001", {{"項次", "1"}, {"發票日期", "115.02.05"}, {"格式", "31"}, {"客戶代號", "K1"}, {"銷售額", "10,000"}, {"稅額", "500"}}},
          {"AB00000002", {{"項次", "2"}, {"發票日期", "115.02.06"}, {"格式", "33"}, {"銷售額", "1,000"}, {"稅額", "50"}}}},
         outputTotals},
        {"rpelsrecp", entryPrint<Pelsrecp>("E1"), "發票號碼",
         {{"CD00000011", {{"項次", "1"}, {"發票日期", "115.02.11"}, {"格式", "21"}, {"廠商代號", "S1"}, {"進貨金額", "20,000"}, {"稅額", "1,000"}}},
          {"CD00000012", {{"項次", "2"}, {"發票日期", "115.02.12"}, {"格式", "23"}, {"進貨金額", "2,000"}, {"稅額", "100"}}}},
         inputTotals},
    };
    for (const ListCase& c : cases) {
        // Adds the window's name to any failure below, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        test::Boxes boxes;
        const std::unique_ptr<framework::PrintWindow> w = c.open();
        // Points the printer at the file, so it must come before the click.
        const QString out = pdf("list.pdf");
        // All cases print to the same name. Without the removal, a window that printed nothing
        // would be checked against the PDF of the case before it.
        QFile::remove(out);
        w->printBar()->prtbtn->click();
        // Stops the test here, because the text of a missing file reads as empty and the search
        // for 2026 below would then pass.
        ASSERT_TRUE(QFile::exists(out));
        // Searches the whole page, headings included. The text has been folded, so full-width
        // digits are caught as well.
        EXPECT_FALSE(printed(out).contains(QStringLiteral("2026"))) << "a Gregorian date on paper";
        test::expectNoWordsOverlap(out);
        test::expectPrintedList(out, c.numberHeading, c.lines, c.totals);
    }
}

}  // namespace
