/*
 * Builds the input side of the register window by passing its base a declaration of views, line
 * columns and entry controls. Two names shown there are bound to no field and are looked up by
 * code instead: the supplier's by a callback of its column, the clerk's by showClerkName. The
 * latter runs at construction, on each refresh of the form and as the clerk's code is left during
 * entry, so the name keeps up with the code.
 */
#include "registers/windows/elsrecp.h"

#include "invoices/line_rules.h"
#include "platform/store/database.h"

namespace tav::registers::windows {

namespace {

using framework::ControlKind;

// The supplier's name found by the line's supplier code; blank without a seller number.
QString supplierName(const framework::GridRow& row)
{
    // The test is on the business number, not on the code the query uses: a line with a `supno`
    // but a blank `idno` shows no name.
    if (row(QStringLiteral("idno")).toString().trimmed().isEmpty())
        return {};
    // Each call runs one query. Should several suppliers share a code, the row with the lowest
    // `_rid` gives the name.
    return store::connection()
        .scalar(QStringLiteral("SELECT supname FROM st.sup WHERE supno = ? ORDER BY _rid LIMIT 1"),
                {row(QStringLiteral("supno")).toString().trimmed()})
        .toString();
}

// The line columns, the amount taking the amount mask of parameter 203 and the tax ten digits.
std::vector<framework::GridColumn> lineColumns(const QString& amountMask)
{
    using C = framework::GridColumn;
    return {C{"line_no", "項次"},     C{"recpfmt", "格式"},  C{"recpdate", "發票(開立)日期"},
            C{"datatype", "扣抵"},    C{"recphead", "字軌"}, C{"recpno3", "發票號碼"},
            C{"erecpno", "其他憑證"}, C{"amount", "進貨金額", {}, amountMask}, C{"taxno", "課稅別"},
            C{"tax", "營業稅額", {}, QStringLiteral("9999999999")}, C{"idno", "廠商統編"}, C{"", "廠商名稱", supplierName},
            C{"totbill", "彙總張數"}, C{"tmark", "彙加註記"}, C{"tradeno", "參考單號"},
            C{"rem", "說明"},         C{"seatax", "海關代徵營業稅繳納證號碼"}};
}

// The declaration, made as the window loads: the amounts take the mask of parameter 203.
framework::RecordDecl declaration(const framework::LeaveRule& clerkLeft)
{
    const QString amount = invoices::Masks::of(invoices::Decimals::fromParameters()).amount;
    // `browmark` has one mark for each of the 17 columns; its single 0, in position 12, falls on
    // the supplier's name, the column without a field. A column added or moved needs its mark
    // added or moved too.
    return {
        .name = "elsrecp",
        .caption = "進項發票資料建立系統",
        .header = "elsrecp_v",
        .mainkey = "billno",
        .items = {{.view = "elsritem_v", .columns = lineColumns(amount), .browmark = "11111111111011111"}},
        .controls = RegisterWindow::entryControls("序        號", "seekelsrecp", "elsrecp", {
            {.kind = ControlKind::fgetkey, .name = "fgetkey3", .label = "經辦人", .field = "wakerno", .leave = clerkLeft,
             .lookup = {.picker = "seekwaker", .table = "waker", .key = "wakerno"},
             .place = {.row = 2, .column = 0}},
            {.kind = ControlKind::stextbox, .name = "wakename", .label = "經辦名稱", .width = 20, .place = {.row = 2, .column = 1}},
            {.kind = ControlKind::chkbox, .name = "copycheck", .label = "覆製上筆", .place = {.row = 2, .column = 2},
             .start = false, .tooltip = "覆製上筆統編-格式-稅別-扣抵-字軌"},
            {.kind = ControlKind::getkey, .name = "inpamt", .label = "進貨總額", .field = "inpamt", .mask = amount,
             .place = {.row = 3, .column = 0}},
            {.kind = ControlKind::getkey, .name = "taxamt", .label = "稅金總計", .field = "taxamt", .mask = amount,
             .place = {.row = 3, .column = 1}},
        }),
        .helpBar = true,
    };
}

}  // namespace

// The leave rule captures `this` before the base is constructed, so it may be called only once
// construction is over.
Elsrecp::Elsrecp() : RegisterWindow(declaration([this](QWidget*) { return clerkLeft(); }), Register::Input)
{
    // The totals are the save's and the clerk's name the clerk's: shown, never typed.
    for (const char* shown : {"inpamt", "taxamt", "wakename"})
        if (QWidget* box = controls()->entryWidget(QLatin1String(shown)))
            box->setEnabled(false);
    connect(this, &framework::stdforms::refreshed, this, [this] { showClerkName(); });
    // The first entry may already be on show before the signal was connected, so its name is
    // filled here.
    showClerkName();
}

void Elsrecp::showClerkName()
{
    const QString code = controls()->value(QStringLiteral("fgetkey3")).toString().trimmed();
    const QString name = code.isEmpty() ? QString()
                                        : store::connection()
                                              .scalar(QStringLiteral("SELECT wakename FROM waker WHERE wakerno = ? ORDER BY _rid LIMIT 1"), {code})
                                              .toString()
                                              .trimmed();
    // Set in every case, so a blank or unknown code clears the name of the clerk before.
    controls()->setValue(QStringLiteral("wakename"), name);
}

bool Elsrecp::clerkLeft()
{
    if (pcondflag == framework::COND_NEW || pcondflag == framework::COND_EDIT)
        showClerkName();
    // The clerk's code is never refused here: an unknown one just leaves the name blank.
    return true;
}

}  // namespace tav::registers::windows
