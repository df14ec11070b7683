/*
 * Holds the main menu as data: the captions of the pads and one entry for each bar, with its
 * position, action, target and rights number. Both tables are built at the first call and then
 * shared by reference. The menu builder reads gaps in the positions as separators, so the order
 * and the numbers given here shape the popups as well as the rights.
 */
#include "core/windows/menu_items.h"

namespace tav::core::windows {

namespace {

std::vector<MenuBarDef> buildBars()
{
    std::vector<MenuBarDef> b;
    // Pads 1 to 9: a separator at every even position, the function is (bar + 1) / 2.
    auto window = [&b](int pad, int bar, const char* prompt, const char* name) {
        // The integer division gives the rights number: bar 1 gives 1, bar 7 gives 4, bar 19 gives
        // 10. Only odd bars fit this rule; bar 2 would give (2 + 1) / 2 = 1 and share the rights
        // of bar 1.
        b.push_back({pad, bar, QString::fromUtf8(prompt), BarAction::Window, QString::fromLatin1(name),
                     (bar + 1) / 2, true});
    };
    window(1, 1, "銷貨發票開立管理系統", "outrecp");
    window(1, 3, "銷退折讓開立管理系統", "obrecp");
    window(1, 5, "發票購買設定管理系統", "recpseq");
    window(1, 7, "貨品發票開立明細表", "pgoutrecp");
    window(2, 1, "進貨發票資料管理系統", "inprecp");
    window(2, 3, "進貨退出折讓管理系統", "ipbrecp");
    window(3, 1, "銷項發票資料建立系統", "trecp");
    window(3, 3, "零稅率之資料管理系統", "outrecp0");
    window(4, 1, "進項發票資料建立系統", "elsrecp");
    window(5, 1, "申報書４０３ 登錄系統", "business");
    window(5, 3, "申請書４０１登錄系統", "busi401");
    window(6, 1, "客戶基本資料管理系統", "ctm");
    window(6, 3, "廠商基本資料管理系統", "sup");
    window(6, 5, "貨品基本資料管理系統", "goods");
    window(6, 7, "產品類別資料建立系統", "kind");
    window(6, 9, "銷售型態資料建立系統", "saletype");
    window(6, 11, "經辦人資料建立系統", "waker");
    window(6, 13, "公司營業資料建立系統", "company");
    window(6, 15, "發票字軌資料建立系統", "recphead");
    window(6, 17, "發票經辦人指定管系統", "recpitem");
    window(6, 19, "業務基本資料建立系統", "sales");
    window(7, 1, "銷項資料匯入處理", "tranout");
    window(8, 1, "銷項檔案媒體製作", "inoutexp");
    window(8, 3, "進項檔案媒體製作", "ininpexp");
    window(8, 5, "進銷匯整媒體製作", "inioexp");
    window(8, 7, "銷售申報媒體製作", "inbusi");
    // These two keep the pad's numbering, (9 + 1) / 2 = 5 and (11 + 1) / 2 = 6, but the target is
    // a program file and there is no window to test for being open.
    b.push_back({8, 9, QStringLiteral("營業申報離線審核"), BarAction::TaxProgram, QStringLiteral("BLRCheck.Exe"), 5, false});
    b.push_back({8, 11, QStringLiteral("營業稅---申報連結"), BarAction::TaxProgram, QStringLiteral("BLRMENU.exe"), 6, false});
    window(9, 1, "銷貨發票明細表", "precpno");
    window(9, 3, "銷退發票明細表", "pobrecp");
    window(9, 5, "進貨發票明細表", "pinprecp");
    window(9, 7, "進退發票明細表", "pipbrecp");
    window(9, 9, "零稅率清單明細", "poutrecp0");
    window(9, 11, "期間專案退稅明細表", "pcbtecp");
    window(9, 13, "期間客戶銷項明細表", "pctecp");
    window(9, 15, "銷項參考單號明細表", "pcstecp");
    window(9, 17, "期間廠商進項明細表", "psirecp");
    window(9, 19, "進項參考單號明細表", "pstirecp");
    // Pad 10: separators at 3, 5, 7, 10, 12, 16, 19 and 21; functions counted in order.
    auto admin = [&b](int bar, int function, const char* prompt, const char* name) {
        // The function number is passed by hand because the separators are irregular: bar 9 is
        // function 6, where the rule of the other pads would give 5.
        b.push_back({10, bar, QString::fromUtf8(prompt), BarAction::Window, QString::fromLatin1(name), function, true});
    };
    b.push_back({10, 1, QStringLiteral("系統使用說明"), BarAction::Help, QString(), 1, false});
    admin(2, 2, "操作說明編輯", "helpkv");
    admin(4, 3, "系統資料索引", "autondx");
    admin(6, 4, "片語資料建立", "phrase");
    admin(8, 5, "系統密碼設定", "usermark");
    admin(9, 6, "系統參數設定", "setmark");
    admin(11, 7, "公司抬頭設定", "settitle");
    admin(13, 8, "發票字軌匯入", "recpheadtran");
    admin(14, 9, "資料備份處理", "pbackup");
    admin(15, 10, "資料還原處理", "preduce");
    admin(17, 11, "ERP 系統連結", "delst");
    admin(18, 12, "軟體版本說明", "versview");
    admin(20, 13, "全省地址維護", "addredit");
    // Function 0 stands for no rights cell, as the menu leaves the rights test out for this
    // action.
    b.push_back({10, 22, QStringLiteral("結束系統作業"), BarAction::Exit, QString(), 0, false});
    return b;
}

}  // namespace

const std::vector<QString>& menuPads()
{
    // The place in this list is the pad number less one. A bar with a pad number beyond the list
    // would get no action, and the menu's refresh relies on finding one.
    static const std::vector<QString> pads = {
        QStringLiteral("發票開立"), QStringLiteral("進貨發票"), QStringLiteral("銷項發票"), QStringLiteral("進項發票"),
        QStringLiteral("申報資料"), QStringLiteral("基本資料"), QStringLiteral("匯入處理"), QStringLiteral("媒體申報"),
        QStringLiteral("各式報表"), QStringLiteral("系統維護")};
    return pads;
}

const std::vector<MenuBarDef>& menuBars()
{
    // The menu's actions keep references to these entries, so the vector must stay as built.
    static const std::vector<MenuBarDef> bars = buildBars();
    return bars;
}

}  // namespace tav::core::windows
