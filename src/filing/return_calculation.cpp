/*
 * Works out a return in place, each step reading boxes that earlier steps wrote. The subtotals
 * come first, then on the 403 the ratio and the taxes that depend on it, and last settle(), which
 * compares the tax due with the credit in ta110. Typed or loaded boxes such as ta108 must be
 * filled before calculate() runs.
 */
#include "filing/return_calculation.h"

#include "platform/ui/msgbox.h"

namespace tav::filing {

namespace {

// The range of the ratio's box, N(3,0).
constexpr qint64 kRatioMin = -99;
constexpr qint64 kRatioMax = 999;

// The payable tax, or the credit split into refund and carried credit, from `due` (line 6,
// the 401's line 1) and line 10.
void settle(ReturnBoxes& b, qint64 due)
{
    const qint64 credit = b["ta110"];
    // Equal amounts take the credit branch, with both ta111 and ta112 at 0.
    if (due > credit) {
        b.setWhole("ta111", due - credit);
        for (const char* f : {"ta112", "ta113", "ta114", "ta115"})
            b.setWhole(f, 0);
        return;
    }
    b.setWhole("ta111", 0);
    b.setWhole("ta112", credit - due);
    // The ceiling of the refund: on23 of 1000 and ip47 of 20 give 70. A credit of 100 then splits
    // into 70 refunded and 30 carried, a credit of 50 into 50 and 0.
    b.set("ta113", b["on23"] * 0.05 + b["ip47"]);
    splitRefund(b);
}

}  // namespace

bool nonDeductibleRatio(const ReturnBoxes& b, qint64& ratio)
{
    // In whole numbers: the percentage truncated toward zero, exactly (integer division
    // truncates toward zero), so that an exact 29 % never comes out as 28.
    const qint64 share = b["on24"] + b["os65"] - b["ot26"];
    const qint64 whole = b["ot25"] - b["ot26"];
    qint64 r = 0;
    // With nothing to divide by, the ratio stays 0.
    if (whole != 0) {
        r = share * 100 / whole;
        // The signs are compared because a small negative ratio truncates to 0: a share of -1 in
        // 200 gives 0 but is still warned of.
        if (share != 0 && (share < 0) != (whole < 0))
            ui::msgbox(QStringLiteral("W計算時不得扣抵比率時為負數，請查證 (4+5-8) / 7-8"));
    }
    if (r < kRatioMin || r > kRatioMax) {
        ui::msgbox(QStringLiteral("W不得扣抵比率(欄50)計得 %1%，超出欄位可容納之範圍(%2 至 %3)，請查證內含銷售土地(欄26)")
                       .arg(r).arg(kRatioMin).arg(kRatioMax));
        return false;
    }
    ratio = r;
    return true;
}

void computeTotals(ReturnForm form, ReturnBoxes& b)
{
    b.setWhole("on21", b["on1"] + b["on5"] + b["on9"] + b["on13"] - b["on17"]);
    b.setWhole("on22", b["on2"] + b["on6"] + b["on10"] + b["on14"] - b["on18"]);
    b.setWhole("on23", b["on7"] + b["on15"] - b["on19"]);
    // On the 401 these three boxes are left as they are.
    if (form == ReturnForm::f403) {
        b.setWhole("on24", b["on4"] + b["on8"] + b["on12"] + b["on16"] - b["on20"]);
        b.setWhole("os65", b["os52"] + b["os54"] + b["os56"] + b["os58"] + b["os60"] + b["os62"] - b["os63"]);
        b.setWhole("os66", b["os53"] + b["os55"] + b["os57"] + b["os59"] + b["os61"] - b["os64"]);
    }
    b.setWhole("ip44", b["ip28"] + b["ip32"] + b["ip36"] + b["ip78"] - b["ip40"]);
    b.setWhole("ip46", b["ip30"] + b["ip34"] + b["ip38"] + b["ip80"] - b["ip42"]);
    b.setWhole("ip45", b["ip29"] + b["ip33"] + b["ip37"] + b["ip79"] - b["ip41"]);
    b.setWhole("ip47", b["ip31"] + b["ip35"] + b["ip39"] + b["ip81"] - b["ip43"]);
}

bool calculate(ReturnForm form, ReturnBoxes& b)
{
    computeTotals(form, b);
    if (form == ReturnForm::f401) {
        b.setWhole("ot25", b["on21"] + b["on23"]);
        b.setWhole("ta101", b["on22"]);
        b.setWhole("ta107", b["ip45"] + b["ip47"]);
        b.setWhole("ta110", b["ta107"] + b["ta108"]);
        settle(b, b["ta101"]);
        return true;
    }

    // Must be set before nonDeductibleRatio, which divides by it less ot26.
    b.setWhole("ot25", b["on21"] + b["on23"] + b["on24"] + b["os65"]);
    qint64 ratio = 0;
    // On a refusal the subtotals and ot25 are already new, while the boxes below keep their former
    // values.
    if (!nonDeductibleRatio(b, ratio))
        return false;
    b.setWhole("irat50", ratio);
    // Dividing by 100.0 keeps the fraction for the rounding: 350 at a ratio of 29 gives 248.5,
    // stored as 249.
    b.set("iptax51", (b["ip45"] + b["ip47"]) * (100 - ratio) / 100.0);
    b.set("fo75", b["fo74"] * 0.05);
    // Taken from the rounded fo75: fo74 of 1000 gives 50, and at a ratio of 29 this is 14.5,
    // stored as 15.
    b.set("fo76", b["fo75"] * ratio / 100.0);

    b.setWhole("ta101", b["on22"]);
    b.setWhole("ta103", b["fo76"]);
    b.setWhole("ta104", b["os66"]);
    b.setWhole("ta107", b["iptax51"]);
    b.setWhole("ta106", b["ta101"] + b["ta103"] + b["ta104"] + b["ta105"]);
    b.setWhole("ta110", b["ta107"] + b["ta108"] + b["ta109"]);
    settle(b, b["ta106"]);
    return true;
}

// Reads ta112 and ta113 as they stand, so both must be set first; the two parts add up to ta112.
void splitRefund(ReturnBoxes& b)
{
    b.setWhole("ta114", b["ta112"] > b["ta113"] ? b["ta113"] : b["ta112"]);
    b.setWhole("ta115", b["ta112"] - b["ta114"]);
}

}  // namespace tav::filing
