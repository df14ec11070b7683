// The live subtotals of the two return windows: which box's entering or leaving writes which
// sums, in which order, without a cascade.
#include "filing/live_subtotals.h"

#include "support/boxes.h"

#include <gtest/gtest.h>
#include <map>

namespace tav::filing {
namespace {

using Values = std::map<QString, qint64>;

// What the boxes hold before, which ones the event writes and in what order, and what they hold
// after. The last map may also name boxes that must stay as they were.
struct LiveCase {
    const char* name;
    ReturnForm form;
    BoxEvent event;
    const char* box;
    Values before;
    QStringList written;
    Values after;
    const char* warning = nullptr;
};

// A written sum does not set off the action of its own box: leaving fo74 writes 5000 into fo75,
// but fo76, which depends on fo75, stays 0.
TEST(LiveSubtotals, EnterAndLeaveRules)
{
    using enum BoxEvent;
    const ReturnForm f403 = ReturnForm::f403, f401 = ReturnForm::f401;
    // Some sums worked out: 5% of 1010 is 50.5 and is rounded to 51 in ta113. The ratio irat50 is
    // (on24 - ot26) / (ot25 - ot26) in percent, so 300 / 1000 gives 30, and (50 - 100) / (950 -
    // 100) is -5.88, cut to -5 and warned about. When ot25 equals ot26 the divisor would be zero,
    // and the ratio is 0. iptax51 is (30000 + 20000) * 70% = 35000 with a ratio of 30.
    const std::vector<LiveCase> cases{
        {"403 leaving on1: on21 only, ot25 kept", f403, Leave, "on1", {{"on1", 100}, {"on21", 5}, {"ot25", 7}},
         {"on21"}, {{"on21", 100}, {"ot25", 7}}},
        {"403 entering on21 replaces a typed value", f403, Enter, "on21", {{"on1", 100}, {"on21", 5}}, {"on21"}, {{"on21", 100}}},
        {"403 leaving on21 keeps it and sums ot25", f403, Leave, "on21", {{"on1", 100}, {"on21", 5}, {"on4", 2}, {"on24", 2}},
         {"ot25"}, {{"on21", 5}, {"ot25", 7}}},
        {"401 leaving on21 replaces it, then ot25", f401, Leave, "on21", {{"on1", 100}, {"on21", 5}, {"on23", 3}},
         {"on21", "ot25"}, {{"on21", 100}, {"ot25", 103}}},
        {"401 leaving on23: on23, ot25, ta113", f401, Leave, "on23", {{"on7", 1010}, {"on21", 0}, {"ip47", 0}},
         {"on23", "ot25", "ta113"}, {{"on23", 1010}, {"ot25", 1010}, {"ta113", 51}}},
        {"401 leaving ip47: ip47 then ta113, not ta107", f401, Leave, "ip47", {{"on23", 1010}, {"ip47", 9}, {"ta107", 4}},
         {"ip47", "ta113"}, {{"ip47", 0}, {"ta113", 51}, {"ta107", 4}}},
        {"401 leaving ip45: ip45 then ta107", f401, Leave, "ip45", {{"ip29", 10}, {"ip47", 5}},
         {"ip45", "ta107"}, {{"ip45", 10}, {"ta107", 15}}},
        {"403 leaving ip45 replaces it, no carry", f403, Leave, "ip45", {{"ip29", 10}, {"ip45", 3}}, {"ip45"}, {{"ip45", 10}, {"ta107", 0}}},
        {"403 leaving fo75 with ratio 40", f403, Leave, "fo75", {{"irat50", 40}, {"fo75", 1000}}, {"fo76"}, {{"fo76", 400}}},
        {"403 leaving fo74", f403, Leave, "fo74", {{"fo74", 100000}}, {"fo75"}, {{"fo75", 5000}, {"fo76", 0}}},
        {"403 entering irat50: ot25 then the ratio", f403, Enter, "irat50", {{"on21", 700}, {"on24", 300}},
         {"ot25", "irat50"}, {{"ot25", 1000}, {"irat50", 30}}},
        {"403 ratio 0 when ot25 is ot26", f403, Enter, "irat50", {{"on24", 300}, {"ot26", 300}}, {"ot25", "irat50"}, {{"irat50", 0}}},
        {"403 negative ratio warned", f403, Enter, "irat50", {{"on21", 900}, {"on24", 50}, {"ot26", 100}},
         {"ot25", "irat50"}, {{"ot25", 950}, {"irat50", -5}}, "不得扣抵比率時為負數"},
        {"403 entering iptax51", f403, Enter, "iptax51", {{"ip45", 30000}, {"ip47", 20000}, {"irat50", 30}},
         {"iptax51"}, {{"iptax51", 35000}}},
        {"403 leaving iptax51 carries ta107", f403, Leave, "iptax51", {{"iptax51", 35000}}, {"ta107"}, {{"ta107", 35000}, {"ta110", 0}}},
        {"leaving ta113 equal to ta112", f401, Leave, "ta113", {{"ta112", 500}, {"ta113", 500}},
         {"ta114", "ta115"}, {{"ta114", 500}, {"ta115", 0}}},
        {"leaving ta113 typed 0", f403, Leave, "ta113", {{"ta112", 500}, {"ta113", 0}}, {"ta114", "ta115"}, {{"ta114", 0}, {"ta115", 500}}},
        {"401 has no special-rate sums", f401, Leave, "os52", {{"os52", 10}}, {}, {{"os65", 0}}},
        {"401 ta101 has no action", f401, Leave, "ta101", {{"ta101", 10}}, {}, {{"ta106", 0}}},
        {"403 leaving on22 carries ta101 only", f403, Leave, "on22", {{"on22", 10}, {"ta105", 1}}, {"ta101"}, {{"ta101", 10}, {"ta106", 0}}},
        {"403 entering ta106", f403, Enter, "ta106", {{"ta101", 10}, {"ta103", 2}, {"ta104", 3}, {"ta105", 4}}, {"ta106"}, {{"ta106", 19}}},
        {"401 entering ta110", f401, Enter, "ta110", {{"ta107", 10}, {"ta108", 2}, {"ta109", 3}}, {"ta110"}, {{"ta110", 12}}},
        {"a line box has no entering action", f403, Enter, "on1", {{"on1", 10}}, {}, {{"on21", 0}}},
    };
    for (const LiveCase& c : cases) {
        // New boxes for each case, so nothing carries over. A box that is not set reads as 0,
        // which the cases rely on when they expect 0 in a box they never filled.
        ReturnBoxes b;
        for (const auto& [box, v] : c.before)
            b.setWhole(box, v);
        test::Boxes boxes;
        if (c.warning)
            boxes.expect(QString::fromUtf8(c.warning));
        // The lists are compared in order, so the right boxes written in the wrong sequence fail
        // as well.
        EXPECT_EQ(runLiveAction(c.form, c.event, c.box, b), c.written) << c.name;
        for (const auto& [box, v] : c.after)
            EXPECT_EQ(b[box], v) << c.name << ": " << box.toStdString();
        // recomputesOnEntry has to agree with what entering really does: true for a box whose
        // entering writes something, false for one such as on1 that writes nothing.
        if (c.event == Enter) {
            EXPECT_EQ(recomputesOnEntry(c.form, c.box), !c.written.isEmpty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace tav::filing
