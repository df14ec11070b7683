// The calculation of the 403 and 401: the ratio truncated toward zero, the deductible input
// tax, the services bought abroad, and the payable tax or the credit with its split.
#include "filing/return_calculation.h"

#include "support/boxes.h"

#include <gtest/gtest.h>
#include <map>

namespace tav::filing {
namespace {

using Values = std::map<QString, qint64>;

// Only the boxes named in `expected` are compared, so a case says nothing about a box it leaves
// out.
struct CalcCase {
    const char* name;
    ReturnForm form;
    Values typed;
    Values expected;
    const char* warning = nullptr;   // a fragment of the box shown, if any
    bool calculated = true;
};

// One table serves both forms. In "ratio 30" the sales come to 1,000,000 with 300,000 in on4, so
// 30 percent of the input tax of 50,000 is lost and 35,000 stays. In "-0.4" the sum is (0 - 4) /
// (1004 - 4), which truncates to 0 but still warns.
TEST(ReturnCalculation, TheCasesOfTheForms)
{
    // In "credit split" the credit is 20,000 + 60,000 = 80,000 and the limit is 5 percent of
    // 200,000 plus 20,000, or 30,000, which leaves 50,000 to carry. A negative limit of -5,000 is
    // taken as it is, so 3,000 - (-5,000) = 8,000 is carried. In "ratio too wide" (2000 - 900) /
    // (1000 - 900) is 1100 percent, so the typed 7 stays in irat50 and the calculation reports
    // false.
    const std::vector<CalcCase> cases{
        {"ratio 30", ReturnForm::f403, {{"on1", 600000}, {"on7", 100000}, {"on4", 300000}, {"ip29", 30000}, {"ip31", 20000}},
         {{"ot25", 1000000}, {"irat50", 30}, {"iptax51", 35000}, {"ta107", 35000}}},
        {"services abroad", ReturnForm::f403, {{"on1", 700000}, {"on4", 300000}, {"fo74", 100000}, {"fo73", 5555}},
         {{"irat50", 30}, {"fo75", 5000}, {"fo76", 1500}, {"ta103", 1500}, {"ta106", 1500}, {"ta111", 1500}}},
        {"29.9 truncated", ReturnForm::f403, {{"on1", 701}, {"on4", 299}}, {{"irat50", 29}}},
        {"exact 29 stays 29", ReturnForm::f403, {{"on1", 71}, {"on4", 29}}, {{"irat50", 29}}},
        {"-0.4 gives 0 with the warning", ReturnForm::f403, {{"on1", 1004}, {"ot26", 4}},
         {{"ot25", 1004}, {"irat50", 0}}, "不得扣抵比率時為負數"},
        {"land only: no ratio", ReturnForm::f403, {{"on4", 500}, {"ot26", 500}}, {{"irat50", 0}}},
        {"credit split", ReturnForm::f403, {{"on7", 200000}, {"ip31", 20000}, {"ta108", 60000}},
         {{"ta110", 80000}, {"ta112", 80000}, {"ta113", 30000}, {"ta114", 30000}, {"ta115", 50000}, {"ta111", 0}}},
        {"payable", ReturnForm::f403, {{"on2", 5000}, {"ta105", 100}, {"ip29", 1000}, {"ta109", 50}, {"ta113", 9}},
         {{"ta106", 5100}, {"ta110", 1050}, {"ta111", 4050}, {"ta112", 0}, {"ta113", 0}, {"ta114", 0}, {"ta115", 0}}},
        {"equal", ReturnForm::f403, {{"on2", 1000}, {"ta108", 1000}, {"on7", 20000}},
         {{"ta111", 0}, {"ta112", 0}, {"ta113", 1000}, {"ta114", 0}, {"ta115", 0}}},
        {"negative refund limit", ReturnForm::f403, {{"on19", 100000}, {"ta108", 3000}},
         {{"on23", -100000}, {"ta112", 3000}, {"ta113", -5000}, {"ta114", -5000}, {"ta115", 8000}}},
        {"ratio too wide for its box", ReturnForm::f403, {{"on17", 1000}, {"on4", 2000}, {"ot26", 900}, {"irat50", 7}},
         {{"ot25", 1000}, {"irat50", 7}, {"ta111", 0}}, "欄50", false},
        {"401", ReturnForm::f401,
         {{"on1", 10000}, {"on2", 500}, {"on7", 3000}, {"ip29", 100}, {"ip31", 200}, {"ta108", 50}, {"on4", 99}, {"fo74", 1000}},
         {{"ot25", 13000}, {"ta101", 500}, {"ta107", 300}, {"ta110", 350}, {"ta111", 150}, {"irat50", 0}, {"fo75", 0},
          {"on24", 0}, {"ta106", 0}}},
        {"401 credit", ReturnForm::f401, {{"on7", 100000}, {"ip31", 8000}},
         {{"ta112", 8000}, {"ta113", 13000}, {"ta114", 8000}, {"ta115", 0}}},
    };
    for (const CalcCase& c : cases) {
        ReturnBoxes b;
        for (const auto& [box, v] : c.typed)
            b.setWhole(box, v);
        test::Boxes boxes;
        // The box has to be announced before `calculate` runs, since it is shown during that call.
        if (c.warning)
            boxes.expect(QString::fromUtf8(c.warning));
        EXPECT_EQ(calculate(c.form, b), c.calculated) << c.name;
        for (const auto& [box, v] : c.expected)
            EXPECT_EQ(b[box], v) << c.name << ": " << box.toStdString();
        // A refused calculation stops with its totals unfinished, so the sums below hold only for
        // completed ones.
        if (c.calculated) {
            // The 401 leaves ta106 at 0 even when ta101 holds 500, so this sum is checked for the
            // 403 alone.
            if (c.form == ReturnForm::f403) {
                EXPECT_EQ(b["ta106"], b["ta101"] + b["ta103"] + b["ta104"] + b["ta105"]) << c.name;
            }
            const bool payable = b["ta111"] > 0;
            EXPECT_TRUE(payable ? b["ta112"] == 0 && b["ta115"] == 0 : b["ta115"] == b["ta112"] - b["ta114"]) << c.name;
        }
    }
}

// The second run starts from boxes the first one filled, so a total that added to its old value
// instead of replacing it would show here.
TEST(ReturnCalculation, PressingAgainGivesTheSameBoxes)
{
    ReturnBoxes b;
    for (const auto& [box, v] : Values{{"on1", 12345}, {"on2", 617}, {"on4", 999}, {"ip29", 333}, {"fo74", 777}})
        b.setWhole(box, v);
    ASSERT_TRUE(calculate(ReturnForm::f403, b));
    const ReturnBoxes first = b;
    ASSERT_TRUE(calculate(ReturnForm::f403, b));
    EXPECT_EQ(b.values(), first.values());
}

TEST(ReturnCalculation, LeavingLineThirteenSplitsLineTwelveAgain)
{
    struct Case {
        qint64 ta112, ta113, ta114, ta115;
    };
    // The refund is the smaller of ta112 and ta113, and the rest is carried: a limit of 8000 on
    // 5000 refunds 5000, one of 2000 carries 3000.
    for (const Case& c : {Case{5000, 0, 0, 5000}, Case{5000, 8000, 5000, 0}, Case{5000, 2000, 2000, 3000}}) {
        ReturnBoxes b;
        b.setWhole("ta112", c.ta112);
        b.setWhole("ta113", c.ta113);
        b.setWhole("ta111", 0);
        splitRefund(b);
        EXPECT_EQ(b["ta114"], c.ta114);
        EXPECT_EQ(b["ta115"], c.ta115);
        EXPECT_EQ(b["ta112"], c.ta112);
    }
}

}  // namespace
}  // namespace tav::filing
