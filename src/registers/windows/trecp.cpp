/*
 * Declares the output register's entry as one static record and hands it to the shared register
 * window, which runs it. The grid mixes stored columns with two name columns that are looked up
 * for each row. The merge button walks the lines of an entry being edited and changes them through
 * the cursor; writing the entry is left to the window's save.
 */
#include "registers/windows/trecp.h"

#include "framework/controls/simple_controls.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "registers/line_figures.h"

#include <QGridLayout>

namespace tav::registers::windows {

namespace {

using framework::ControlKind;

const QString kHeader = QStringLiteral("trecp_v");
const QString kLines = QStringLiteral("trecitem_v");

// The name of the line's customer; blank without a customer code.
QString customerName(const framework::GridRow& row)
{
    const QString code = row(QStringLiteral("ctmno")).toString().trimmed();
    if (code.isEmpty())
        return {};
    // The order by _rid makes a code that occurs twice give the same name each time; a code that
    // is not found gives an empty string. The query runs on each call, thus once or more per row
    // shown.
    return store::connection().scalar(QStringLiteral("SELECT ctmname FROM st.ctm WHERE ctmno = ? ORDER BY _rid LIMIT 1"), {code}).toString();
}

// The buyer's name: the line's customer's, while the line carries a buyer number.
QString buyerName(const framework::GridRow& row)
{
    // The name comes from the customer code, not from the buyer number: a line with a buyer number
    // but no customer code shows a blank name.
    return row(QStringLiteral("idno")).toString().trimmed().isEmpty() ? QString() : customerName(row);
}

std::vector<framework::GridColumn> lineColumns()
{
    using C = framework::GridColumn;
    // The order is tied to browmark in the declaration, which has one character per column. Its
    // zeros stand at positions 11 and 24, the two looked-up names, so a column added or moved here
    // needs the same change there.
    return {C{"line_no", "項次"},
            C{"recpfmt", "格式"},
            C{"recpdate", "發票(開立)日期"},
            C{"recphead", "字軌"},
            C{"recpno3", "發票號碼"},
            C{"erecpno", "其他憑證"},
            C{"amount", "銷貨金額"},
            C{"taxno", "課稅別"},
            C{"tax", "營業稅額"},
            C{"idno", "買受人統編"},
            C{"", "買受人名稱", buyerName},
            C{"recpnoe", "發票訖號"},
            C{"tmark", "彙加註記"},
            C{"staxno", "特種稅率"},
            C{"smoke", "通關方式註記"},
            C{"tradeno", "參考單號"},
            C{"ttype", "銷售型態"},
            C{"wakerno", "經辦人代號"},
            C{"rapdate", "退稅申請日"},
            C{"rckdate", "核准日"},
            C{"rnote", "退稅說明"},
            C{"mnote", "說明"},
            C{"ctmno", "客戶代號"},
            C{"", "客戶名稱", customerName}};
}

const framework::RecordDecl& declaration()
{
    // Built at the first call and kept, because the window's constructor takes the declaration by
    // reference.
    static const framework::RecordDecl d{
        .name = "trecp",
        .caption = "銷項發票資料建立系統",
        .header = kHeader,
        .mainkey = "billno",
        .items = {{.view = kLines, .columns = lineColumns(), .browmark = "111111111101111111111110"}},
        .controls = RegisterWindow::entryControls("序號", "seektrecp", "trecp", {
            {.kind = ControlKind::chkbox, .name = "chktran", .label = "2聯轉3聯", .field = "chktran",
             .place = {.row = 2, .column = 0}},
            {.kind = ControlKind::chkbox, .name = "chktax", .label = "稅分離", .field = "chktax",
             .place = {.row = 2, .column = 1}},
        }),
        .helpBar = true,
    };
    return d;
}

}  // namespace

Trecp::Trecp() : RegisterWindow(declaration(), Register::Output)
{
    pfocus_f7 = QStringLiteral("datadate");   // F7: the entry date
    auto* merge = new framework::scmdbtn(this);
    merge->setObjectName(QStringLiteral("mergebtn"));
    merge->setText(QStringLiteral("計算"));
    controlGrid()->addWidget(merge, 3, 0);
    connect(merge, &QPushButton::clicked, this, [this] { mergeTax(); });
}

int Trecp::mergeTax()
{
    // Zero is returned here and on a declined question, the same as when no line qualified.
    if (!editing())
        return 0;
    if (ui::msgbox(QStringLiteral("Y此功能會搜尋，符合 [(1).格式=31, (2).統一編號=空白]，自動把稅金加入銷貨金額內，稅金填入0，請確定資料正確性，做完後無法回覆，確定嗎?")) !=
        ui::IDYES)
        return 0;
    store::Cursor* lines = this->lines();
    int changed = 0;
    // Without a line cursor the loop is skipped and the closing message reports 0 lines.
    for (bool more = lines && lines->goTop(); more && !lines->eof(); more = lines->skip(1)) {
        MergeLine l{lines->value(QStringLiteral("recpfmt")).toString(), lines->value(QStringLiteral("idno")).toString(),
                    lines->value(QStringLiteral("amount")).toDouble(), lines->value(QStringLiteral("tax")).toDouble()};
        // The rule works on a list, so each row is handed over as a list of one copy, and a result
        // of 1 means that this line was merged. By the question's wording, a format-31 line of
        // 1000 with tax 50 and no buyer number becomes 1050 with tax 0. Other rows are not
        // written.
        QList<MergeLine*> one{&l};
        if (mergeTaxIntoAmount(one) == 1) {
            lines->replace(QStringLiteral("amount"), l.amount);
            lines->replace(QStringLiteral("tax"), l.tax);
            ++changed;
        }
    }
    // The loop ends past the last row, so the cursor is put back on a real one before the form is
    // refreshed.
    if (lines)
        lines->goTop();
    ui::msgbox(QStringLiteral("S執行完畢，共處理 [ %1 ] 筆資料").arg(changed));
    refreshForm();
    return changed;
}

}  // namespace tav::registers::windows
