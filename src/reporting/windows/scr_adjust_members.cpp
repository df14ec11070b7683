// The table of members of the adjust windows.

#include "reporting/windows/scr_adjust.h"

namespace tav::reporting::windows {

namespace {

using Picker = AdjustMember::Picker;

// The base row of a print window, which picked() also builds on. The window's name follows from
// `served`, so "pgoods" gives "scr_pgoods". Passing false for `screen` hides button 2, as the rows
// ptrecp, pelsrecp and pusermark do.
AdjustMember print(const char* served, std::vector<QStringList> layouts, bool screen = true)
{
    AdjustMember m;
    m.served = QString::fromLatin1(served);
    m.name = QStringLiteral("scr_") + m.served;
    m.print = true;
    m.screenButton = screen;
    m.layouts = std::move(layouts);
    return m;
}

// Captions and layouts are matched by position, so both lists must be kept in the same order.
// Options needs one layout entry for each caption, as the nine of poutrecp show, while Check has
// one caption and two entries, one for each state of the box.
AdjustMember picked(const char* served, Picker picker, QStringList captions, std::vector<QStringList> layouts)
{
    AdjustMember m = print(served, std::move(layouts));
    m.picker = picker;
    m.pickerCaptions = std::move(captions);
    return m;
}

// Leaves `print` false, the picker at None and `layouts` empty, so only the screen adjust program
// is on offer.
AdjustMember entry(const char* served)
{
    AdjustMember m;
    m.served = QString::fromLatin1(served);
    m.name = QStringLiteral("scr_") + m.served;
    return m;
}

// One choice that opens one layout. A choice that opens several writes its list out, as the A4
// choice of poutrecp does with two stems.
QStringList one(const char* stem) { return {QString::fromLatin1(stem)}; }

std::vector<AdjustMember> build()
{
    const auto opts = [](std::initializer_list<const char*> captions) {
        QStringList l;
        for (const char* c : captions)
            l << QString::fromUtf8(c);
        return l;
    };
    // Rows may share a stem: pobrecpform and pipbrecpform both name rpdisrecp, so a change to that
    // layout reaches both windows.
    std::vector<AdjustMember> m = {
        picked("pctm", Picker::Options, opts({"一般", "地址"}), {one("rpctm"), one("rpctm1")}),
        print("psup", {one("rpsup")}),
        print("pgoods", {one("rpgoods")}),
        print("phelpkv", {one("rphelpkv")}),
        picked("poutrecp", Picker::Options,
               opts({"八行", "N行", "八行不套", "六行", "六行不套", "20行", "5行", "A4", "三聯140x75mm"}),
               {one("rprecp1"), one("rprecpn"), one("rprecpa"), one("rprecp6"), one("rprecpa6"), one("rpoutptax"),
                one("rprecp5"), {QStringLiteral("rprecpA4"), QStringLiteral("rprecpA42")}, one("rprecps")}),
        print("pobrecpform", {one("rpdisrecp")}),
        print("pipbrecpform", {one("rpdisrecp")}),
        picked("pgoutrecp", Picker::Check, opts({"列印發票總額"}), {one("rpgoutrecp"), one("rpgoutrecp2")}),
        print("ptrecp", {one("rptrecp")}, false),
        print("pelsrecp", {one("rpelsrecp")}, false),
        picked("precpno", Picker::Options, opts({"三聯式", "二聯式"}), {one("rprecpno3"), one("rprecpno2")}),
        print("pobrecp", {one("rpobrecp")}),
        print("pinprecp", {one("rpinprecp")}),
        print("pipbrecp", {one("rpipbrecp")}),
        picked("poutrecp0", Picker::Options, opts({"N132大報表", "A4橫"}), {one("rpoutrecp0"), one("rpoutrecpA4")}),
        print("pcbtecp", {one("rpcbtecp")}),
        print("pctecp", {one("rpctecp")}),
        print("pcstecp", {one("rpcstecp")}),
        print("psirecp", {one("rpsirecp")}),
        print("pstirecp", {one("rpstirecp")}),
        picked("pbusi403", Picker::Options, opts({"申報書", "繳款書"}), {one("rpbusi403|rpbusi403x"), one("rpbusi401a")}),
        picked("pbusi401", Picker::Options, opts({"申報書", "繳款書"}), {one("rpbusi401|rpbusi401x"), one("rpbusi401a")}),
        print("pusermark", {one("rpumark")}, false),
    };
    for (const char* e : {"ctm", "sup", "goods", "company", "helpkv", "kind", "saletype", "waker", "sales", "phrase",
                          "outrecp", "obrecp", "inprecp", "ipbrecp", "recphead", "recpseq", "recpitem", "trecp",
                          "elsrecp", "outrecp0", "business", "busi401"})
        m.push_back(entry(e));
    return m;
}

}  // namespace

const std::vector<AdjustMember>& adjustMembers()
{
    // Built on the first call and constant from then on. scr_adjust keeps a reference to its row,
    // which stays valid because this vector is not resized while the program runs.
    static const std::vector<AdjustMember> members = build();
    return members;
}

}  // namespace tav::reporting::windows
