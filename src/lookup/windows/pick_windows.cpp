/*
 * Keeps the pick windows of the key boxes in one table, from window name to declaration. The small
 * helpers build columns, `pick` assembles a declaration with a computed window size, and
 * `cityPick` alters one for rows that the caller supplies. The table is built on first use and
 * then shared by the lookup by name, the list of names and the registration, so a new window needs
 * just one new entry.
 */
#include "lookup/windows/pick_windows.h"

#include "core/window_registry.h"
#include "lookup/pick_texts.h"
#include "lookup/windows/query_boxes.h"

#include <map>
#include <numeric>

namespace tav::lookup::windows {

using framework::GridColumn;
using framework::GridRow;
using framework::PickDeclaration;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

GridColumn field(const char* name, const char* caption) { return {S(name), S(caption)}; }

// The column carries a callback instead of a field name. The number picture is therefore chosen
// when a cell is computed, not when the static table is built, and a picture set later still takes
// effect.
GridColumn amount(const char* name, const char* caption) { return amountColumn(S(name), S(caption)); }

// Shows the name from table `company` whose `titleno` equals the row's own `titleno`, so the view
// behind the list must supply that field even though it holds no company name.
GridColumn companyName(const char* caption = "公司名稱")
{
    return framework::lookedUpName(S(caption), S("titleno"), S("company"), S("titleno"), S("titlename"));
}

// The vectors are taken by value and moved into the declaration. Give one width per column, in the
// same order, as the window's width is computed from them as well.
PickDeclaration pick(const char* caption, const char* view, std::vector<GridColumn> columns, std::vector<int> widths)
{
    PickDeclaration d;
    d.caption = S(caption);
    d.source = S(view);
    d.columns = std::move(columns);
    d.widths = std::move(widths);
    // The 60 is added to the column total, and the result is held between 430 and 760.
    // `seekcompany` gives 90 + 300 + 60 = 450 and keeps it; `seekwaker` gives 90 + 200 + 60 = 350
    // and is raised to 430.
    const int wide = std::accumulate(d.widths.begin(), d.widths.end(), 0) + 60;
    d.size = QSize(qBound(430, wide, 760), 320);
    return d;
}

// The address pick: the rows the caller put into its cursor `addr_sv`, from its current
// row; the answer composed of name, serial and area code.
PickDeclaration cityPick()
{
    PickDeclaration d = pick("縣市資料瀏覽", "addr_sv",
                             {field("name", "縣市名稱"), {QString(), S("備註"), [](const GridRow& row) {
                                                              return row(QStringLiteral("scoop")).toString().trimmed();
                                                          }}},
                             {140, 260});
    // Overrides the default row selection: `addr_sv` is here the caller's open cursor, which must
    // exist before the window opens.
    d.rows = framework::PickRows::CallerCursor;
    d.centred = true;
    // Replaces the usual answer of a single code. `serno` and `areano` are read here without being
    // shown as columns, so the caller's cursor must hold them along with `name` and `scoop`.
    d.answer = [](const GridRow& row) {
        return cityAnswer(row(QStringLiteral("name")).toString(), row(QStringLiteral("serno")).toString(),
                          row(QStringLiteral("areano")).toString());
    };
    return d;
}

// The map is a local static, so it is built once, at the first call, and the reference stays valid
// for the rest of the run. It sorts by name, whatever the order written here. If a name is entered
// twice, the first entry stays and the later one is dropped without an error.
const std::map<QString, PickDeclaration>& declarations()
{
    static const std::map<QString, PickDeclaration> all = {
        {S("seekcompany"), pick("公司別選擇視窗", "company_sv", {field("titleno", "公司代號"), field("titlename", "公司名稱")}, {90, 300})},
        {S("seekoutrecp"), pick("銷貨發票管理查詢視窗", "outrecp_sv",
                                {field("recpno", "發票號碼 "), field("recpdate", "發票日期"), field("ctmno", "客戶代號"),
                                 field("ctmname", "客戶名稱"), amount("tamount", "發票金額"), field("titleno", "公司代號")},
                                {90, 80, 80, 180, 110, 80})},
        {S("seekgood"), pick("貨品查詢視窗", "goods_sv",
                             {field("goodno", "貨品代號"), field("goodname", "貨    品    名    稱"), field("unit", "單位"),
                              field("quantity", "目前庫存量")},
                             {130, 240, 50, 100})},
        {S("seekctm"), pick("客戶查詢視窗", "ctm_sv", {field("ctmno", "客戶代號"), field("ctmname", "客  戶  名  稱"), field("outside", "*")},
                            {90, 300, 30})},
        {S("seekinprecp"), pick("進貨發票管理查詢視窗", "inprecp_sv",
                                {field("recpno", "發票號碼 "), field("recpdate", "發票日期"), field("supno", "廠商代號"),
                                 field("supname", "廠商名稱"), amount("tamount", "發票金額")},
                                {90, 80, 80, 200, 110})},
        {S("seeksup"), pick("廠商選擇視窗", "sup_sv", {field("supno", "廠商代號"), field("supname", "廠  商  名  稱")}, {90, 300})},
        {S("seekobrecp"), pick("銷退發票管理查詢視窗", "obrecp_sv",
                               {field("billno", "序        號 "), field("datadate", "日        期"), field("ctmno", "客戶代號"),
                                field("ctmname", "客戶名稱"), amount("tamount", "發票金額")},
                               {90, 80, 80, 200, 110})},
        {S("seekipbrecp"), pick("進退發票管理查詢視窗", "ipbrecp_sv",
                                {field("billno", "序        號 "), field("datadate", "日        期"), field("supno", "廠商代號"),
                                 framework::lookedUpName(S("廠商名稱"), S("supno"), S("sup"), S("supno"), S("supname")),
                                 amount("tamount", "發票金額")},
                                {90, 80, 80, 200, 110})},
        {S("seekcity1"), cityPick()},
        {S("seekelsrecp"), pick("進項發票資料建立查詢視窗", "elsrecp_sv",
                                {field("billno", "序        號 "), field("datadate", "登錄日期"), field("titleno", "公司代號"),
                                 companyName()},
                                {90, 80, 80, 220})},
        {S("seekbusi"), pick("403申請書資料查詢視窗", "business_sv",
                             {field("appno", "序     號"), field("datadate", "日   期"), field("titleno", "公司代號"), companyName()},
                             {90, 80, 80, 220})},
        {S("seekbusi1"), pick("401申請書資料查詢視窗", "busi401_sv",
                              {field("appno", "序     別"), field("datadate", "日   期"), field("titleno", "公司代號"), companyName()},
                              {90, 80, 80, 220})},
        {S("seekhelp"), pick("操作說明查詢視窗", "helpkv_sv", {field("helpno", "編  號"), field("topic", "說  明  主  題")}, {90, 300})},
        {S("seektrecp"), pick("銷項發票資料建立查詢視窗", "trecp_sv",
                              {field("billno", "序        號 "), field("datadate", "登錄日期"), field("titleno", "公司代號")},
                              {100, 90, 90})},
        {S("seekwaker"), pick("經辦人查詢視窗", "waker_sv", {field("wakerno", "代     號"), field("wakename", "名    稱")}, {90, 200})},
        {S("seekrecpseq"), pick("自動發票管理瀏覽視窗", "recpseq_sv",
                                {field("tradeno", "序        號"), field("datadate", "建檔日期"), field("titleno", "公司代號"),
                                 companyName(), field("brecpmoth", "發票月份(起)"), field("erecpmoth", "發票月份(終)")},
                                {90, 80, 80, 180, 90, 90})},
        {S("seekrecphead"), pick("發票字軌管理瀏覽視窗", "rphead_sv",
                                 {field("monthno", "所屬年月"), field("rpbdate", "發票日期(起)"), field("rpedate", "發票日期(迄)")},
                                 {100, 100, 100})},
    };
    return all;
}

}  // namespace

// Returns a copy, so a caller may change it without touching the table. The match is exact,
// including case. Each entry has a caption, which is why an empty one can stand for an unknown
// name; `seeksales` and `seekuser` are registered separately and count as unknown here.
PickDeclaration pickDeclaration(const QString& name)
{
    const auto it = declarations().find(name);
    return it == declarations().end() ? PickDeclaration{} : it->second;
}

// The names come in the map's sorted order: `seekbusi`, `seekbusi1`, `seekcity1`, `seekcompany`
// and so on.
QStringList pickWindowNames()
{
    QStringList names;
    for (const auto& [name, declaration] : declarations())
        names << name;
    return names;
}

void registerPickWindows(core::WindowRegistry& registry)
{
    for (const auto& [name, declaration] : declarations())
        registry.add(name, core::WindowMode::Modal, framework::PickWindow::factory(declaration));
}

}  // namespace tav::lookup::windows
