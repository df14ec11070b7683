/*
 * Builds the purchase invoice window from a declaration and wires its boxes, cells and buttons to
 * handlers that keep the header's figures in step with the lines. A changed line, a pull or a save
 * goes through figuresFromLines, which sums the lines and passes the sum to figuresFromAmount;
 * leaving the amount box or choosing another kind or tax type enters at figuresFromAmount
 * directly. The session's header and line cursors are the shared state: handlers write there, and
 * refreshForm then shows the result. Outside new and edit mode the box handlers, the pull and the
 * save change nothing.
 */
#include "invoices/windows/inprecp.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/xbrowse.h"
#include "invoices/line_rules.h"
#include "invoices/stock_pulls.h"
#include "invoices/windows/cell_leave.h"
#include "invoices/windows/document_actions.h"
#include "invoices/windows/document_cells.h"
#include "invoices/windows/line_numbering.h"
#include "lookup/browse_rows.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/store/round.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QSqlQuery>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

// Positions counted from 0 in the order of the declared columns, where 0 is the line number.
// cellLeft picks its rule by them, so moving a column in the declaration means changing these
// values too.
enum Column { GoodsNo = 1, Quantity = 3, Price = 5, Amount = 6 };

// Called while the base class is being built, before the window's own members exist, so it reads
// nothing from the window. The callbacks it stores find the window later, through Inprecp::of.
framework::RecordDecl declaration()
{
    // The masks are fixed when the window is built, while cellLeft and pull ask for the decimals
    // again each time they calculate.
    const Masks masks = Masks::of(Decimals::fromParameters());
    // Turns a handler without a result into a leave rule. It answers true even when no window is
    // found, so leaving the amount or tax box is never refused.
    auto step = [](void (Inprecp::*s)()) {
        return [s](QWidget* c) {
            if (Inprecp* w = Inprecp::of(c))
                (w->*s)();
            return true;
        };
    };
    using C = framework::GridColumn;
    return framework::RecordDecl{
        .name = "inprecp",
        .caption = "進貨發票管理系統",
        .header = "inprecp_v",
        .mainkey = "recpno",
        .items = {{.view = "inpritem_v",
                   .columns = {C{"line_no", "項次"}, C{"goodno", "貨品代號"}, C{"goodname", "貨品名稱"},
                               C{"tradeqty", "數量", {}, masks.qty}, C{"unit", "單位"}, C{"saleprice", "單價", {}, masks.price},
                               C{"amount", "小計", {}, masks.amount}, C{"tradeno", "進貨單號"}, C{"line2_no", "進貨項次"}},
                   .browmark = "111111000"}},
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "Fgetkey1", .label = "發票號碼", .field = "recpno",
             .lookup = {.picker = "seekinprecp", .table = "inprecp", .order = "inprecpn", .key = "recpno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            {.kind = ControlKind::fgetkey, .name = "Fgetkey3", .label = "廠商代號", .field = "supno",
             .leave = [](QWidget* c) { return !Inprecp::of(c) || Inprecp::of(c)->supplierLeft(); },
             .lookup = {.picker = "seeksup", .table = "sup", .order = "supn", .key = "supno", .exitcond = true},
             .place = {.row = 0, .column = 1}},
            {.kind = ControlKind::opkey, .name = "Opkey1", .label = "稅      別", .field = "taxmark",
             .items = {"應稅", "零稅率", "免稅"}, .place = {.row = 2, .column = 2}},
            {.kind = ControlKind::fgetkey, .name = "Fgetkey2", .label = "公司代號", .field = "titleno",
             .lookup = {.picker = "seekcompany", .table = "company", .order = "titlen", .key = "titleno"},
             .place = {.row = 1, .column = 0}},
            {.kind = ControlKind::getkey, .name = "Getkey1", .label = "發票日期", .field = "recpdate",
             .place = {.row = 1, .column = 1}},
            {.kind = ControlKind::opkey, .name = "Opkey2", .label = "發票種類", .field = "recptype",
             .items = copyTypeCaptions(),
             .place = {.row = 2, .column = 0, .columnSpan = 2}},
            {.kind = ControlKind::getkey, .name = "Getkey5", .label = "銷售額", .field = "amount", .mask = masks.amount,
             .leave = step(&Inprecp::amountLeft), .place = {.row = 3, .column = 0}},
            {.kind = ControlKind::getkey, .name = "Getkey6", .label = "營業稅", .field = "tax",
             .leave = step(&Inprecp::taxLeft), .place = {.row = 3, .column = 1}},
            {.kind = ControlKind::getkey, .name = "Getkey7", .label = "總    計", .field = "tamount", .mask = masks.amount,
             .place = {.row = 3, .column = 2}},
            {.kind = ControlKind::getkey, .name = "Getkey2", .label = "廠商名稱", .field = "supname",
             .place = {.row = 0, .column = 2}},
            {.kind = ControlKind::getkey, .name = "Getkey8", .label = "月份始迄", .field = "brecpmoth",
             .place = {.row = 4, .column = 0}},
            {.kind = ControlKind::getkey, .name = "Getkey9", .label = "~", .field = "erecpmoth",
             .place = {.row = 4, .column = 1}},
        },
        .helpBar = true,
    };
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The save, the number test, the delete and settleSave all take this one description and
// therefore agree on tables and fields.
const DocumentDecl& purchaseInvoiceDocument()
{
    static const DocumentDecl d{
        .header = QStringLiteral("inprecp_v"),
        .numberField = QStringLiteral("recpno"),
        .dateField = QStringLiteral("recpdate"),
        .lines = {{.view = QStringLiteral("inpritem_v")}},
        .stock = {.table = QStringLiteral("ipitem"), .lineView = QStringLiteral("inpritem_v"),
                  .storedLines = QStringLiteral("inpritem"), .lineValue = false, .refuseTaken = true},
    };
    return d;
}

// Climbs from the control, itself included, through its parents. Null when no such window encloses
// it or when `control` is null, so callers test the result.
Inprecp* Inprecp::of(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* r = qobject_cast<Inprecp*>(w))
            return r;
    return nullptr;
}

// The base comes first because the calendar button is attached to the box named Getkey1, which the
// declaration creates.
Inprecp::Inprecp()
    : RecordWindow(declaration()), Scmdbtn1(new framework::scmdbtn(this)),
      Scmdbtn2(addCalendarButton(QStringLiteral("Getkey1"), false)), m_save(purchaseInvoiceDocument())
{
    core::Init(2);
    // The sales invoice window uses the same global, so it starts empty here; a number left there
    // must not pass for a choice made in this window.
    core::globals().setText(QStringLiteral("cRecpno"), QString());
    publishDecimals();

    Scmdbtn1->setObjectName(QStringLiteral("Scmdbtn1"));
    Scmdbtn1->setText(QStringLiteral("進貨轉入"));
    controlGrid()->addWidget(Scmdbtn1, 4, 2);
    connect(Scmdbtn1, &QPushButton::clicked, this, [this] { pull(); });
    Scmdbtn2->setObjectName(QStringLiteral("Scmdbtn2"));
    controlGrid()->addWidget(Scmdbtn2, 1, 2);

    // A new kind or tax type recomputes tax and total from the amount, as leaving it does.
    for (const char* option : {"Opkey1", "Opkey2"})
        connect(controls()->control<framework::opkey>(QLatin1String(option)), &framework::opkey::valueChanged, this,
                [this] { amountLeft(); });

    // The mode changes during the window's life, so the grid helpers get editing() as a callback
    // to ask each time, not its value at construction.
    if (framework::xbrowse* g = grid()) {
        g->setColumnEditor(GoodsNo, goodsCell());
        numberLinesOnEntry(g, [this] { return editing(); });
        ruleCellsOnLeave(g, [this] { return editing(); }, [this](int column) { cellLeft(column); });
    }

    framework::stdforms::hideForGood(toolbar()->prnbtn);
    // The step comes first because it opens the new record; in the other order the defaults would
    // be written to the invoice shown before.
    toolbar()->setClick(framework::cmdmenu::New, [this] {
        toolbar()->step(framework::cmdmenu::New);
        newInvoice();
    });
    toolbar()->setClick(framework::cmdmenu::Save, [this] { save(); });
    toolbar()->setClick(framework::cmdmenu::Delete, [this] { remove(); });
    // The number held by m_save belongs to the document being given up, so it is dropped along
    // with it.
    toolbar()->setClick(framework::cmdmenu::Abort, [this] {
        m_save.forgetNumber();
        toolbar()->step(framework::cmdmenu::Abort);
    });
    toolbar()->seekprg = [this] { search(); };
    navigator()->setBrowseAction([this] {
        navigator()->browse(QStringLiteral("lookinprbrs"), QStringLiteral("cRecpno"), QString(10, QLatin1Char(' ')),
                            [](store::DataSession& s, const QString& alias) {
                                return lookup::browseRows(s, QStringLiteral("lookinprbrs"), alias);
                            });
    });
    refreshForm();
}

bool Inprecp::editing() const { return pcondflag == framework::COND_NEW || pcondflag == framework::COND_EDIT; }

// The cast is there because session() is called from a const method. The cursor is looked up on
// each call and may be null, so callers test it.
store::Cursor* Inprecp::lines() const { return const_cast<Inprecp*>(this)->session().cursor(QStringLiteral("inpritem_v")); }

// Runs after the toolbar's New step. Setting both the tax type and the kind gives the tax rule its
// two inputs before any amount is typed.
void Inprecp::newInvoice()
{
    m_save.forgetNumber();
    if (store::Cursor* h = header()) {
        h->replace(QStringLiteral("taxmark"), 1);
        h->replace(QStringLiteral("recptype"), 1);
        h->replace(QStringLiteral("recpdate"), QDate::currentDate());
    }
    refreshForm();
}

// Answers false only for a code that is not on file, after the message. A blank code is accepted
// and blanks the name, and outside editing the answer is true without a query.
bool Inprecp::supplierLeft()
{
    store::Cursor* h = header();
    if (!editing() || !h)
        return true;
    const QString code = trimmedText(controls()->value(QStringLiteral("Fgetkey3")));
    QString name;
    if (!code.isEmpty()) {
        // `q` refers to a statement kept by the connection, so the name is copied out before
        // finish() drops the result. A query that fails counts as a code not found.
        QSqlQuery& q = store::connection().prepared(QStringLiteral("SELECT supname FROM st.sup WHERE supno = ? ORDER BY _rid LIMIT 1"));
        q.addBindValue(code);
        const bool found = q.exec() && q.next();
        name = found ? q.value(0).toString() : QString();
        q.finish();
        if (!found) {
            ui::msgbox(QStringLiteral("S資料不在檔內"));
            return false;
        }
    }
    h->replace(QStringLiteral("supname"), name);
    // Read back from the cursor, not taken from `name`, so the box shows the value as the field
    // holds it.
    controls()->setValue(QStringLiteral("Getkey2"), h->value(QStringLiteral("supname")));
    return true;
}

// Applies the tax rule with the kind and tax type now in the header and writes all three figures
// together. A taxed amount of 1000 gives a tax of 50 and a total of 1050. The form is not
// refreshed here; that is left to the caller.
void Inprecp::figuresFromAmount(double amount)
{
    store::Cursor* h = header();
    if (!h)
        return;
    const HeaderFigures f =
        figuresOf(amount, h->value(QStringLiteral("recptype")).toInt(), h->value(QStringLiteral("taxmark")).toInt());
    h->replace(QStringLiteral("amount"), f.amount);
    h->replace(QStringLiteral("tax"), f.tax);
    h->replace(QStringLiteral("tamount"), f.tamount);
}

// While lines are typed every line counts; the save passes true because it drops the lines
// numbered 0. With lines numbered 1, 2 and 0 of 100, 200 and 50, typing shows 350 and the save
// writes 300. Only the amounts are taken from the sums, as the tax is worked out again from the
// total amount.
void Inprecp::figuresFromLines(bool keptOnly)
{
    if (store::Cursor* l = lines())
        figuresFromAmount(sumLines(*l, keptOnly).amount);
}

// Also reached when the kind or tax type changes. A tax typed by hand is replaced by the rule's.
void Inprecp::amountLeft()
{
    store::Cursor* h = header();
    if (!editing() || !h)
        return;
    figuresFromAmount(h->value(QStringLiteral("amount")).toDouble());
    refreshForm();
}

// A typed tax is taken as it is and only the total follows: 1000 with a tax of 48 totals 1048. It
// lasts until the figures are next worked out from the amount, which the save does as well.
void Inprecp::taxLeft()
{
    store::Cursor* h = header();
    if (!editing() || !h)
        return;
    h->replace(QStringLiteral("tamount"), h->value(QStringLiteral("amount")).toDouble() + h->value(QStringLiteral("tax")).toDouble());
    refreshForm();
}

void Inprecp::cellLeft(int column)
{
    store::Cursor* l = lines();
    // An empty grid, or a position past either end, has no current line to read or write.
    if (!l || l->eof() || l->bof())
        return;
    switch (column) {
    case GoodsNo:
        // A name already on the line is kept. A code that is not found gives an invalid value,
        // which becomes an empty name.
        if (trimmedText(l->value(QStringLiteral("goodname"))).isEmpty())
            l->replace(QStringLiteral("goodname"),
                       store::connection()
                           .scalar(QStringLiteral("SELECT goodname FROM st.goods WHERE goodno = ? ORDER BY _rid LIMIT 1"),
                                   {trimmedText(l->value(QStringLiteral("goodno")))})
                           .toString());
        break;
    case Quantity:
    case Price:
        // The amount has to be in the cursor before the header is worked out, because the sum
        // reads it back from there. A quantity of 3 at 20 stores 60.
        l->replace(QStringLiteral("amount"), lineAmount(l->value(QStringLiteral("tradeqty")).toDouble(),
                                                        l->value(QStringLiteral("saleprice")).toDouble(),
                                                        Decimals::fromParameters()));
        figuresFromLines(false);
        break;
    // A typed amount stands until the quantity or price cell of the line is left again; only the
    // header follows it.
    case Amount:
        figuresFromLines(false);
        break;
    // The other columns have no rule, so they skip the refresh as well.
    default:
        return;
    }
    refreshForm();
}

void Inprecp::pull()
{
    store::Cursor* h = header();
    store::Cursor* l = lines();
    if (!editing() || !h || !l)
        return;
    const QString supno = trimmedText(h->value(QStringLiteral("supno")));
    if (trimmedText(h->value(QStringLiteral("titleno"))).isEmpty() || supno.isEmpty()) {
        ui::msgbox(QStringLiteral("S[ 公司別 ] 或 [ 廠商代號 ] 沒有輸入"));
        return;
    }
    PullRequest request;
    request.source = PullSource::Receipts;
    request.party = supno;
    request.recptype = h->value(QStringLiteral("recptype")).toInt();
    request.taxmark = h->value(QStringLiteral("taxmark")).toInt();
    request.decimals = Decimals::fromParameters();
    // No value means that nothing was pulled at all, and the present lines stay. An empty list is
    // a real answer and goes on to replace them.
    const auto pulled = askAndPull(this, QStringLiteral("inprecpform"), request);
    if (!pulled)
        return;
    // A pull that keeps nothing leaves the invoice without lines.
    if (!replaceLines(*l, *pulled, /*withTaxes=*/false))
        return;
    // The lines were taken over without taxes, so the header's tax has to come from their new sum.
    figuresFromLines(false);
    refreshForm();
}

// Stops at the first failure, so one message is shown at a time. The header is used untested
// because save() returns early without one.
bool Inprecp::checks()
{
    const store::Cursor* h = header();
    if (trimmedText(h->value(QStringLiteral("brecpmoth"))).isEmpty() || trimmedText(h->value(QStringLiteral("erecpmoth"))).isEmpty()) {
        ui::msgbox(QStringLiteral("W發票月份起迄沒有輸入"));
        return false;
    }
    if (trimmedText(h->value(QStringLiteral("titleno"))).isEmpty()) {
        ui::msgbox(QStringLiteral("W公司代號沒有輸入"));
        return false;
    }
    if (!h->value(QStringLiteral("recpdate")).toDate().isValid() || trimmedText(h->value(QStringLiteral("recpno"))).isEmpty()) {
        ui::msgbox(QStringLiteral("W發票日期或發票號碼沒有輸入"));
        return false;
    }
    return true;
}

void Inprecp::save()
{
    if (!header() || !editing())
        return;
    // Kept in a local because the number test, the save and settleSave must all see the mode in
    // which the save began.
    const bool wasNew = pcondflag == framework::COND_NEW;
    SaveHooks hooks;
    // The checks first; then a typed amount or tax gives way to the kept lines' sum and the
    // rule's tax.
    hooks.checks = [this] {
        if (!checks())
            return false;
        // Runs only after the checks have passed, so a refused save leaves the typed figures
        // alone.
        figuresFromLines(true);
        return true;
    };
    hooks.refuseInside = newNumberRefusal(purchaseInvoiceDocument(), wasNew);
    const SaveOutcome outcome = m_save.run(session(), wasNew, hooks);
    settleSave(*this, purchaseInvoiceDocument(), outcome, wasNew);
}

void Inprecp::remove() { deleteDocument(*this, purchaseInvoiceDocument()); }

// The search window answers through cRecpno, and that answer is looked up in the header field
// recpno.
void Inprecp::search() { searchAndGo(*this, QStringLiteral("inprecpsfmt"), QStringLiteral("cRecpno"), QStringLiteral("recpno")); }

void registerInprecp(core::WindowRegistry& registry)
{
    registry.addForm<Inprecp>(QStringLiteral("inprecp"), core::WindowMode::Modeless);
}

}  // namespace tav::invoices::windows
