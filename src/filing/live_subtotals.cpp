/*
 * Recomputes the subtotal boxes of a return as single boxes are entered or left. leaving() and
 * entering() map a box to an ordered list of step names, and results() maps each name to the
 * calculation for the form. runLiveAction() joins the two, changes the caller's ReturnBoxes in
 * place and returns the names of the boxes written. Steps do not cascade: leaving on1 renews on21,
 * but ot25 follows only when a box that lists it is left or entered.
 */
#include "filing/live_subtotals.h"

#include "filing/return_calculation.h"

#include <QHash>
#include <functional>
#include <vector>

namespace tav::filing {

namespace {

using Step = std::function<bool(ReturnBoxes&)>;   // false: nothing written

// A box set to a signed sum of others.
Step sum(const char* result, std::vector<const char*> plus, const char* minus = nullptr)
{
    // Captures by value because the step outlives this call; the box names are string literals, so
    // the copied pointers stay valid. With on1 100, on5 200, on9 0, on13 50 and on17 30, on21
    // becomes 320.
    return [=](ReturnBoxes& b) {
        qint64 v = 0;
        for (const char* f : plus)
            v += b[f];
        if (minus)
            v -= b[minus];
        b.setWhole(result, v);
        return true;
    };
}

struct Action {
    QString result;   // the box the step writes (the split writes ta114 and ta115)
    Step step;
};

// One step fills two boxes, so its result name is only a marker that runLiveAction() expands to
// both.
Action split()
{
    return {"ta114", [](ReturnBoxes& b) { splitRefund(b); return true; }};
}

// The results by name; a form's table below lists them in each action's order.
QHash<QString, Action> results(ReturnForm form)
{
    const bool f403 = form == ReturnForm::f403;
    QHash<QString, Action> r;
    // Uses the name as both key and reported result, so it must equal the box that the step itself
    // writes.
    auto put = [&](const char* name, Step s) { r.insert(name, {name, std::move(s)}); };
    put("on21", sum("on21", {"on1", "on5", "on9", "on13"}, "on17"));
    put("on22", sum("on22", {"on2", "on6", "on10", "on14"}, "on18"));
    put("on23", sum("on23", {"on7", "on15"}, "on19"));
    put("on24", sum("on24", {"on4", "on8", "on12", "on16"}, "on20"));
    put("os65", sum("os65", {"os52", "os54", "os56", "os58", "os60", "os62"}, "os63"));
    put("os66", sum("os66", {"os53", "os55", "os57", "os59", "os61"}, "os64"));
    put("ip44", sum("ip44", {"ip28", "ip32", "ip36", "ip78"}, "ip40"));
    put("ip45", sum("ip45", {"ip29", "ip33", "ip37", "ip79"}, "ip41"));
    put("ip46", sum("ip46", {"ip30", "ip34", "ip38", "ip80"}, "ip42"));
    put("ip47", sum("ip47", {"ip31", "ip35", "ip39", "ip81"}, "ip43"));
    put("ot25", f403 ? sum("ot25", {"on21", "on23", "on24", "os65"}) : sum("ot25", {"on21", "on23"}));
    put("ta101", sum("ta101", {"on22"}));
    put("ta103", sum("ta103", {"fo76"}));
    put("ta104", sum("ta104", {"os66"}));
    // An fo74 of 1000 gives an fo75 of 50; with irat50 at 20, the next step then makes fo76 10.
    put("fo75", [](ReturnBoxes& b) { b.set("fo75", b["fo74"] * 0.05); return true; });
    put("fo76", [](ReturnBoxes& b) { b.set("fo76", b["fo75"] * b["irat50"] / 100.0); return true; });
    put("ta106", sum("ta106", {"ta101", "ta103", "ta104", "ta105"}));
    put("ta107", f403 ? sum("ta107", {"iptax51"}) : sum("ta107", {"ip45", "ip47"}));
    put("ta110", f403 ? sum("ta110", {"ta107", "ta108", "ta109"}) : sum("ta110", {"ta107", "ta108"}));
    // With on23 at 1000 and ip47 at 30 this gives 80.
    put("ta113", [](ReturnBoxes& b) { b.set("ta113", b["on23"] * 0.05 + b["ip47"]); return true; });
    // When no ratio can be worked out, irat50 keeps its old value and is not reported as written.
    put("irat50", [](ReturnBoxes& b) {
        qint64 ratio = 0;
        if (!nonDeductibleRatio(b, ratio))
            return false;
        b.setWhole("irat50", ratio);
        return true;
    });
    put("iptax51", [](ReturnBoxes& b) {
        // With ip45 600, ip47 400 and irat50 20, this gives 1000 * 80 / 100 = 800.
        b.set("iptax51", (b["ip45"] + b["ip47"]) * (100 - b["irat50"]) / 100.0);
        return true;
    });
    r.insert("split", split());
    return r;
}

struct Trigger {
    std::vector<const char*> boxes;
    std::vector<const char*> steps;
};

// Which boxes run which steps on leaving, and on entering, per form.
std::vector<Trigger> leaving(ReturnForm form)
{
    // These rows serve both forms. A box belongs in one row only, because stepsOf() stops at the
    // first match. ip44 and ip46 stand among their own inputs, so a figure typed over them is
    // replaced on leaving.
    std::vector<Trigger> t{
        {{"ip28", "ip32", "ip36", "ip78", "ip40", "ip44"}, {"ip44"}},
        {{"ip29", "ip33", "ip37", "ip79", "ip41"}, {"ip45"}},
        {{"ip30", "ip34", "ip38", "ip80", "ip42", "ip46"}, {"ip46"}},
        {{"ip31", "ip35", "ip39", "ip81", "ip43"}, {"ip47"}},
        {{"ta113"}, {"split"}},
    };
    // Leaving a total such as on21 here passes its value on to ot25 without summing it again;
    // entering on21 is what renews it.
    if (form == ReturnForm::f403) {
        t.insert(t.end(), {
            {{"on1", "on5", "on9", "on13", "on17"}, {"on21"}},
            {{"on2", "on6", "on10", "on14", "on18"}, {"on22"}},
            {{"on7", "on15", "on19"}, {"on23"}},
            {{"on4", "on8", "on12", "on16", "on20"}, {"on24"}},
            {{"os52", "os54", "os56", "os58", "os60", "os62", "os63"}, {"os65"}},
            {{"os53", "os55", "os57", "os59", "os61", "os64"}, {"os66"}},
            {{"ip45"}, {"ip45"}},
            {{"ip47"}, {"ip47"}},
            {{"on21", "on23", "on24", "os65"}, {"ot25"}},
            {{"on22"}, {"ta101"}},
            {{"fo76"}, {"ta103"}},
            {{"os66"}, {"ta104"}},
            {{"fo74"}, {"fo75"}},
            {{"fo75", "irat50"}, {"fo76"}},
            {{"ta101", "ta103", "ta104", "ta105"}, {"ta106"}},
            {{"iptax51"}, {"ta107"}},
            {{"ta107", "ta108", "ta109"}, {"ta110"}},
        });
    } else {
        // Here a total is summed again before the boxes that read it, so the order within a step
        // list matters: on21 must come before ot25, and ip45 before ta107.
        t.insert(t.end(), {
            {{"on1", "on5", "on9", "on13", "on17"}, {"on21"}},
            {{"on21"}, {"on21", "ot25"}},
            {{"on2", "on6", "on10", "on14", "on18"}, {"on22"}},
            {{"on22"}, {"on22", "ta101"}},
            {{"on7", "on15", "on19"}, {"on23"}},
            {{"on23"}, {"on23", "ot25", "ta113"}},
            {{"ip45"}, {"ip45", "ta107"}},
            {{"ip47"}, {"ip47", "ta113"}},
            {{"ta107", "ta108"}, {"ta110"}},
        });
    }
    return t;
}

std::vector<Trigger> entering(ReturnForm form)
{
    if (form == ReturnForm::f401)
        return {{{"on21"}, {"on21"}}, {{"on22"}, {"on22"}}, {{"on23"}, {"on23"}}, {{"ot25"}, {"ot25"}},
                {{"ta110"}, {"ta110"}}};
    // Entering irat50 renews ot25 too, before the ratio.
    return {{{"on21"}, {"on21"}},   {{"on22"}, {"on22"}},   {{"on23"}, {"on23"}},
            {{"on24"}, {"on24"}},   {{"os65"}, {"os65"}},   {{"os66"}, {"os66"}},
            {{"ot25"}, {"ot25"}},   {{"irat50"}, {"ot25", "irat50"}},
            {{"ta106"}, {"ta106"}}, {{"ta110"}, {"ta110"}}, {{"iptax51"}, {"iptax51"}}};
}

std::vector<const char*> stepsOf(ReturnForm form, BoxEvent event, const QString& box)
{
    // The table is built anew for each lookup, so the steps are returned as a copy. Box names must
    // match in case.
    for (const Trigger& t : event == BoxEvent::Enter ? entering(form) : leaving(form))
        for (const char* b : t.boxes)
            if (box == QLatin1String(b))
                return t.steps;
    return {};
}

}  // namespace

QStringList runLiveAction(ReturnForm form, BoxEvent event, const QString& box, ReturnBoxes& boxes)
{
    const std::vector<const char*> steps = stepsOf(form, event, box);
    if (steps.empty())
        return {};
    // Both tables are built once, on the first event that has steps, and shared by later calls;
    // the steps hold no box values, only names.
    static const QHash<QString, Action> k403 = results(ReturnForm::f403);
    static const QHash<QString, Action> k401 = results(ReturnForm::f401);
    const QHash<QString, Action>& all = form == ReturnForm::f403 ? k403 : k401;
    QStringList written;
    for (const char* s : steps) {
        // Each name in the trigger tables must be a key of results(): an unknown one yields an
        // Action with an empty step, and calling that throws.
        const Action& a = all[QLatin1String(s)];
        // A step that wrote nothing is left out of the answer, but the steps after it still run.
        if (!a.step(boxes))
            continue;
        if (a.result == QLatin1String("ta114"))
            written << "ta114" << "ta115";
        else
            written << a.result;
    }
    return written;
}

bool recomputesOnEntry(ReturnForm form, const QString& box)
{
    // Asks the same table that runLiveAction() uses on entry, so the two cannot disagree; no box
    // is changed.
    return !stepsOf(form, BoxEvent::Enter, box).empty();
}

}  // namespace tav::filing
