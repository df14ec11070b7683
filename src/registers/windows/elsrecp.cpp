#include "registers/windows/elsrecp.h"

#include "platform/store/database.h"

namespace tav::registers::windows {

namespace {

using framework::ControlKind;

// The supplier's name found by the line's supplier code; blank without a seller number.
QString supplierName(const framework::GridRow& row)
{
    if (row(QStringLiteral("idno")).toString().trimmed().isEmpty())
        return {};
    return store::connection()
        .scalar(QStringLiteral("SELECT supname FROM st.sup WHERE supno = ? ORDER BY _rid LIMIT 1"),
                {row(QStringLiteral("supno")).toString().trimmed()})
        .toString();
}

std::vector<framework::GridColumn> lineColumns()
{
    using C = framework::GridColumn;
    return {C{"line_no", "項次"},     C{"recpfmt", "格式"},  C{"recpdate", "發票(開立)日期"},
            C{"datatype", "扣抵"},    C{"recphead", "字軌"}, C{"recpno3", "發票號碼"},
            C{"erecpno", "其他憑證"}, C{"amount", "進貨金額"}, C{"taxno", "課稅別"},
            C{"tax", "營業稅額"},     C{"idno", "廠商統編"}, C{"", "廠商名稱", supplierName},
            C{"totbill", "彙總張數"}, C{"tmark", "彙加註記"}, C{"tradeno", "參考單號"},
            C{"rem", "說明"},         C{"seatax", "海關代徵營業稅繳納證號碼"}};
}

const framework::RecordDecl& declaration()
{
    static const framework::RecordDecl d{
        .name = "elsrecp",
        .caption = "進項發票資料建立系統",
        .header = "elsrecp_v",
        .mainkey = "billno",
        .items = {{.view = "elsritem_v", .columns = lineColumns(), .browmark = "11111111111011111"}},
        .controls = RegisterWindow::entryControls("序        號", "seekelsrecp", "elsrecp", {
            {.kind = ControlKind::fgetkey, .name = "fgetkey3", .label = "經辦人", .field = "wakerno",
             .lookup = {.picker = "seekwaker", .table = "waker", .key = "wakerno"},
             .place = {.row = 2, .column = 0}},
            {.kind = ControlKind::chkbox, .name = "copycheck", .label = "覆製上筆", .place = {.row = 2, .column = 1},
             .start = false, .tooltip = "覆製上筆統編-格式-稅別-扣抵-字軌"},
            {.kind = ControlKind::getkey, .name = "inpamt", .label = "進貨總額", .field = "inpamt",
             .place = {.row = 3, .column = 0}},
            {.kind = ControlKind::getkey, .name = "taxamt", .label = "稅金總計", .field = "taxamt",
             .place = {.row = 3, .column = 1}},
        }),
        .helpBar = true,
    };
    return d;
}

}  // namespace

Elsrecp::Elsrecp() : RegisterWindow(declaration(), Register::Input)
{
    // The totals are the save's: shown, never typed.
    for (const char* total : {"inpamt", "taxamt"})
        if (QWidget* box = controls()->entryWidget(QLatin1String(total)))
            box->setEnabled(false);
}

}  // namespace tav::registers::windows
