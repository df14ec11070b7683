/*
 * Describes the customer browse as data: the columns, their widths and the sort choices, which
 * BrowseWindow::factory turns into a modal window. The three lists depend on each other by
 * position, so a column added or moved in one has to be followed in the others.
 */
#include "lookup/windows/lookctmbrs.h"

#include "core/window_registry.h"
#include "lookup/pick_texts.h"

namespace tav::lookup::windows {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

framework::BrowseDeclaration customerBrowse()
{
    framework::BrowseDeclaration d;
    d.caption = S("客戶基本資料瀏覽");
    d.handBack = S("cCtmno");
    d.columns = {
        {S("ctmno"), S("客戶代號")},
        {S("ctmname"), S("客  戶  名  稱")},
        {S("tel1"), S("電      話")},
        {S("fax1"), S("傳       真")},
        {S("idno"), S("統一編號")},
        {S("addressc"), S("公司地址")},
        {S("addressr"), S("發票地址")},
        {S("addresss"), S("送 貨 地 址 1")},
        {S("addresss2"), S("送 貨 地 址 2")},
        {S("addresss3"), S("送 貨 地 址 3")},
        {S("attention"), S("聯絡人")},
        {S("mobtel"), S("行動電話")},
        {QString(), S("付款方式"),
         [](const framework::GridRow& row) {
             // Neither `paytype` nor `payday` is a column of its own, so the caller's cursor must
             // carry both for this text.
             return paymentText(row(S("paytype")).toInt(), row(S("payday")).toDouble());
         }},
        {S("debtday"), S("結帳日")},
        {S("email"), S("E-MAIL")},
    };
    d.widths = {90, 220, 110, 110, 80, 260, 260, 260, 260, 260, 120, 110, 100, 60, 200};
    // The numbers are zero-based positions in `columns`, not in this list: 統一編號 is 4 because
    // `idno` is the fifth column. A column inserted before it would shift that to 5.
    d.sorts = {{S("客戶代號"), 0}, {S("客戶名稱"), 1}, {S("統一編號"), 4}, {S("電話"), 2}, {S("傳真"), 3}, {S("公司地址"), 5}};
    return d;
}

void registerLookctmbrs(core::WindowRegistry& registry)
{
    registry.add(S("lookctmbrs"), core::WindowMode::Modal, framework::BrowseWindow::factory(customerBrowse()));
}

}  // namespace tav::lookup::windows
