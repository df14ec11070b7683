#include "lookup/windows/register_queries.h"

#include "core/window_registry.h"
#include "framework/controls/key_box.h"
#include "framework/panels/pchoice_x.h"
#include "lookup/windows/query_boxes.h"
#include "platform/store/database.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"
#include "registers/register_query.h"

#include <QLineEdit>

namespace tav::lookup::windows {

namespace {

using framework::ControlDecl;
using framework::ControlKind;
using framework::GridColumn;
using framework::QueryWindow;

QString S(const char* s) { return QString::fromUtf8(s); }

struct Member {
    const char* query;
    const char* list;
    const char* queryCaption;
    const char* listCaption;
    registers::Register side;
    const char* header;     // the entry header table
    const char* lines;      // the line table
    const char* picker;     // of the number box
    bool companyMessage;    // a company not on file is said ("S資料不在檔內") and its name kept
    const char* cancelValue;
};

const Member& member(RegisterSearch s)
{
    static const Member members[] = {
        {"trecpsfmt", "looktrecp", "銷項發票資料建立查詢處理", "銷項發票資料建立瀏覽", registers::Register::Output, "trecp",
         "trecitem", "seektrecp", true, "NOSHOW    "},
        {"elsrecpsfmt", "lookelsrecp", "進項發票資料建立查詢處理", "進項發票資料建立瀏覽", registers::Register::Input, "elsrecp",
         "elsritem", "seekelsrecp", false, "NOSHOW"},
        {"outrecp0sfmt", "lookoutrecp0", "銷項發票資料建立查詢處理", "銷項發票資料建立瀏覽", registers::Register::Output, "trecp",
         "trecitem", "", true, "NOSHOW    "},
    };
    return members[int(s)];
}

// The company's name in the name box: a blank code empties it; a code not on file empties
// it or, where the window says so, is said and leaves the name as it was.
void showCompany(QueryWindow& w, const Member& m, const QString& code)
{
    bool found = false;
    const QString name = code.trimmed().isEmpty() ? QString() : nameOf(S("company"), S("titleno"), S("titlename"), code, &found);
    if (found || code.trimmed().isEmpty() || !m.companyMessage)
        w.controls()->setValue(QStringLiteral("titlename"), name);
    else
        ui::msgbox(QStringLiteral("S資料不在檔內"));
}

// Leaving the number box: the entry's company and entry date are shown; a number not on
// file is said and empties them.
bool numberLeft(QWidget* control, const Member& m)
{
    QueryWindow* w = queryOf(control);
    if (!w)
        return true;
    const QString typed = boxText(*w, QStringLiteral("billno"), 10);
    if (typed.trimmed().isEmpty())
        return true;
    bool found = false;
    const QString titleno = nameOf(S(m.header), S("billno"), S("titleno"), text::rightTrimmed(typed), &found);
    if (!found) {
        framework::keyBoxMessage(QStringLiteral("此資料不在檔內"));
        for (const char* box : {"titleno", "titlename", "datadate1", "datadate2"})
            w->controls()->setValue(QLatin1String(box), QString());
        return true;
    }
    const QDate date = QDate::fromString(nameOf(S(m.header), S("billno"), S("datadate"), text::rightTrimmed(typed)), Qt::ISODate);
    w->controls()->setValue(QStringLiteral("titleno"), titleno);
    showCompany(*w, m, titleno);
    showDate(*w, QStringLiteral("datadate1"), date);
    showDate(*w, QStringLiteral("datadate2"), date);
    return true;
}

ControlDecl textBox(const char* name, const char* label, int width, const char* mask, int row, int column)
{
    return {.kind = ControlKind::getkey, .name = S(name), .label = S(label), .width = width, .mask = S(mask),
            .place = {.row = row, .column = column}, .start = QString(width, QLatin1Char(' '))};
}

ControlDecl dateBox(const char* name, const char* label, int row, int column)
{
    return {.kind = ControlKind::stextbox, .name = S(name), .label = S(label), .width = 10,
            .place = {.row = row, .column = column}, .start = QString()};
}

framework::ControlTable controlsOf(RegisterSearch s, const Member& m)
{
    const bool input = m.side == registers::Register::Input;
    const bool entries = s != RegisterSearch::ZeroRateLines;
    framework::ControlTable t;
    if (entries)
        t.push_back({.kind = ControlKind::fgetkey, .name = "billno", .label = "序        號", .width = 10,
                     .leave = [&m](QWidget* c) { return numberLeft(c, m); },
                     .lookup = {.picker = S(m.picker), .table = S(m.header), .key = "billno", .exitcond = true},
                     .place = {.row = 0, .column = 0}, .start = QString(10, QLatin1Char(' '))});
    t.push_back({.kind = ControlKind::fgetkey, .name = "titleno", .label = "公司代號", .width = 10,
                 .leave = [&m](QWidget* c) {
                     if (QueryWindow* w = queryOf(c))
                         showCompany(*w, m, m.companyMessage ? boxText(*w, QStringLiteral("titleno"), 10)
                                                             : w->controls()->value(QStringLiteral("titleno")).toString());
                     return true;
                 },
                 .lookup = {.picker = "seekcompany", .table = "company", .key = "titleno", .exitcond = true},
                 .place = {.row = 1, .column = 0}, .start = QString(10, QLatin1Char(' '))});
    t.push_back({.kind = ControlKind::getkey, .name = "titlename", .label = "", .width = 30,
                 .place = {.row = 1, .column = 1}, .start = QString()});
    if (entries)
        t.push_back({.kind = ControlKind::fgetkey, .name = "partner", .label = input ? "廠商代號" : "客戶代號", .width = 10,
                     .lookup = {.picker = input ? "seeksup" : "seekctm", .table = input ? "sup" : "ctm",
                                .key = input ? "supno" : "ctmno"},
                     .place = {.row = 2, .column = 0}, .start = QString(10, QLatin1Char(' '))});
    t.push_back(dateBox("recpdate1", "發票日期 從", 3, 0));
    t.push_back(dateBox("recpdate2", "至", 3, 1));
    if (entries)
        t.push_back(textBox("idno", "統一編號", 8, "XXXXXXXX", 4, 0));
    t.push_back(textBox("recpno", "發票號碼", 10, "AA99999999", entries ? 4 : 5, entries ? 1 : 0));
    if (entries) {
        t.push_back(textBox("tradeno", "參考單號", 10, "", 5, 0));
        t.push_back(textBox("erecpno", "其他憑證", 10, "", 5, 1));
        t.push_back({.kind = ControlKind::combo, .name = "recpfmt", .label = "格        式", .place = {.row = 6, .column = 0}});
        t.push_back({.kind = ControlKind::combo, .name = "taxno", .label = "課  稅  別", .place = {.row = 6, .column = 1}});
    }
    t.push_back(dateBox("datadate1", "登錄日期 從", 7, 0));
    t.push_back(dateBox("datadate2", "至", 7, 1));
    return t;
}

void opening(QueryWindow& w, RegisterSearch s, const Member& m)
{
    // The two date ranges are range pickers: a right-click on their labels or on the end
    // box copies the begin date into the end box.
    for (const auto& [begin, end] : {std::pair{"recpdate1", "recpdate2"}, std::pair{"datadate1", "datadate2"}}) {
        auto* from = qobject_cast<QLineEdit*>(w.controls()->entryWidget(QLatin1String(begin)));
        auto* to = qobject_cast<QLineEdit*>(w.controls()->entryWidget(QLatin1String(end)));
        auto* fromLabel = w.findChild<QWidget*>(QStringLiteral("label_") + QLatin1String(begin));
        auto* toLabel = w.findChild<QWidget*>(QStringLiteral("label_") + QLatin1String(end));
        if (from && to && fromLabel && toLabel)
            framework::copyBeginOnRightClick(from, to, {fromLabel, toLabel});
    }
    if (QWidget* name = w.controls()->entryWidget(QStringLiteral("titlename")))
        name->setEnabled(false);
    if (s == RegisterSearch::ZeroRateLines) {
        const auto [first, last] = dateSpan(S(m.lines), S("recpdate"));
        showDate(w, QStringLiteral("recpdate1"), first);
        showDate(w, QStringLiteral("recpdate2"), last);
    } else {
        showDate(w, QStringLiteral("recpdate1"), QDate::currentDate());
        showDate(w, QStringLiteral("recpdate2"), QDate::currentDate());
        fillCodeList(w, QStringLiteral("recpfmt"), S(m.side == registers::Register::Input ? "rpfmt" : "rpfmt2"), S("recpfmt"), S("rem"));
        fillCodeList(w, QStringLiteral("taxno"), S("tax"), S("taxno"), S("taxname"));
    }
    const auto [first, last] = dateSpan(S(m.header), S("datadate"));
    showDate(w, QStringLiteral("datadate1"), first);
    showDate(w, QStringLiteral("datadate2"), last);
}

framework::QueryGather gather(const QueryWindow& w, RegisterSearch s, const Member& m)
{
    registers::RegisterQuery q;
    const auto text = [&w](const char* box, int width) {
        return w.controls()->control(QLatin1String(box)) ? boxText(w, QLatin1String(box), width) : QString();
    };
    q.titleno = text("titleno", 10);
    q.partner = text("partner", 10);
    q.idno = text("idno", 8);
    q.recpno = text("recpno", 10);
    q.tradeno = text("tradeno", 10);
    q.erecpno = text("erecpno", 10);
    if (s != RegisterSearch::ZeroRateLines) {
        q.recpfmt = listCode(w, QStringLiteral("recpfmt"));
        q.taxno = listCode(w, QStringLiteral("taxno"));
    }
    q.invoiceFrom = boxDate(w, QStringLiteral("recpdate1"));
    q.invoiceTo = boxDate(w, QStringLiteral("recpdate2"));
    q.entryFrom = boxDate(w, QStringLiteral("datadate1"));
    q.entryTo = boxDate(w, QStringLiteral("datadate2"));
    q.zeroRateLines = s == RegisterSearch::ZeroRateLines;
    const registers::RegisterStatement st = registers::registerSearch(m.side, q);
    return {st.sql, st.params, st.fields};
}

}  // namespace

framework::QueryDeclaration registerQueryDeclaration(RegisterSearch search)
{
    const Member& m = member(search);
    framework::QueryDeclaration d;
    d.caption = S(m.queryCaption);
    d.controls = controlsOf(search, m);
    if (search != RegisterSearch::ZeroRateLines)
        d.criteria = {{"billno", framework::QueryRule::HandBackCode}};
    d.table = S(m.header);
    d.keyField = QStringLiteral("billno");
    d.keyWidth = 10;
    d.resultList = S(m.list);
    d.handBack = QStringLiteral("cBillno");
    d.cancelValue = S(m.cancelValue);
    d.gather = [search, &m](const QueryWindow& w) { return gather(w, search, m); };
    d.opening = [search, &m](QueryWindow& w) { opening(w, search, m); };
    d.size = {560, 320};
    return d;
}

framework::PickDeclaration registerListDeclaration(RegisterSearch search)
{
    const Member& m = member(search);
    framework::PickDeclaration d;
    d.caption = S(m.listCaption);
    d.rows = framework::PickRows::CallerSelected;
    d.handBack = QStringLiteral("cBillno");
    d.cancelValue = QStringLiteral("NOSHOW");
    d.centred = true;
    if (search == RegisterSearch::ZeroRateLines) {
        d.columns = {{"billno", "序        號"}, {"line_no", "項次"},     {"recpfmt", "格式"},
                     {"recpno", "發票號碼"},     {"recpdate", "發票日期"}, {"amount", "金額"}};
        d.clickHandsBack = true;
        d.alsoHandBack = {{QStringLiteral("nLine_no"), QStringLiteral("line_no")}};
    } else {
        d.columns = {{"billno", "序        號"}, {"datadate", "登錄日期"}, {"titleno", "公司代號"},
                     framework::lookedUpName(S("公司名稱"), S("titleno"), S("company"), S("titleno"), S("titlename"))};
        d.okKeepsLastClick = true;   // OK hands back the row last clicked, or blanks
    }
    d.size = {600, 400};
    return d;
}

void registerRegisterQueries(core::WindowRegistry& registry)
{
    for (RegisterSearch s : {RegisterSearch::OutputEntries, RegisterSearch::InputEntries, RegisterSearch::ZeroRateLines}) {
        const Member& m = member(s);
        registry.add(S(m.query), core::WindowMode::Modal, framework::QueryWindow::factory(registerQueryDeclaration(s)));
        registry.add(S(m.list), core::WindowMode::Modal, framework::PickWindow::factory(registerListDeclaration(s)));
    }
}

}  // namespace tav::lookup::windows
