/*
 * Generates four document pickers from one table of differences. Each `Kind` row supplies the
 * window name, the view, three headings and two flags; `picker` turns it into a declaration with
 * six columns, and registration loops over the table. A further picker of the same shape therefore
 * needs only another row in `kKinds`.
 */
#include "lookup/windows/pull_pickers.h"

#include "core/formatting.h"
#include "core/window_registry.h"
#include "framework/patterns/pick_window.h"
#include "lookup/windows/query_boxes.h"
#include "platform/store/round.h"

namespace tav::lookup::windows {

using framework::GridColumn;
using framework::GridRow;
using framework::PickDeclaration;
using framework::PickWindow;

namespace {

// Filled by position in `kKinds`: six strings, then two flags. Swapping neighbours of the same
// type still compiles, so keep the member order and the rows in step.
struct Kind {
    const char* name;
    const char* caption;
    const char* view;
    const char* noHeader;     // columns 1, 2, 5
    const char* dateHeader;
    const char* amountHeader;
    bool customer;            // the party: customer (ctm) or supplier (sup)
    bool wholeAmount;         // column 5 as a whole number (seekoutp)
};

PickDeclaration picker(const Kind& k)
{
    // Used twice below: as the field of the listed document and as the key of the party's own
    // table, which works because both use the same field name.
    const QString code = QLatin1String(k.customer ? "ctmno" : "supno");
    PickDeclaration d;
    d.caption = QString::fromUtf8(k.caption);
    d.source = QString::fromUtf8(k.view);
    GridColumn amount = amountColumn(QStringLiteral("tamount"), QString::fromUtf8(k.amountHeader));
    // Replaces the callback made by `amountColumn`, so the configured number picture plays no part
    // in this list. The heading stays.
    if (k.wholeAmount)
        amount.compute = [](const GridRow& row) { return wholeAmount(row(QStringLiteral("tamount")).toDouble()); };
    d.columns = {{QStringLiteral("tradeno"), QString::fromUtf8(k.noHeader)},
                 {QStringLiteral("tradedate"), QString::fromUtf8(k.dateHeader)},
                 {code, QLatin1String(k.customer ? "客戶代號" : "廠商代號")},
                 framework::lookedUpName(QLatin1String(k.customer ? "客戶名稱" : "廠商名稱"), code,
                                         QLatin1String(k.customer ? "ctm" : "sup"), code,
                                         QLatin1String(k.customer ? "ctmname" : "supname")),
                 std::move(amount),
                 {QStringLiteral("recpno"), QStringLiteral("發票號碼 ")}};
    d.widths = {100, 90, 90, 200, 110, 100};
    d.size = QSize(760, 340);
    return d;
}

const Kind kKinds[] = {
    {"seekinp", "廠商進貨單查詢視窗", "inp_sv", "進貨單號 ", "進貨日期", "進貨金額", false, false},
    {"seekibp", "廠商退貨單查詢視窗", "inpback_sv", "退貨單號 ", "退貨日期", "退貨金額", false, false},
    {"seekoutp", "客戶銷貨單查詢視窗", "outp_sv", "銷貨單號 ", "銷貨日期", "銷貨金額", true, true},
    {"seekoutpback", "客戶銷退單查詢視窗", "outpback_sv", "銷退單號 ", "銷退日期", "銷退金額", true, false},
};

}  // namespace

// Rounds first and then formats without decimals: 1234.6 becomes 1235, shown as six blanks and
// four digits.
QString wholeAmount(double amount) { return core::str(store::round(amount, 0), 10, 0); }

void registerPullPickers(core::WindowRegistry& registry)
{
    for (const Kind& k : kKinds)
        registry.add(QLatin1String(k.name), core::WindowMode::Modal, PickWindow::factory(picker(k)));
}

}  // namespace tav::lookup::windows
