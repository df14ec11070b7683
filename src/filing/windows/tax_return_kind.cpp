#include "filing/windows/tax_return_kind.h"

#include "filing/windows/return_pages.h"

namespace tav::filing::windows {

namespace {

using framework::ControlKind;

// The first page of both forms: the exempt column is the 403's alone.
FormPage generalSales(bool exempt)
{
    auto row = [exempt](const char* caption, PageCell sales, PageCell tax, PageCell zero, PageCell free) {
        PageRow r{{caption}, {sales, tax, zero}};
        if (exempt)
            r.cells.push_back(free);
        return r;
    };
    FormPage p;
    p.headings = exempt ? std::vector<std::vector<const char*>>{{"", "應        稅", "", "零稅率或免稅"},
                                                                  {"", "銷售額", "稅        額", "零稅率銷售額", "免稅銷售額"}}
                        : std::vector<std::vector<const char*>>{{"", "應        稅", "", "零稅率銷售額"},
                                                                  {"", "銷售額", "稅        額", "零稅率銷售額"}};
    p.rows = {
        row("三聯式.電子計算機發票", {"on1"}, {"on2"}, {}, {"on4"}),
        row("收銀機發票(三聯式)", {"on5"}, {"on6"}, {"on7", "非經海關出口"}, {"on8"}),
        row("二聯式發票,收銀機發票二聯式", {"on9"}, {"on10"}, {}, {"on12"}),
        row("免     用      發     票", {"on13"}, {"on14"}, {"on15", "經海關出口"}, {"on16"}),
        row("減   : 退   回  及  折  讓", {"on17"}, {"on18"}, {"on19"}, {"on20"}),
        row("合             計", {"on21"}, {"on22"}, {"on23"}, {"on24"}),
    };
    return p;
}

FormPage specialRateSales()
{
    FormPage p;
    p.headings = {{"", "應        稅"}, {"", "銷售額", "稅額"}};
    p.rows = {
        {{"特種飲食業(25%)"}, {{"os52"}, {"os53"}}},
        {{"特種飲食業(15%)"}, {{"os54"}, {"os55"}}},
        {{"金融.保險.典當業(使用發票2%)"}, {{"os56"}, {"os57"}}},
        {{""}, {{"os58"}, {"os59"}}},
        {{"再   保   收   入"}, {{"os60"}, {"os61"}}},
        {{"免   稅   收   入"}, {{"os62"}}},
        {{"減   : 退    回  及  折  讓"}, {{"os63"}, {"os64"}}},
        {{"合          計"}, {{"os65"}, {"os66"}}},
    };
    return p;
}

FormPage input403()
{
    FormPage p;
    p.captionColumns = 2;
    p.headings = {{"", "", "金額", "稅額"}};
    p.rows = {
        {{"統一發票扣抵聯(進貨及費用)"}, {{"ip28"}, {"ip29"}}},
        {{"包括電子計算機發票(固定資產)"}, {{"ip30"}, {"ip31"}}},
        {{"三聯式收銀機發票扣抵聯(進貨及費用)"}, {{"ip32"}, {"ip33"}}},
        {{"三聯式收銀機發票扣抵聯(固定資產)"}, {{"ip34"}, {"ip35"}}},
        {{"載有稅額之其他憑證(進貨及費用)"}, {{"ip36"}, {"ip37"}}},
        {{"包括二聯式收銀機發票(固定資產)"}, {{"ip38"}, {"ip39"}}},
        {{"減   :    退出及折讓(進貨及費用)"}, {{"ip40"}, {"ip41"}}},
        {{"減   :    退出及折讓(固定資產)"}, {{"ip42"}, {"ip43"}}},
        {{"海關代徵營業稅繳納證扣抵聯", "(進貨及費用)"}, {{"ip78"}, {"ip79"}}},
        {{"", "(固定資產)"}, {{"ip80"}, {"ip81"}}},
    };
    return p;
}

FormPage input401()
{
    FormPage p;
    p.captionColumns = 2;
    p.headings = {{"", "", "金        額", "稅        額"}};
    p.rows = {
        {{"統一發票扣抵聯", "(進貨及費用)"}, {{"ip28"}, {"ip29"}}},
        {{"包括電子計算機發票", "(固定資產)"}, {{"ip30"}, {"ip31"}}},
        {{"三聯式收銀機發票扣抵聯", "(進貨及費用)"}, {{"ip32"}, {"ip33"}}},
        {{"", "(固定資產)"}, {{"ip34"}, {"ip35"}}},
        {{"載有稅額之其他憑證", "(進貨及費用)"}, {{"ip36"}, {"ip37"}}},
        {{"包括二聯式收銀機發票", "(固定資產)"}, {{"ip38"}, {"ip39"}}},
        {{"減   :    退出及折讓", "(進貨及費用)"}, {{"ip40"}, {"ip41"}}},
        {{"減   :    退出及折讓", "(固定資產)"}, {{"ip42"}, {"ip43"}}},
        {{"海關代徵營業稅繳納證扣抵聯", "(進貨及費用)"}, {{"ip78"}, {"ip79"}}},
        {{"", "(固定資產)"}, {{"ip80"}, {"ip81"}}},
    };
    return p;
}

FormPage inputTotals403()
{
    FormPage p;
    p.headings = {{"", "金額", "稅額"}};
    p.rows = {
        {{"合      計(進貨費用)"}, {{"ip44"}, {"ip45"}}},
        {{"合      計(固定資產)"}, {{"ip46"}, {"ip47"}}},
        {{"進項總金額[包括不得扣抵(進貨及費用)"}, {{"ip48"}}},
        {{"憑證及普通收據](固定資產)"}, {{"ip49"}}},
        {{"進    口    免    稅    貨    物:"}, {{"fo73"}}},
        {{"購買國外勞務之稅額計算:"}, {}},
        {{"購買國外勞務給付額"}, {{"fo74"}}},
        {{"應比例計算之進項稅額"}, {{}, {"fo75"}}},
        {{"應納稅額"}, {{}, {"fo76"}}},
    };
    return p;
}

FormPage inputTotals401()
{
    FormPage p;
    p.captionColumns = 2;
    p.headings = {{"", "", "金        額", "稅        額"}};
    p.rows = {
        {{"合      計(進貨費用)"}, {{"ip44"}, {"ip45"}}},
        {{"合      計(固定資產)"}, {{"ip46"}, {"ip47"}}},
        {{"進項總金額 [ 包括不得扣抵憑證及普通收據 ] ", "( 進貨及費用 )"}, {{"ip48"}}},
        {{"", "( 固 定  資 產 )"}, {{"ip49"}}},
        {{"進口貨物及購買國外勞力之稅額計算:"}, {}},
        {{"進口免稅貨物:"}, {{"fo73"}}},
        {{"購買國外勞務:"}, {{"fo74"}}},
    };
    return p;
}

// The refund line's rule as the form prints it.
constexpr const char* kRefundLine = "本期(月)應退稅額(如 12>13 則為 13 13>12 則為 12 )";

FormPage computation403()
{
    FormPage p;
    p.captionColumns = 2;
    p.headings = {{"代號", "項目", "稅額"}};
    p.rows = {
        {{"1.", "本期(月)銷項稅額合計"}, {{"ta101"}}},
        {{"3.", "購買國外勞務應納稅額"}, {{"ta103"}}},
        {{"4.", "特種稅額計算之應納稅額"}, {{"ta104"}}},
        {{"5.", "中途歇業 年底調整 補徵應繳稅額"}, {{"ta105"}}},
        {{"6.", "小計(1+3+4+5)"}, {{"ta106"}}},
        {{"7.", "得扣抵進項稅額合計"}, {{"ta107"}}},
        {{"8.", "上期(月)累積留抵稅額"}, {{"ta108"}}},
        {{"9.", "中途歇業 年底調整 應退稅額"}, {{"ta109"}}},
        {{"10.", "小計(7+8+9)"}, {{"ta110"}}},
        {{"11.", "本期(月)應繳稅額(6-10)"}, {{"ta111"}}},
        {{"12.", "本期(月)申報留抵稅額(10-6)"}, {{"ta112"}}},
        {{"13.", "得退稅限額合計"}, {{"ta113"}}},
        {{"14.", kRefundLine}, {{"ta114"}}},
        {{"15.", "本期(月)累積留抵稅額(12-14)"}, {{"ta115"}}},
    };
    return p;
}

FormPage computation401()
{
    FormPage p;
    p.captionColumns = 2;
    p.headings = {{"代號", "項               目", "稅        額"}};
    p.rows = {
        {{"1.", "本期(月)銷項稅額合計"}, {{"ta101"}}},
        {{"7.", "得扣抵進項稅額合計"}, {{"ta107"}}},
        {{"8.", "上期(月)累積留抵稅額"}, {{"ta108"}}},
        {{"10.", "小計(7+8)"}, {{"ta110"}}},
        {{"11.", "本期(月)應繳稅額(1-10)"}, {{"ta111"}}},
        {{"12.", "本期(月)申報留抵稅額(10-1)"}, {{"ta112"}}},
        {{"13.", "得退稅限額合計"}, {{"ta113"}}},
        {{"14.", kRefundLine}, {{"ta114"}}},
        {{"15.", "本期(月)累積留抵稅額(12-14)"}, {{"ta115"}}},
    };
    return p;
}

FormPage withoutInvoices(const char* note)
{
    FormPage p;
    p.notes = {note};
    p.rows = {{{""}, {{"ta000"}}}};
    return p;
}

// The 403 boxes that take ten digits: `irat50`, `iptax51`, `ta101` and `ta103` to `ta115`.
bool tenDigitBox403(const QString& name)
{
    if (name == QLatin1String("irat50") || name == QLatin1String("iptax51") || name == QLatin1String("ta101"))
        return true;
    bool number = false;
    const int n = name.startsWith(QLatin1String("ta")) ? name.mid(2).toInt(&number) : 0;
    return number && n >= 103 && n <= 115;
}

// The common parts of both windows by name.
TaxReturnKind common(ReturnForm form, const char* suffix)
{
    TaxReturnKind k;
    k.form = form;
    k.name = returnTable(form);
    k.view = k.name + QStringLiteral("_v");
    k.caption = QString::fromLatin1(suffix) + QStringLiteral("申請書處理系統");
    k.query = QStringLiteral("appnosfmt");
    k.browse = QStringLiteral("lookbusi%1brs").arg(QLatin1String(suffix));
    k.print = QStringLiteral("pbusi%1").arg(QLatin1String(suffix));
    k.texts = {{"月", 0, 1, 3}, {"(90年1月請輸入 90 , 01)", 0, 2, 2, 2}, {" 本期應退稅額處理方式", 0, 5, 0}};
    return k;
}

}  // namespace

const TaxReturnKind& kind403()
{
    static const TaxReturnKind k = [] {
        TaxReturnKind k = common(ReturnForm::f403, "403");
        k.picker = QStringLiteral("seekbusi");
        k.pages = {"銷項(一般稅額)", "銷項(特種稅額)", "進項(一)", "進項(二)", "稅額計算", "免開立發票銷售額"};
        k.calculationPage = 5;
        k.boxes = {
            framework::boundBox("ot26", "內含銷售土地", 3, 2),
            framework::boundBox("ot27", "固定資產", 3, 3),
            framework::boundBox("irat50", "不得抵扣比率", 4, 0),
            framework::boundBox("iptax51", "得扣抵之進項稅額", 4, 2),
        };
        k.texts.push_back({"%", 0, 4, 1});
        addPage(k, 1, generalSales(true));
        addPage(k, 2, specialRateSales());
        addPage(k, 3, input403());
        addPage(k, 4, inputTotals403());
        addPage(k, 5, computation403());
        addPage(k, 6, withoutInvoices("免稅出口區內之區內事業,科學工業園區內之園區事業及海關管理之保稅工廠,保稅倉庫或物流中心"
                                      "按進口報關程序銷售貨物至我國境內其他地區之免開立統一發票銷售額"));
        // Ten digit positions on the ratio, the deductible tax and the computed boxes; a
        // negative figure keeps its sign in them.
        for (framework::ControlDecl& box : k.boxes)
            if (tenDigitBox403(box.name))
                box.mask = QStringLiteral("9999999999");
        return k;
    }();
    return k;
}

const TaxReturnKind& kind401()
{
    static const TaxReturnKind k = [] {
        TaxReturnKind k = common(ReturnForm::f401, "401");
        k.picker = QStringLiteral("seekbusi1");
        k.query = QStringLiteral("appnosfmt1");
        k.pages = {"銷項(一般稅額)", "進項(一)", "進項(二)", "稅額計算", "免開立發票銷售額"};
        k.calculationPage = 4;
        k.yearMask = QStringLiteral("999");
        k.monthMask = QStringLiteral("99");
        // "內含銷售 … 固定資產": the box follows its caption, as on the form.
        k.boxes = {framework::boundBox("ot27", "固定資產", 3, 3)};
        k.texts.push_back({"內含銷售", 0, 3, 2});
        addPage(k, 1, generalSales(false));
        addPage(k, 2, input401());
        addPage(k, 3, inputTotals401());
        addPage(k, 4, computation401());
        addPage(k, 5, withoutInvoices("「免稅出口區內外銷事業、科學工業園區內園區事業及海關管理之保稅工廠或保稅倉庫按進口報關程序銷售貨物"
                                      "至我國境內其他地區之免開立發票銷售金額」欄：依實際金額輸入。"));
        return k;
    }();
    return k;
}

}  // namespace tav::filing::windows
