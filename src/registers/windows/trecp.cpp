#include "registers/windows/trecp.h"

#include "core/dates.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/cmdmenu.h"
#include "framework/fgetkey.h"
#include "framework/fpointer.h"
#include "framework/simple_controls.h"
#include "framework/xbrowse.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "registers/closing.h"
#include "registers/entry_save.h"
#include "registers/line_figures.h"

#include <QGridLayout>
#include <QLineEdit>

namespace tav::registers::windows {

namespace {

using framework::ControlKind;

const QString kHeader = QStringLiteral("trecp_v");
const QString kLines = QStringLiteral("trecitem_v");

Trecp* windowOf(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* t = qobject_cast<Trecp*>(w))
            return t;
    return nullptr;
}

// The name of the customer whose business number the line carries; blank without one.
QString customerName(const framework::GridRow& row, const char* byField)
{
    const QString key = row(QLatin1String(byField)).toString().trimmed();
    if (key.isEmpty())
        return {};
    const QString column = QLatin1String(byField) == QLatin1String("idno") ? QStringLiteral("idno") : QStringLiteral("ctmno");
    return store::connection()
        .scalar(QStringLiteral("SELECT ctmname FROM st.ctm WHERE %1 = ? ORDER BY _rid LIMIT 1").arg(column), {key})
        .toString();
}

std::vector<framework::GridColumn> lineColumns()
{
    using C = framework::GridColumn;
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
            C{"", "買受人名稱", [](const framework::GridRow& r) { return customerName(r, "idno"); }},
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
            C{"", "客戶名稱", [](const framework::GridRow& r) { return customerName(r, "ctmno"); }}};
}

const framework::RecordDecl& declaration()
{
    static const framework::RecordDecl d{
        .name = "trecp",
        .caption = "銷項發票資料建立系統",
        .header = kHeader,
        .mainkey = "billno",
        .items = {{.view = kLines, .columns = lineColumns(), .browmark = "111111111101111111111110"}},
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "序號", .field = "billno",
             .lookup = {.picker = "seektrecp", .table = "trecp", .key = "billno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            {.kind = ControlKind::fgetkey, .name = "fgetkey2", .label = "公司代號", .field = "titleno",
             .leave = [](QWidget* c) { return !windowOf(c) || windowOf(c)->companyLeft(); },
             .lookup = {.picker = "seekcompany", .table = "company", .key = "titleno"},
             .place = {.row = 0, .column = 1}},
            {.kind = ControlKind::getkey, .name = "datadate", .label = "登錄日期", .field = "datadate",
             .place = {.row = 1, .column = 0}},
            {.kind = ControlKind::getkey, .name = "monthno", .label = "申報年月", .field = "monthno",
             .leave = [](QWidget* c) { return !windowOf(c) || windowOf(c)->periodLeft(); },
             .place = {.row = 1, .column = 1}},
            {.kind = ControlKind::chkbox, .name = "chktran", .label = "2聯轉3聯", .field = "chktran",
             .place = {.row = 2, .column = 0}},
            {.kind = ControlKind::chkbox, .name = "chktax", .label = "稅分離", .field = "chktax",
             .place = {.row = 2, .column = 1}},
        },
    };
    return d;
}

bool editing(int condflag) { return condflag == framework::COND_NEW || condflag == framework::COND_EDIT; }

}  // namespace

Trecp::Trecp() : RecordWindow(declaration())
{
    framework::stdforms::hideForGood(navigator()->browbtn);
    auto* merge = new framework::scmdbtn(this);
    merge->setObjectName(QStringLiteral("mergebtn"));
    merge->setText(QStringLiteral("計算"));
    controlGrid()->addWidget(merge, 3, 0);
    connect(merge, &QPushButton::clicked, this, [this] { mergeTax(); });

    toolbar()->setClick(framework::cmdmenu::New, [this] {
        toolbar()->step(framework::cmdmenu::New);
        newEntry();
    });
    toolbar()->setClick(framework::cmdmenu::Edit, [this] { editEntry(); });
    toolbar()->setClick(framework::cmdmenu::Delete, [this] { deleteEntry(); });
    toolbar()->setClick(framework::cmdmenu::Save, [this] { saveEntry(); });
}

void Trecp::newEntry()
{
    store::Cursor* h = header();
    if (!h)
        return;
    auto* number = controls()->control<framework::fgetkey>(QStringLiteral("fgetkey1"));
    const bool serial = core::markIs(core::param::mark306_outregmode, "0");
    if (serial)
        h->replace(QStringLiteral("billno"), previewSerial(Register::Output));
    number->Text1->setEnabled(!serial);
    const QDate today = QDate::currentDate();
    h->replace(QStringLiteral("datadate"), today);
    const int year = core::dateStyle() == QLatin1Char('0') ? today.year() - 1911 : today.year();
    h->replace(QStringLiteral("monthno"), QString::number(year) + QString::number(today.month()).rightJustified(2, QLatin1Char('0')));
    refreshForm();
    if (!serial)
        number->Text1->setFocus();
}

// True (after the message) when the current entry's period is closed.
bool Trecp::closedWith(const QString& message)
{
    const store::Cursor* h = header();
    if (!h || h->eof() || h->bof())
        return false;
    const QString titleno = h->value(QStringLiteral("titleno")).toString();
    const QDate closing = closingDateOf(Register::Output, titleno);
    if (!isClosedPeriod(closing, h->value(QStringLiteral("monthno")).toString(), core::dateStyle()))
        return false;
    ui::msgbox(QStringLiteral("W此公司的關帳日期為%1，%2").arg(core::dateText(closing), message));
    return true;
}

void Trecp::editEntry()
{
    if (!closedWith(QStringLiteral("不可修改此資料")))
        toolbar()->step(framework::cmdmenu::Edit);
}

void Trecp::deleteEntry()
{
    if (!closedWith(QStringLiteral("不可刪除此資料")))
        toolbar()->step(framework::cmdmenu::Delete);
}

void Trecp::saveEntry()
{
    const EntrySave s = registers::saveEntry(Register::Output, session(), kHeader, kLines, pcondflag == framework::COND_NEW,
                                             msgboxPrompter());
    if (s.result == SaveResult::Stopped) {
        refreshForm();   // the window stays in its edit state
        return;
    }
    if (s.result == SaveResult::Failed) {
        toolbar()->step(framework::cmdmenu::Abort);
        return;
    }
    // Written: the toolbar's own save finds nothing left to write and ends the save as always.
    toolbar()->step(framework::cmdmenu::Save);
}

QDate Trecp::closedAt(const QString& titleno, const QString& monthno) const
{
    const QDate closing = closingDateOf(Register::Output, titleno);
    return isClosedPeriod(closing, monthno, core::dateStyle()) ? closing : QDate();
}

bool Trecp::periodLeft()
{
    const QString monthno = controls()->value(QStringLiteral("monthno")).toString().trimmed();
    if (monthno.isEmpty())
        return true;
    const QDate closing = closedAt(controls()->value(QStringLiteral("fgetkey2")).toString(), monthno);
    if (!closing.isValid())
        return true;
    ui::msgbox(QStringLiteral("W此公司的關帳日期為%1，要比關帳年月大").arg(core::dateText(closing)));
    return false;
}

bool Trecp::companyLeft()
{
    const QString monthno = controls()->value(QStringLiteral("monthno")).toString().trimmed();
    if (monthno.isEmpty())
        return true;
    const QDate closing = closedAt(controls()->value(QStringLiteral("fgetkey2")).toString(), monthno);
    if (!closing.isValid())
        return true;
    ui::msgbox(QStringLiteral("W此公司的關帳日期為%1，請修正申報日期").arg(core::dateText(closing)));
    controls()->setValue(QStringLiteral("monthno"), QString());
    if (store::Cursor* h = header())
        h->replace(QStringLiteral("monthno"), QString());
    if (QWidget* box = controls()->entryWidget(QStringLiteral("monthno")))
        box->setFocus();
    return true;
}

int Trecp::mergeTax()
{
    if (!editing(pcondflag))
        return 0;
    if (ui::msgbox(QStringLiteral("Y此功能會搜尋，符合 [(1).格式=31, (2).統一編號=空白]，自動把稅金加入銷貨金額內，稅金填入0，請確定資料正確性，做完後無法回覆，確定嗎?")) !=
        ui::IDYES)
        return 0;
    store::Cursor* lines = session().cursor(kLines);
    int changed = 0;
    for (bool more = lines && lines->goTop(); more && !lines->eof(); more = lines->skip(1)) {
        MergeLine l{lines->value(QStringLiteral("recpfmt")).toString(), lines->value(QStringLiteral("idno")).toString(),
                    lines->value(QStringLiteral("amount")).toDouble(), lines->value(QStringLiteral("tax")).toDouble()};
        QList<MergeLine*> one{&l};
        if (mergeTaxIntoAmount(one) == 1) {
            lines->replace(QStringLiteral("amount"), l.amount);
            lines->replace(QStringLiteral("tax"), l.tax);
            ++changed;
        }
    }
    if (lines)
        lines->goTop();
    ui::msgbox(QStringLiteral("S執行完畢，共處理 [ %1 ] 筆資料").arg(changed));
    refreshForm();
    return changed;
}

}  // namespace tav::registers::windows
