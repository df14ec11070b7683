// The load of a return from small registers: each box's sources and pools, the 401's own
// rules, the carried credit, and a second load within one edit.
#include "return_fixture.h"

#include "core/site.h"
#include "filing/return_load.h"
#include "platform/store/database.h"
#include "schema/builders.h"
#include "support/boxes.h"
#include "support/damaged_page.h"

#include <map>

namespace tav::filing::test {
namespace {

using Expected = std::map<QString, qint64>;

// Every box the load writes from the registers (the totals follow from them).
QStringList registerBoxes()
{
    // The totals on21 to on24, ip44 to ip47, os65 and os66 are left out on purpose: `expectBoxes`
    // demands 0 for a listed box that a case does not mention, and a total is seldom 0.
    QStringList out;
    for (int n = 1; n <= 20; ++n)
        out << QStringLiteral("on%1").arg(n);
    for (int n = 52; n <= 64; ++n)
        out << QStringLiteral("os%1").arg(n);
    for (int n = 28; n <= 43; ++n)
        out << QStringLiteral("ip%1").arg(n);
    out << "ip78" << "ip79" << "ip80" << "ip81";
    return out;
}

// The first pass catches amounts that landed in a wrong box, since an unmentioned register box
// must be 0. The second pass reaches the totals, which the first one does not visit.
void expectBoxes(const ReturnBoxes& b, const Expected& expected, const std::string& name)
{
    for (const QString& box : registerBoxes()) {
        const auto it = expected.find(box);
        EXPECT_EQ(b[box], it == expected.end() ? 0 : it->second) << name << ": " << box.toStdString();
    }
    for (const auto& [box, value] : expected)
        EXPECT_EQ(b[box], value) << name << ": " << box.toStdString();
}

// Year 115 and month 02 select the entries whose monthno is 11502. With no previous period given,
// no carried credit is found unless a return with a blank period is on file.
LoadRequest request(const QString& prevYear = {}, const QString& prevMonth = {})
{
    return {.titleno = "C01", .year = "115", .month = "02", .previousYear = prevYear, .previousMonth = prevMonth};
}

// A case lists the register lines of both sides; boxes missing from `expected` are required to be
// 0 if the load fills them from the registers.
struct LoadCase {
    const char* name;
    ReturnForm form;
    std::vector<OutLine> out;
    std::vector<InLine> in;
    Expected expected;
    const char* told = nullptr;   // what the clerk is told of lines left out, if anything
};

class ReturnLoad : public ReturnSite {};

// In the input case, formats 23 and 24 are subtracted: ip44 is 1000 + 300 + 800 + 700 - 60 = 2740.
// Of the format 22 lines, 500 with tax 25 is kept as it stands, while 105 without a number and 210
// without tax are pooled to 315 and split into 300 and 15, giving 800 and 40. The format 29 line
// reaches no box and is not reported.
TEST_F(ReturnLoad, EachBoxFromItsLinesAndPools)
{
    // An output line without a business number holds a tax-included amount in formats 31 of both
    // forms and 35 of the 401, and these are summed before the split. A total of 20 gives 19 and
    // 1, and the 9 entered as tax is ignored. The summary line, with tmark 1, escapes this and
    // keeps its 100 and 7.
    const char* blank = "";
    // Format 32 is pooled even with a business number: 10 + 10 = 20 gives 19 and 1, where
    // splitting each line would give 20 and 0. That is just what format 36 of the 401 does, line
    // by line. Among the special rates, 1000 yields 250, 150, 20 and 10 for codes 1 to 4, code 5
    // reaches no box, and format 38 is subtracted: 4000 - 100 = 3900.
    const std::vector<LoadCase> cases{
        {"format 32 pooled once", ReturnForm::f403, {{"32", "1", 10, 0}, {"32", "1", 10, 0}}, {}, {{"on9", 19}, {"on10", 1}, {"on21", 19}, {"on22", 1}}},
        {"pool 31 of 20", ReturnForm::f403, {{"31", "1", 20, 9, blank}}, {}, {{"on1", 19}, {"on2", 1}}},
        {"pool 31 of 21", ReturnForm::f403, {{"31", "1", 21, 0, blank}}, {}, {{"on1", 20}, {"on2", 1}}},
        {"pool 31 of 1050", ReturnForm::f403, {{"31", "1", 1000, 0, blank}, {"31", "1", 50, 0, blank}}, {}, {{"on1", 1000}, {"on2", 50}}},
        {"summary line kept whole", ReturnForm::f403, {{"31", "1", 100, 7, blank, 1}, {"31", "1", 200, 10}}, {}, {{"on1", 300}, {"on2", 17}}},
        {"zero rate by export method", ReturnForm::f403,
         {{"31", "2", 100, 0, blank, 0, 1}, {"35", "2", 200}, {"36", "2", 300, 0, blank, 0, 1}, {"33", "2", 40}},
         {}, {{"on15", 400}, {"on7", 200}, {"on19", 40}, {"on23", 560}},
         "有 1 筆零稅率銷項資料沒有外銷方式,以非經海關出口計入"},
        {"403 exempt boxes", ReturnForm::f403,
         {{"31", "3", 1}, {"35", "3", 2}, {"32", "3", 4}, {"36", "3", 8}, {"34", "3", 16}, {"37", "3", 32}},
         {}, {{"on4", 1}, {"on8", 2}, {"on12", 4}, {"on16", 8}, {"on20", 16}, {"os62", 32}, {"on24", -1}}},
        {"403 taxable rows", ReturnForm::f403,
         {{"35", "1", 1000, 50, blank}, {"36", "1", 10, 0, blank}, {"36", "1", 10, 0, blank}, {"33", "1", 100, 5}, {"31", "F", 7}},
         {}, {{"on5", 1000}, {"on6", 50}, {"on13", 20}, {"on14", 0}, {"on17", 100}, {"on18", 5}}},
        {"special rates", ReturnForm::f403,
         {{"37", "1", 1000, 0, blank, 0, 0, "1"}, {"37", "1", 1000, 0, blank, 0, 0, "2"}, {"37", "1", 1000, 0, blank, 0, 0, "3"},
          {"37", "1", 1000, 0, blank, 0, 0, "4"}, {"37", "1", 1000, 0, blank, 0, 0, "5"}, {"38", "2", 100, 5}},
         {}, {{"os52", 1000}, {"os53", 250}, {"os54", 1000}, {"os55", 150}, {"os56", 1000}, {"os57", 20}, {"os60", 1000},
              {"os61", 10}, {"os63", 100}, {"os64", 5}, {"os65", 3900}, {"os66", 425}}},
        {"401 pools 35 and splits 36 by line", ReturnForm::f401,
         {{"35", "1", 10, 0, blank}, {"35", "1", 10, 0, blank}, {"36", "1", 10, 0, blank}, {"36", "1", 10, 0, blank},
          {"36", "1", 100, 5}, {"31", "D", 500}, {"37", "1", 1000, 0, blank, 0, 0, "1"}, {"38", "1", 100, 5}},
         {}, {{"on5", 19}, {"on6", 1}, {"on13", 120}, {"on14", 5}}},
        {"401 two blank-ID format-36 lines of 10", ReturnForm::f401, {{"36", "1", 10, 0, blank}, {"36", "1", 10, 0, blank}},
         {}, {{"on13", 20}, {"on14", 0}}},
        {"input sources and pools", ReturnForm::f403, {},
         {{"21", "1", 1000, 50}, {"26", "2", 2000, 100}, {"25", "1", 300, 15}, {"25", "2", 400, 20},
          {"22", "1", 500, 25, "AB12345678"}, {"22", "1", 105, 5}, {"22", "1", 210, 0, "AB12345679"},
          {"27", "2", 210, 0}, {"27", "2", 600, 30}, {"23", "1", 60, 3}, {"24", "2", 80, 4},
          {"28", "1", 700, 35}, {"28", "2", 900, 45}, {"29", "1", 999, 9}, {"21", "3", 999, 9},
          {"21", "", 999, 9}, {"28", " ", 999, 9}},
         {{"ip28", 1000}, {"ip29", 50}, {"ip30", 2000}, {"ip31", 100}, {"ip32", 300}, {"ip33", 15}, {"ip34", 400},
          {"ip35", 20}, {"ip36", 800}, {"ip37", 40}, {"ip38", 800}, {"ip39", 40}, {"ip40", 60}, {"ip41", 3},
          {"ip42", 80}, {"ip43", 4}, {"ip78", 700}, {"ip79", 35}, {"ip80", 900}, {"ip81", 45},
          {"ip44", 2740}, {"ip45", 137}, {"ip46", 4020}, {"ip47", 201}},
         "另有 2 筆進項資料扣抵代號空白,未載入\r另有 1 筆進項資料扣抵代號不是 1 或 2,未載入"},
    };
    for (const LoadCase& c : cases) {
        // All cases share one site, so the registers are emptied first; otherwise the lines of the
        // previous case would be added to this one.
        store::connection().exec("DELETE FROM trecp"), store::connection().exec("DELETE FROM trecitem");
        store::connection().exec("DELETE FROM elsrecp"), store::connection().exec("DELETE FROM elsritem");
        addOutput("C01", "11502", c.out);
        addInput("C01", "11502", c.in);
        // Lines of another company or period count nowhere.
        addOutput("C02", "11502", {{"31", "1", 5000, 250}});
        // Same company, later period: were the period ignored, on1 would be 5000 too high.
        addOutput("C01", "11504", {{"31", "1", 5000, 250}});
        addInput("C01", "11412", {{"21", "1", 5000, 250}});
        ReturnBoxes b;
        LeftOutLines left;
        EXPECT_EQ(loadReturn(c.form, request(), b, &left), LoadOutcome::Loaded) << c.name;
        // A case without a message requires an empty text, so an unexpected report of left-out
        // lines fails as well.
        EXPECT_EQ(leftOutText(left), QString::fromUtf8(c.told ? c.told : "")) << c.name;
        expectBoxes(b, c.expected, c.name);
    }
}

// Every split of a tax-included total gives what the registers give: the net rounded once,
// the tax the rest.
TEST_F(ReturnLoad, TaxIncludedTotalsSplitAsTheRegistersSplitThem)
{
    // Each path names the form and the kind of line that leads to one split, and the two boxes
    // where net and tax arrive.
    struct Path {
        const char* name;
        ReturnForm form;
        bool output;
        const char* fmt;
        const char* code;   // the tax type of an output line, the deduction code of an input line
        const char* net;
        const char* tax;
    } paths[] = {
        {"output pool 31", ReturnForm::f403, true, "31", "1", "on1", "on2"},
        {"output pool 32", ReturnForm::f403, true, "32", "1", "on9", "on10"},
        {"output pool 35 of the 401", ReturnForm::f401, true, "35", "1", "on5", "on6"},
        {"a format-36 line of the 401", ReturnForm::f401, true, "36", "1", "on13", "on14"},
        {"input pool A", ReturnForm::f403, false, "22", "1", "ip36", "ip37"},
        {"input pool B", ReturnForm::f401, false, "27", "2", "ip38", "ip39"},
    };
    // Dividing by 1.05 gives 9.52, 29.52 and 49.52, so each net rounds up and truncation would be
    // caught at once. The tax is what remains, for example 52 - 50 = 2.
    const struct {
        qint64 total, net, tax;
    } splits[] = {{10, 10, 0}, {31, 30, 1}, {52, 50, 2}};
    for (const Path& p : paths) {
        for (const auto& split : splits) {
            SCOPED_TRACE(std::string(p.name) + " of " + std::to_string(split.total));
            // Only the lines are deleted. The heads of earlier rounds stay, but without lines they
            // add nothing.
            store::connection().exec("DELETE FROM trecitem"), store::connection().exec("DELETE FROM elsritem");
            // The empty business number sends an output line into the pool; an input line gets
            // there with tax 0 and no number.
            if (p.output)
                addOutput("C01", "11502", {{p.fmt, p.code, split.total, 0, ""}});
            else
                addInput("C01", "11502", {{p.fmt, p.code, split.total, 0}});
            ReturnBoxes b;
            ASSERT_EQ(loadReturn(p.form, request(), b), LoadOutcome::Loaded);
            EXPECT_EQ(b[p.net], split.net);
            EXPECT_EQ(b[p.tax], split.tax);
        }
    }
}

// The refusal still brings in the carried credit, so ta108 changes while the register boxes and
// their totals keep what they held.
TEST_F(ReturnLoad, The401RefusesAnExemptLineAndChangesOnlyTheCarriedCredit)
{
    addReturn("busi401", "A1", "C01", "115", "01", 321);
    std::vector<OutLine> lines(300, OutLine{"31", "1", 100, 5});
    // The exempt line sits behind 150 ordinary ones, so a load that wrote boxes as it read would
    // already have replaced the 42 in on1 when it met this line.
    lines.insert(lines.begin() + 150, OutLine{"32", "3", 100});
    addOutput("C01", "11502", lines);
    ReturnBoxes b;
    b.setWhole("on1", 42);
    tav::test::Boxes boxes;
    boxes.expect("資料內有免稅額，請使用403格式");
    EXPECT_EQ(loadReturn(ReturnForm::f401, request("115", "01"), b), LoadOutcome::ExemptIn401);
    EXPECT_EQ(b["ta108"], 321);
    EXPECT_EQ(b["on1"], 42);
    EXPECT_EQ(b["on21"], 0);
}

// Lines of formats 37 and 38 are put in on purpose: the 401 has no boxes for them, and they must
// not leak into its totals.
TEST_F(ReturnLoad, The401LeavesItsAbsentBoxesAtZero)
{
    addOutput("C01", "11502", {{"31", "1", 1000, 50}, {"37", "1", 100, 0, "", 0, 0, "1"}, {"38", "1", 10, 1}});
    addInput("C01", "11502", {{"21", "2", 1000, 50}});
    ReturnBoxes b;
    ASSERT_EQ(loadReturn(ReturnForm::f401, request(), b), LoadOutcome::Loaded);
    for (const QString& box : boxesAbsentFrom401())
        EXPECT_EQ(b[box], 0) << box.toStdString();
    // The load also works out the totals, so ta101 and ta107 are filled without a separate call to
    // `calculate`.
    EXPECT_EQ(b["ta101"], 50);
    EXPECT_EQ(b["ta107"], 50);
}

// The credit is looked up by form, company and period together. B3 differs in the company and A1
// in the table, so neither 900 nor 111 may turn up for the 403.
TEST_F(ReturnLoad, CarriedCreditFromTheNamedReturnOrNone)
{
    addReturn("business", "B1", "C01", "115", "01", 500);
    addReturn("business", "B2", "C01", "114", "12", 700);
    addReturn("business", "B3", "C02", "115", "01", 900);
    addReturn("busi401", "A1", "C01", "115", "01", 111);
    // A return saved with a blank period is found by a request with a blank previous period, which
    // is why that case expects 33 rather than 0.
    addReturn("business", "B4", "C01", "", "", 33);
    struct Case {
        const char* year;
        const char* month;
        qint64 ta108;
    };
    // The padded " 114" and "12 " must still find B2, and a period with no return gives 0 without
    // failing the load.
    for (const Case& c : {Case{"115", "01", 500}, Case{" 114", "12 ", 700}, Case{"", "", 33}, Case{"113", "01", 0}}) {
        ReturnBoxes b;
        ASSERT_EQ(loadReturn(ReturnForm::f403, request(c.year, c.month), b), LoadOutcome::Loaded);
        EXPECT_EQ(b["ta108"], c.ta108) << c.year << c.month;
    }
    EXPECT_EQ(previousCredit(ReturnForm::f401, "C01", "115", "01"), 111);
    // Once B4 is gone, the blank period matches no row and the credit falls back to 0.
    store::connection().exec("DELETE FROM business WHERE appno = 'B4'");
    EXPECT_EQ(previousCredit(ReturnForm::f403, "C01", "", ""), 0);
}

// The customs boxes ip78 to ip81 add the register amount to what was typed: 500 + 1000 = 1500. The
// load remembers its own part, so a repeat replaces the 1000 and does not arrive at 2500.
TEST_F(ReturnLoad, ASecondLoadInOneEditGivesTheSameBoxes)
{
    addOutput("C01", "11502", {{"31", "1", 1000, 50}});
    addInput("C01", "11502", {{"28", "1", 1000, 50}, {"28", "2", 200, 10}, {"21", "1", 300, 15}});
    ReturnBoxes b;
    b.setWhole("ip78", 500);   // typed before the load
    b.setWhole("ip79", 25);
    b.setWhole("os58", 9);     // typed, set back by the load
    ASSERT_EQ(loadReturn(ReturnForm::f403, request(), b), LoadOutcome::Loaded);
    // This copy also holds the remembered load parts, so comparing all values below proves that
    // those did not grow either.
    const ReturnBoxes first = b;
    EXPECT_EQ(b["ip78"], 1500);
    EXPECT_EQ(b["ip79"], 75);
    EXPECT_EQ(b["ip80"], 200);
    EXPECT_EQ(b["os58"], 0);
    ASSERT_EQ(loadReturn(ReturnForm::f403, request(), b), LoadOutcome::Loaded);
    EXPECT_EQ(b.values(), first.values());
    // A box typed between the loads stays typed.
    b.setWhole("ip81", b["ip81"] + 4);
    ASSERT_EQ(loadReturn(ReturnForm::f403, request(), b), LoadOutcome::Loaded);
    EXPECT_EQ(b["ip81"], first["ip81"] + 4);
}

// Entries with a blank company or period do exist here, so a plain comparison of keys would pick
// them up; a blank request has to select nothing.
TEST_F(ReturnLoad, NoCompanyOrPeriodSelectsNothing)
{
    addOutput("", "", {{"31", "1", 1000, 50}});
    addOutput("C01", "", {{"31", "1", 1000, 50}});
    for (const LoadRequest& r : {LoadRequest{.titleno = "", .year = "", .month = ""},
                                 LoadRequest{.titleno = "C01", .year = " ", .month = ""}}) {
        ReturnBoxes b;
        // A value is set beforehand so that the 0 below shows the load clearing the box, not
        // merely leaving it untouched.
        b.setWhole("on1", 8);
        ASSERT_EQ(loadReturn(ReturnForm::f403, r, b), LoadOutcome::Loaded);
        EXPECT_EQ(b["on1"], 0);
        EXPECT_EQ(b["on21"], 0);
    }
}

// The register lines cannot be read part-way through the period (a damaged page): the load
// stops with the cause named and writes no box, rather than the sums of the lines before it.
TEST_F(ReturnLoad, AReadThatFailsPartWayLoadsNothing)
{
    // So many lines spread the table over a number of pages; with the last one zeroed, the earlier
    // lines still read well and the failure comes only part-way.
    addOutput("C01", "11502", std::vector<OutLine>(3000, OutLine{"31", "1", 100, 5}));
    tav::test::zeroLastLeafPage(schema::databaseFile(core::site().dataDir(), QStringLiteral("tax")),
                                QStringLiteral("trecitem"));
    ReturnBoxes b;
    b.setWhole("on1", 42);
    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("發票資料讀取不成功!請重試!(資料庫已損壞)"));
    EXPECT_EQ(loadReturn(ReturnForm::f403, request(), b), LoadOutcome::Failed);
    // The 42 typed before proves that the sums of the readable lines were dropped.
    EXPECT_EQ(b["on1"], 42);
}

}  // namespace
}  // namespace tav::filing::test
