/*
 * Declares the search browses as tables of columns and registers each under its window name.
 * browse() turns such a table into a declaration: the columns in the order written, and the sort
 * choices in the order of the places marked on some of them. Columns that show a code as words
 * carry a function instead of a field, which reads the row when the text is wanted. The field
 * names must be those of the rows browseRows() gathers, including the names it joins from another
 * table.
 */
#include "lookup/windows/browse_windows.h"

#include "core/window_registry.h"
#include "framework/patterns/browse_window.h"

#include <algorithm>

namespace tav::lookup::windows {

using framework::BrowseDeclaration;
using framework::BrowseWindow;
using framework::GridRow;

namespace {

using Text = std::function<QString(const GridRow&)>;

// A column of a browse: its field (or computed text) and header, and when it is sortable its
// place in the sort box and the choice's text (the header's when not given).
struct Column {
    // Empty for a computed column, whose function names the fields it reads.
    const char* field;
    const char* header;
    // 0 keeps the column out of the sort box. The places need not follow the column order: the
    // supplier's idno is the fifth column but the third choice.
    int place = 0;
    // Given mostly where the header is spaced out for the grid, as "電      話" with the choice
    // "電話".
    const char* choice = nullptr;
    Text compute = {};
};

// A value that is no number, an empty one included, comes out as 0 and so falls to the "other"
// text of the functions below.
int intOf(const GridRow& row, const char* field) { return row(QLatin1String(field)).toInt(); }

// `one` when the field is 1, `two` when it is 2, else `other`.
Text codeText(const char* field, const char* one, const char* two, const char* other)
{
    // The function keeps the bare pointers, not copies of the texts, and runs long after this call
    // returns. The arguments must therefore be string literals or live as long.
    return [field, one, two, other](const GridRow& row) {
        switch (intOf(row, field)) {
        case 1: return QString::fromUtf8(one);
        case 2: return QString::fromUtf8(two);
        default: return QString::fromUtf8(other);
        }
    };
}

// The last text stands for every code but 1 and 2, so a row with an empty type reads "收銀機/三聯發票".
Text recptypeText() { return codeText("recptype", "三聯式/電子計算機", "二聯式", "收銀機/三聯發票"); }
Text taxmarkText() { return codeText("taxmark", "應稅", "零稅率", "免稅"); }

// `yes` when the field is 1, else `no`.
Text oneOf(const char* field, const char* yes, const char* no)
{
    return [field, yes, no](const GridRow& row) { return QString::fromUtf8(intOf(row, field) == 1 ? yes : no); };
}

// The two flags are independent, so the text may hold both ways, one or neither. The two blanks
// between them stay in each case: with only deal2 set the text starts with two blanks, with
// neither set it is just those blanks.
Text refundText()
{
    return [](const GridRow& row) {
        return QString::fromUtf8(intOf(row, "deal1") == 1 ? "利用存款帳戶劃撥" : "") + QStringLiteral("  ") +
               QString::fromUtf8(intOf(row, "deal2") == 1 ? "領取退稅支票" : "");
    };
}

// The same wording as lookup::paymentText(), made from the row's own fields: paytype 2 and payday
// 30 give "月結30期票". Here payday is read as a whole number.
Text paymentText()
{
    return [](const GridRow& row) {
        return QString::fromUtf8(intOf(row, "paytype") == 1 ? "貨到" : "月結") + QString::number(intOf(row, "payday")) +
               QStringLiteral("期票");
    };
}

// Turns a column table into a browse declaration. The columns keep their order; the sort choices
// are gathered beside them with their places and put in order at the end. `spacedLabel` replaces
// the declaration's default search label with the spaced one.
BrowseDeclaration browse(const char* caption, const char* handBack, const std::vector<Column>& columns,
                         bool spacedLabel = false)
{
    BrowseDeclaration d;
    d.caption = QString::fromUtf8(caption);
    d.handBack = QLatin1String(handBack);
    if (spacedLabel)
        d.searchLabel = QStringLiteral("速        查");
    std::vector<std::pair<int, framework::BrowseSort>> sorts;
    for (const Column& c : columns) {
        const QString header = QString::fromUtf8(c.header);
        // The choice refers to its column by index, and the size before the push_back below is the
        // index this column is about to get. For the supplier's idno four columns are already in,
        // so the choice points at index 4. Moving this after the push would point each choice one
        // column too far.
        if (c.place > 0)
            sorts.push_back({c.place, {c.choice ? QString::fromUtf8(c.choice) : header, int(d.columns.size())}});
        // A computed column gets an empty field name along with its function, even if the table
        // named a field.
        d.columns.push_back({c.compute ? QString() : QLatin1String(c.field), header, c.compute});
    }
    // Only the places are compared, and std::sort does not keep the order of equals, so the places
    // within one browse must differ. Gaps do no harm, as only the order counts.
    std::sort(sorts.begin(), sorts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The places are dropped here; from now on a choice's rank is its position in d.sorts.
    for (auto& s : sorts)
        d.sorts.push_back(std::move(s.second));
    return d;
}

// The two month columns are shown but have no place, unlike those of the purchase invoices below,
// where they are choices 2 and 3.
BrowseDeclaration lookoutrbrs()
{
    return browse("銷貨發票資料瀏覽", "cRecpno",
                  {{"recpno", "發票號碼", 1},
                   {"brecpmoth", "月份起始"},
                   {"erecpmoth", "月份結束"},
                   {"tradeno", "發票序號", 2},
                   {"recpdate", "發票日期", 3},
                   {"", "發票種類", 0, nullptr, recptypeText()},
                   {"", "作廢", 0, nullptr, oneOf("outmark", "是", "否")},
                   {"", "列印", 0, nullptr, oneOf("pmark", "是", "否")},
                   {"ctmno", "客戶代號", 4},
                   {"titleno", "公司代號", 5},
                   {"", "稅別", 0, nullptr, taxmarkText()},
                   {"ctmname", "發票抬頭", 6},
                   {"idno", "統一編號", 7},
                   {"addressr", "發票地址", 8},
                   {"amount", "銷售額"},
                   {"tax", "營業稅"},
                   {"tamount", "總計"}});
}

BrowseDeclaration lookinprbrs()
{
    return browse("進貨發票資料瀏覽", "cRecpno",
                  {{"recpno", "發票號碼", 1},
                   {"brecpmoth", "月份開始", 2},
                   {"erecpmoth", "月份結束", 3},
                   {"recpdate", "發票日期", 4},
                   {"", "發票種類", 0, nullptr, recptypeText()},
                   {"titleno", "公司代號", 5},
                   {"supno", "廠商代號", 6},
                   {"supname", "廠商名稱", 7},
                   {"", "稅別", 0, nullptr, taxmarkText()},
                   {"amount", "銷售額"},
                   {"tax", "營業稅"},
                   {"tamount", "總計"}});
}

// The returns and allowances of sales (customer) and purchases (supplier).
BrowseDeclaration returnsBrowse(const char* caption, const char* returnKind, const char* allowanceKind, bool sales)
{
    // Both kinds are keyed by billno and share most of their fields; `sales` switches the
    // partner's fields and the wording of the amounts. A datatype of 1 reads as the return, and
    // whatever else as the allowance.
    return browse(caption, "cBillno",
                  {{"billno", "序號", 1},
                   {"", "單據類別", 0, nullptr, oneOf("datatype", returnKind, allowanceKind)},
                   {"datadate", "日期", 2},
                   {"", "發票種類", 0, nullptr, recptypeText()},
                   {sales ? "ctmno" : "supno", sales ? "客戶代號" : "廠商代號", 3},
                   {"idno", "統一編號", 4},
                   {"titleno", "公司代號", 5},
                   {sales ? "ctmname" : "supname", sales ? "發票抬頭" : "廠商名稱", 6},
                   {"addressr", "發票地址", 7},
                   {"amount", sales ? "銷售額" : "貨品金額"},
                   {"tax", sales ? "營業稅" : "稅金"},
                   {"tamount", sales ? "總計" : "發票金額"}});
}

// The company's name is not a field of recpseq: browseRows() joins it as titlename, and it can be
// sorted on like the row's own fields. The columns after the months come in two parallel sets of
// five, the fields ending in 3 and then those ending in 2.
BrowseDeclaration lookrecpseqbrs()
{
    return browse("發票購買設定資料瀏覽", "cTradeno",
                  {{"tradeno", "序號", 1},
                   {"monthno", "申報年月", 2},
                   {"datadate", "建檔日期", 3},
                   {"titleno", "公司代號", 4},
                   {"titlename", "公司名稱", 5},
                   {"brecpmoth", "起始年月", 6},
                   {"erecpmoth", "結束年月"},
                   {"rphead3", "起始字母(三)"},
                   {"init3", "起始號碼(三)"},
                   {"final3", "終止號碼(三)"},
                   {"nowcount3", "目前號碼(三)"},
                   {"rpdate3", "目前日期(三)"},
                   {"rphead2", "起始字母(二)"},
                   {"init2", "起始號碼(二)"},
                   {"final2", "終止號碼(二)"},
                   {"nowcount2", "目前號碼(二)"},
                   {"rpdate2", "目前日期(二)"}});
}

// The applications (403 and 401): the columns they share, then the form's own.
BrowseDeclaration applicationBrowse(const char* caption, const std::vector<Column>& own)
{
    // titlenamea is the name under which browseRows() joins the company's titlename for both
    // applications; the two spellings must agree.
    std::vector<Column> columns = {{"appno", "序號", 1},
                                   {"recpdatey", "所屬年份", 2},
                                   {"recpdatem", "所屬月份"},
                                   {"datadate", "建立日期", 3},
                                   {"titleno", "公司代號", 4},
                                   {"titlenamea", "公司名稱", 5},
                                   {"brecpmoth", "發票月份起", 6},
                                   {"erecpmoth", "發票月份迄"},
                                   {"ot25", "銷售額總計"}};
    // The own columns follow the shared ones and have no places at present. One that is made
    // sortable needs a place above 6, as 1 to 6 are taken above.
    columns.insert(columns.end(), own.begin(), own.end());
    return browse(caption, "cAppno", columns);
}

BrowseDeclaration lookbusi403brs()
{
    return applicationBrowse("403申請書資料瀏覽", {{"irat50", "不得抵扣比率%"},
                                                   {"iptax51", "得扣抵之進項稅額"},
                                                   {"ot26", "內含銷售土地"},
                                                   {"ot27", "固定資產"},
                                                   {"totuse", "使用發票分數"},
                                                   {"", "本期應退稅額處理方式", 0, nullptr, refundText()}});
}

BrowseDeclaration lookbusi401brs()
{
    // The field ot27 is shared with the 403 form but carries another header here, which is why it
    // is not among the common columns.
    return applicationBrowse("401申請書資料瀏覽", {{"ot27", "內含銷售固定資產"},
                                                   {"", "本期應退稅額處理方式", 0, nullptr, refundText()},
                                                   {"totuse", "使用發票分數"}});
}

BrowseDeclaration lookcompanybrs()
{
    BrowseDeclaration d = browse("公司資料瀏覽", "cTitleno",
                                 {{"titleno", "公司代號", 1},
                                  {"titlename", "公  司  名  稱", 2, "公司名稱"},
                                  {"tel1", "電      話", 3, "電話"},
                                  {"fax1", "傳       真", 4, "傳真"},
                                  {"idno", "統一編號", 5},
                                  {"addresss", "地　　址", 6, "地址"},
                                  {"areano", "區域"},
                                  {"busitypeno", "申報種類"},
                                  {"tpayno", "總繳代號"},
                                  {"president", "負責人", 7},
                                  {"datadate", "建立日期"},
                                  {"taxno", "稅籍編號"},
                                  {"ap401no", "申報書檔案編號"},
                                  {"clsdate", "進項關帳日期"},
                                  {"clsdate1", "銷項關帳日期"}},
                                 true);
    // Set here and again at registration, so renaming the window touches both places.
    d.name = QStringLiteral("lookcompanybrs");
    return d;
}

BrowseDeclaration looksupbrs()
{
    // The places put idno before the telephone and fax in the sort box although its column stands
    // after them. The payment text reads paytype and payday, so the rows must carry both fields
    // although neither is a column.
    return browse("廠商基本資料瀏覽", "cSupno",
                  {{"supno", "廠商代號", 1},
                   {"supname", "廠  商  名  稱", 2, "廠商名稱"},
                   {"tel1", "電      話", 4, "電話"},
                   {"fax1", "傳       真", 5, "傳真"},
                   {"idno", "統一編號", 3},
                   {"addressc", "公司地址", 6},
                   {"addressr", "發票地址"},
                   {"addresss", "工廠地址"},
                   {"attention", "聯絡人"},
                   {"mobtel", "行動電話"},
                   {"", "付款方式", 0, nullptr, paymentText()},
                   {"debtday", "結帳日"},
                   {"email", "E-MAIL"}},
                  true);
}

BrowseDeclaration lookgoodbrs()
{
    // supname comes from the join to sup, not from goods, and is shown without being a choice;
    // supno can be sorted on instead. The choice for sgoodno is worded differently from its
    // header, and it comes before gbarcode in the sort box although its column comes after.
    return browse("貨品基本資料瀏覽", "cGoodno",
                  {{"goodno", "貨品代號", 1},
                   {"goodname", "貨  品  名  稱", 2, "貨品名稱"},
                   {"spec", "貨  品  規  格", 3, "規格"},
                   {"unit", "單位"},
                   {"listprice", "標準售價"},
                   {"quantity", "目前庫存"},
                   {"safeqty", "安全庫存"},
                   {"stocks", "存放位置"},
                   {"cost", "平均成本"},
                   {"scost", "標準成本"},
                   {"supno", "主供應商", 4},
                   {"supname", "廠商名稱"},
                   {"gbarcode", "條碼編號", 6},
                   {"sgoodno", "原商貨號", 5, "原廠貨號"},
                   {"lastin", "最近入庫日"},
                   {"lastout", "最近出庫日"},
                   {"kindno", "類別"}},
                  true);
}

}  // namespace

void registerBrowseWindows(core::WindowRegistry& registry)
{
    // The names must also be found in the list of browseRows(), or the browse has no rows to show.
    // The two functions called with arguments here are one declaration used for both directions of
    // returns.
    const std::pair<const char*, BrowseDeclaration> browses[] = {
        {"lookoutrbrs", lookoutrbrs()},
        {"lookinprbrs", lookinprbrs()},
        {"lookobrbrs", returnsBrowse("銷退發票資料瀏覽", "銷退", "銷貨折讓", true)},
        {"lookipbrbrs", returnsBrowse("進退發票資料瀏覽", "進退", "進貨折讓", false)},
        {"lookrecpseqbrs", lookrecpseqbrs()},
        {"lookbusi403brs", lookbusi403brs()},
        {"lookbusi401brs", lookbusi401brs()},
        {"lookcompanybrs", lookcompanybrs()},
        {"looksupbrs", looksupbrs()},
        {"lookgoodbrs", lookgoodbrs()},
    };
    for (const auto& [name, declaration] : browses)
        registry.add(QLatin1String(name), core::WindowMode::Modal, BrowseWindow::factory(declaration));
}

}  // namespace tav::lookup::windows
