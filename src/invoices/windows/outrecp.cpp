/*
 * Runs the sales invoice window, which keeps two sets of lines: goods lines on page 1 and printed
 * lines on page 2. Typing or a shipment pull fills the goods lines, loadPrintedLines builds the
 * printed lines from them, and the header's figures follow the printed lines, not the goods lines.
 * A new invoice settles its number before its record is opened. The handlers share the session's
 * cursors and the decimals read at construction, and several select the header again at their end
 * because another window or query has run in between.
 */
#include "invoices/windows/outrecp.h"

#include "core/chkid.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "core/params.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/xbrowse.h"
#include "framework/rules/item_lines.h"
#include "invoices/printed_lines.h"
#include "invoices/sales_invoice.h"
#include "invoices/shipment_pull.h"
#include "invoices/windows/cell_leave.h"
#include "invoices/windows/document_actions.h"
#include "invoices/windows/document_cells.h"
#include "invoices/windows/line_numbering.h"
#include "lookup/browse_rows.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/round.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

// The declaration, the cursor getters and the window settings must name the same three views, so
// each name is kept in one place.
const QString kHeader = QStringLiteral("outrecp_v");
const QString kGoods = QStringLiteral("outritem_v");
const QString kPrinted = QStringLiteral("outritem2_v");

// Climbs from the control, itself included, through its parents; null when no sales invoice window
// encloses it.
Outrecp* windowOf(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* o = qobject_cast<Outrecp*>(w))
            return o;
    return nullptr;
}

// Makes a leave rule from a check method. It lets the focus go when there is no window or nothing
// is being edited, which is why customerLeft, idnoLeft, amountLeft and taxLeft do not test the
// mode themselves.
framework::LeaveRule rule(bool (Outrecp::*check)())
{
    return [check](QWidget* c) {
        Outrecp* w = windowOf(c);
        return !w || !w->editing() || (w->*check)();
    };
}

// The goods master's unit of a goods code; blank when the code is not there.
QString masterUnitOf(const QVariant& goodno)
{
    const QString code = goodno.toString().trimmed();
    // The grid's unit column calls this for the rows it shows, so a line without a code is
    // answered without a query.
    if (code.isEmpty())
        return {};
    return store::connection().scalar(QStringLiteral("SELECT unit FROM st.goods WHERE goodno = ? ORDER BY _rid LIMIT 1"), {code}).toString();
}

// The unit of a line's goods code as the grid shows it (the master's, not the line's field).
QString masterUnit(const framework::GridRow& row) { return masterUnitOf(row(QStringLiteral("goodno"))); }

// The declaration, the amount and total boxes taking the amount mask of parameter 203.
framework::RecordDecl declaration(const Masks& masks)
{
    using C = framework::GridColumn;
    // The order here matters elsewhere. The two items become grid(0) and grid(1), the constructor
    // puts the goods cell on column 1, goodsCellLeft tests columns 1, 3 and 5, and printedCellLeft
    // tests 2 and 4, all counted from 0.
    framework::RecordDecl d{
        .name = "outrecp",
        .caption = kSalesCaption,
        .header = kHeader,
        .mainkey = "recpno",
        .items = {{.view = kGoods,
                   .columns = {C{"line_no", "項次"}, C{"goodno", "貨品代號"}, C{"goodname", "貨品名稱"},
                               C{"tradeqty", "數量", {}, masks.qty}, C{"", "單位", masterUnit}, C{"saleprice", "單價", {}, masks.price},
                               C{"amount", "小計", {}, masks.amount}, C{"tradeno", "銷貨單號"}, C{"line2_no", "銷貨項次"}},
                   .browmark = "1111011111",
                   .page = 1},
                  {.view = kPrinted,
                   .columns = {C{"line_no", "項次"}, C{"goodname", "品        名"}, C{"tradeqty", "數量", {}, masks.qty},
                               C{"unit", "單位"}, C{"saleprice", "單價", {}, masks.price}, C{"amount", "金額", {}, masks.amount},
                               C{"rem", "備      註"}},
                   .browmark = "1111101",
                   .page = 2}},
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "發票號碼", .field = "recpno",
             .lookup = {.picker = "seekoutrecp", .table = "outrecp", .order = "outrecpn", .key = "recpno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            {.kind = ControlKind::fgetkey, .name = "fgetkey2", .label = "公司代號", .field = "titleno",
             .lookup = {.picker = "seekcompany", .table = "company", .order = "titlen", .key = "titleno", .exitcond = true},
             .place = {.row = 0, .column = 1}},
            {.kind = ControlKind::getkey, .name = "getkey1", .label = "發票日期", .field = "recpdate", .place = {.row = 1, .column = 0}},
            {.kind = ControlKind::getkey, .name = "getkey8", .label = "月份始迄", .field = "brecpmoth", .width = 6,
             .place = {.row = 1, .column = 1}},
            {.kind = ControlKind::getkey, .name = "getkey9", .label = "~", .field = "erecpmoth", .width = 6,
             .place = {.row = 1, .column = 2}},
            {.kind = ControlKind::fgetkey, .name = "fgetkey4", .label = "發票序號", .field = "tradeno",
             .lookup = {.picker = "seekrecpseq", .table = "recpseq", .order = "recpseqn", .key = "tradeno", .exitcond = true},
             .place = {.row = 2, .column = 0}},
            {.kind = ControlKind::fgetkey, .name = "fgetkey3", .label = "客戶代號", .field = "ctmno", .leave = rule(&Outrecp::customerLeft),
             .lookup = {.picker = "seekctm", .table = "ctm", .order = "ctmn", .key = "ctmno", .exitcond = true},
             .place = {.row = 2, .column = 1}},
            {.kind = ControlKind::getkey, .name = "getkey2", .label = "發票抬頭", .field = "ctmname", .place = {.row = 3, .column = 0}},
            {.kind = ControlKind::getkey, .name = "getkey3", .label = "發票地址", .field = "addressr", .place = {.row = 3, .column = 1}},
            {.kind = ControlKind::getkey, .name = "getkey4", .label = "統一編號", .field = "idno", .leave = rule(&Outrecp::idnoLeft),
             .place = {.row = 4, .column = 0}},
            {.kind = ControlKind::opkey, .name = "opkey2", .label = "發票種類", .field = "recptype",
             .items = {"(1)三聯式 / 電子計算機", "(2)二聯式", "(3)收銀機 / 三聯發票"}, .place = {.row = 5, .column = 0}},
            {.kind = ControlKind::opkey, .name = "opkey1", .label = "稅      別", .field = "taxmark", .items = {"應稅", "零稅率", "免稅"},
             .place = {.row = 5, .column = 1}},
            {.kind = ControlKind::chkbox, .name = "chkbox1", .label = "作廢", .field = "outmark", .place = {.row = 6, .column = 0}},
            {.kind = ControlKind::chkbox, .name = "chkbox2", .label = "發票已列印", .field = "pmark", .place = {.row = 6, .column = 1}},
            {.kind = ControlKind::getkey, .name = "getkey5", .label = "銷售額", .field = "amount", .mask = masks.amount,
             .leave = rule(&Outrecp::amountLeft), .place = {.row = 7, .column = 0}},
            {.kind = ControlKind::getkey, .name = "getkey6", .label = "營業稅", .field = "tax", .leave = rule(&Outrecp::taxLeft),
             .place = {.row = 7, .column = 1}},
            {.kind = ControlKind::getkey, .name = "getkey7", .label = "總    計", .field = "tamount", .mask = masks.amount,
             .place = {.row = 7, .column = 2}},
            // Page 2, below its grid and the row of its buttons: how built printed lines are named.
            {.kind = ControlKind::chkbox, .name = "ttype", .label = "代貨號", .field = "ttype", .place = {.row = 2, .column = 1, .page = 2}},
            {.kind = ControlKind::chkbox, .name = "ttype2", .label = "代品名", .field = "ttype2",
             .place = {.row = 2, .column = 2, .page = 2}},
            {.kind = ControlKind::chkbox, .name = "ttype3", .label = "代規格", .field = "ttype3",
             .place = {.row = 2, .column = 3, .page = 2}},
        },
        .scrollControls = true,
        .pages = {"貨品明細", "發票明細"},
        .helpBar = true,
    };
    return d;
}

// A row of `c` in field order from (field, value) pairs; the other fields blank.
QVariantList rowOf(const store::Cursor& c, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    // rewriteRows is given bare values by position, so the row first gets one invalid value per
    // field and the named values then replace theirs. With fields a, b and c and a value for c
    // alone, the row is two blanks and that value. A name the cursor does not have is skipped.
    QVariantList row;
    for (size_t i = 0; i < c.fields().size(); ++i)
        row << QVariant();
    for (const auto& [field, value] : values)
        if (const int i = c.fieldIndex(QString::fromLatin1(field)); i >= 0)
            row[i] = value;
    return row;
}

// Every bound box that never takes input.
constexpr const char* kReadOnly[] = {"fgetkey1", "fgetkey2", "fgetkey4", "getkey8", "getkey9"};

}  // namespace

// The declaration needs its masks before the members exist, so the decimals are read once for it
// and once more for m_decimals. The latter stays for the window's life, and every line amount
// worked out here uses it.
Outrecp::Outrecp()
    : RecordWindow(declaration(Masks::of(Decimals::fromParameters()))), m_decimals(Decimals::fromParameters()),
      m_save(salesInvoiceDocument())
{
    core::Init(2);
    // The search, browse and print windows exchange the invoice number through this global, so it
    // must not start with one left by another window.
    core::globals().setText(QStringLiteral("cRecpno"), QString());
    const Masks masks = Masks::of(m_decimals);
    // Windows opened from here find the decimals and masks in these globals, as text, and so show
    // figures with the decimals this window calculates with.
    core::globals().setText(QStringLiteral("cQtydec"), QString::number(m_decimals.qty));
    core::globals().setText(QStringLiteral("cPridec"), QString::number(m_decimals.price));
    core::globals().setText(QStringLiteral("cAmodec"), QString::number(m_decimals.amount));
    core::globals().setText(QStringLiteral("cQtypic"), masks.qty);
    core::globals().setText(QStringLiteral("cPripic"), masks.price);
    core::globals().setText(QStringLiteral("cAmopic"), masks.amount);

    for (const char* name : kReadOnly)
        if (QWidget* box = controls()->entryWidget(QString::fromLatin1(name)))
            framework::focusController().join(box, [](int) { return false; });
    // With the date locked the box refuses the focus. The calendar button further down is disabled
    // by the same mark, since it would otherwise remain a way to change the date.
    if (core::markIs(core::param::mark2_184_datelock, "1"))
        framework::focusController().join(controls()->entryWidget(QStringLiteral("getkey1")), [](int) { return false; });
    // The lock closes both the tax and the total. amountLeft looks at the same mark and then works
    // both out again, as the user cannot type them.
    if (core::markIs(core::param::mark215_taxlock, "1"))
        for (const char* name : {"getkey6", "getkey7"})
            framework::focusController().join(controls()->entryWidget(QString::fromLatin1(name)), [](int) { return false; });
    // Only the box is hidden: newInvoice still writes the serial to the header field tradeno.
    if (!core::markIs(core::param::mark216_showseq, "1"))
        controls()->control(QStringLiteral("fgetkey4"))->hide();

    settings().ptablename = kHeader;
    settings().potom = true;
    settings().pviewdbf = true;
    settings().pitemtable = kGoods;
    settings().pitemtable2 = kPrinted;
    toolbar()->pmainfield = QStringLiteral("recpno");
    navigator()->pmainkey = QStringLiteral("recpno");

    auto* pull = new framework::scmdbtn(this);
    framework::dressBarButton(pull, {"Scmdbtn1", "代銷貨", "", "", "kvtxt.bmp", 0}, false);
    auto* compute = new framework::scmdbtn(this);
    compute->setObjectName(QStringLiteral("computebtn"));
    compute->setText(QStringLiteral("計算"));
    auto* load = new framework::scmdbtn(this);
    load->setObjectName(QStringLiteral("loadbtn"));
    load->setText(QStringLiteral("讀入資料"));
    auto* customer = new framework::scmdbtn(this);
    customer->setObjectName(QStringLiteral("Scmdbtn3"));
    customer->setText(QStringLiteral("..."));
    customer->setToolTip(QStringLiteral("查詢客戶資料代入"));
    auto* calendar = addCalendarButton(QStringLiteral("getkey1"));
    calendar->setObjectName(QStringLiteral("Scmdbtn2"));
    calendar->setEnabled(!core::markIs(core::param::mark2_184_datelock, "1"));
    controlGrid()->addWidget(customer, 2, 2);
    connect(customer, &QPushButton::clicked, this, [this] { lookUpCustomer(); });
    controlGrid()->addWidget(pull, 6, 2);
    // The two buttons take row 1 of page 2. The label goes in front of the three naming boxes,
    // which the declaration puts in row 2 from column 1 on.
    QGridLayout* printedPage = pageGrid(2);
    printedPage->addWidget(compute, 1, 0);
    printedPage->addWidget(load, 1, 1);
    printedPage->addWidget(new QLabel(QStringLiteral("代入貨號方式"), this), 2, 0);
    connect(pull, &QPushButton::clicked, this, [this] { pullShipments(); });
    connect(compute, &QPushButton::clicked, this, [this] { computeHeader(); });
    connect(load, &QPushButton::clicked, this, [this] { loadPrintedLines(); });

    // A code that is not on file is taken, so a line can sell something outside the goods master;
    // its name and unit are then whatever the user types.
    grid(0)->setColumnEditor(1, goodsCell(true));
    // Both grids get the same wiring. The callbacks run long after the loop has ended, so they
    // capture `g` by value.
    for (int g = 0; g < 2; ++g) {
        framework::xbrowse* grid = this->grid(g);
        numberLinesOnEntry(grid, [this] { return editing(); });
        ruleCellsOnLeave(grid, [this] { return editing(); }, [this, g](int column) {
            if (g == 0)
                goodsCellLeft(column);
            else
                printedCellLeft(column);
        });
        // The header keeps a key counter for each grid, and copyLine reads and raises the one
        // named here. Swapping them would give a copied line a key from the other grid's count.
        const QString counter = g == 0 ? QStringLiteral("imaxnop") : QStringLiteral("imaxnor");
        grid->setLineCopy([this, counter](store::Cursor& c, QString* why) { return copyLine(c, counter, why); });
    }

    using B = framework::cmdmenu;
    // These handlers take the place of the buttons' plain actions; where the plain action is still
    // wanted, the handler calls the toolbar's step itself.
    toolbar()->setClick(B::New, [this] { newInvoice(); });
    toolbar()->setClick(B::Edit, [this] { editInvoice(); });
    toolbar()->setClick(B::Abort, [this] { undoInvoice(); });
    toolbar()->setClick(B::Save, [this] { saveInvoice(); });
    toolbar()->setClick(B::Delete, [this] { deleteInvoice(); });
    toolbar()->setClick(B::Search, [this] { searchInvoice(); });
    toolbar()->setClick(B::Print, [this] { printInvoice(); });
    toolbar()->setClick(B::Show, [this] {
        audit(QStringLiteral("showbtn"));
        toolbar()->step(B::Show);
    });
    toolbar()->setClick(B::Close, [this] {
        audit(QStringLiteral("closebtn"));
        toolbar()->step(B::Close);
    });
    navigator()->setBrowseAction([this] { browseInvoices(); });
}

bool Outrecp::editing() const { return pcondflag == framework::COND_NEW || pcondflag == framework::COND_EDIT; }

// Both types answer 1, the first option, when there is no header cursor.
int Outrecp::copyType() const { return header() ? header()->value(QStringLiteral("recptype")).toInt() : 1; }
int Outrecp::taxType() const { return header() ? header()->value(QStringLiteral("taxmark")).toInt() : 1; }

// Looked up on each call and not kept, so a pointer is not held longer than the handler that uses
// it.
store::Cursor* Outrecp::goods() const { return const_cast<Outrecp*>(this)->session().cursor(kGoods); }
store::Cursor* Outrecp::printed() const { return const_cast<Outrecp*>(this)->session().cursor(kPrinted); }

// Taken from the box, not from the cursor, so the audit and the print name the invoice the user
// sees.
QString Outrecp::numberShown() const { return controls()->value(QStringLiteral("fgetkey1")).toString().trimmed(); }

// The entry carries the number in the box at that moment. A cancelled New is therefore logged
// under the invoice still shown, and a finished one under its new number.
void Outrecp::audit(const QString& button, const QString& status, const QString& message)
{
    salesAudit(numberShown(), button, status, message);
}

// The options count from 1, like the values of recptype.
void Outrecp::enableCopyTypes(bool one, bool two, bool three)
{
    if (auto* group = controls()->control<framework::opkey>(QStringLiteral("opkey2"))) {
        group->option(1)->setEnabled(one);
        group->option(2)->setEnabled(two);
        group->option(3)->setEnabled(three);
    }
}

// Everything that can fail is settled before the toolbar's New step. A cancelled dialog, an
// unknown serial or a refused number thus leaves the shown invoice as it is, with no half-made
// record to undo.
void Outrecp::newInvoice()
{
    const QString button = QStringLiteral("newbtn");
    const QString answer = framework::callPicker(this, QStringLiteral("recpseqform"), QString(), 0, 0, false).value.toString();
    // A blank answer and one starting with NOSHOW both mean that the dialog was cancelled.
    if (answer.trimmed().isEmpty() || answer.startsWith(QLatin1String("NOSHOW"))) {
        audit(button, QString(), QStringLiteral("新增取發票號取消"));
        toolbar()->idleSet();
        return;
    }
    // The answer is one text of fixed widths: company in positions 0 to 9, first month 10 to 15,
    // last month 16 to 21, date 22 to 31, copy type 32, typed number 33 to 42 and serial 43 to 52.
    // The parts are trimmed of their padding. An answer that is too short gives empty parts,
    // because mid() past the end is empty.
    const QString titleno = answer.mid(0, 10).trimmed();
    const QString bmonth = answer.mid(10, 6).trimmed();
    const QString emonth = answer.mid(16, 6).trimmed();
    const QDate date = core::textDate(answer.mid(22, 10));
    // Any mark other than 2 counts as copy type 1.
    const int copy = answer.mid(32, 1) == QLatin1String("2") ? 2 : 1;
    const QString typed = answer.mid(33, 10).trimmed();
    const QString serial = answer.mid(43, 10).trimmed();
    const InvoiceTrack track = invoiceTrack(serial, copy);
    const QString usedUp = QStringLiteral("S找不到此發票資料，或發票號碼已用完");
    // A serial whose head, first number or last number is blank cannot give a number, so it is
    // treated like one that is not found.
    if (!track.found || track.head.trimmed().isEmpty() || track.init.trimmed().isEmpty() || track.final.trimmed().isEmpty()) {
        ui::msgbox(usedUp);
        audit(button, QString(), QStringLiteral("新增查無發票資料"));
        toolbar()->idleSet();
        return;
    }
    QString number;
    if (!typedNumbering()) {
        // An empty number here means that the serial has none left to give, and the message is the
        // same as for an unknown serial.
        number = previewInvoiceNumber(track);
        if (number.isEmpty()) {
            ui::msgbox(usedUp);
            toolbar()->idleSet();
            // The first letter of a message tells msgbox its kind and is not part of the wording,
            // so it is cut off for the audit.
            audit(button, QString(), usedUp.mid(1));
            return;
        }
    } else {
        // A typed number is a head of two characters followed by digits. With head AB and a range
        // of 10000000 to 10000049, AB10000049 passes, while AB10000050 and AC10000001 are refused.
        // Text that is not a number converts to 0 and so falls below any range that starts above
        // 0.
        const qint64 value = typed.mid(2).toLongLong();
        if (typed.left(2) != track.head.trimmed() || value < track.init.toLongLong() || value > track.final.toLongLong()) {
            const QString text = QStringLiteral("W沒有此[ ") + typed + QStringLiteral(" ]發票的資料(發票購買設定內[") + serial
                                 + QStringLiteral("])，請重新輸入正確的號碼");
            ui::msgbox(text);
            audit(button, QString(), text.mid(1));
            return;
        }
        // Tested before the record is opened, so the user does not fill in an invoice whose number
        // is already used. The value is valid only when a row came back.
        if (store::connection().scalar(QStringLiteral("SELECT 1 FROM outrecp WHERE recpno = ? LIMIT 1"), {typed}).isValid()) {
            ui::msgbox(issuedNumberText(typed));
            audit(button, QString(), QStringLiteral("新增發票已存在資料"));
            return;
        }
        number = typed;
    }
    // From here on a new record is wanted: the number of an earlier document is dropped, and the
    // step must come before the header is written, or the values would go to the invoice shown
    // until now.
    m_save.forgetNumber();
    toolbar()->step(framework::cmdmenu::New);
    store::Cursor* h = header();
    if (!h)
        return;
    h->replace(QStringLiteral("recpdate"), date);
    h->replace(QStringLiteral("titleno"), titleno);
    h->replace(QStringLiteral("brecpmoth"), bmonth);
    h->replace(QStringLiteral("erecpmoth"), emonth);
    h->replace(QStringLiteral("recpno"), number);
    h->replace(QStringLiteral("tradeno"), serial);
    h->replace(QStringLiteral("taxmark"), 1);
    // The name box starts ticked, so that loadPrintedLines has at least one part from which to
    // name the lines.
    h->replace(QStringLiteral("ttype2"), 1);
    h->replace(QStringLiteral("recptype"), copy);
    // The serial was looked up for one copy type, so the choice is narrowed to match: type 1
    // leaves options 1 and 3 open, type 2 only option 2.
    enableCopyTypes(copy == 1, copy == 2, copy == 1);
    refreshForm();
    // Logged after the refresh, so that the entry carries the new number.
    audit(button);
    session().select(kHeader);
}

void Outrecp::editInvoice()
{
    // The click is logged before the test, so a refused edit leaves two entries, the second with
    // the reason.
    audit(QStringLiteral("editbtn"));
    // A voided invoice is closed to editing only while this mark is "0"; with any other setting it
    // can be changed. deleteInvoice applies the same pair of conditions.
    if (header() && header()->value(QStringLiteral("outmark")).toInt() == 1 && core::markIs(core::param::mark351_voidedit, "0")) {
        const QString text = QStringLiteral("S此資料已勾選作廢，不可修改");
        ui::msgbox(text);
        audit(QStringLiteral("editbtn"), QString(), text.mid(1));
        return;
    }
    toolbar()->step(framework::cmdmenu::Edit);
}

void Outrecp::undoInvoice()
{
    // Logged before the step, while the box still shows the number that is being given up.
    audit(QStringLiteral("abortbtn"));
    m_save.forgetNumber();
    toolbar()->step(framework::cmdmenu::Abort);
    // Opens again the options that newInvoice closed to suit the abandoned number.
    enableCopyTypes(true, true, true);
}

void Outrecp::saveInvoice()
{
    // Read before the save runs, because settleSave needs the mode in which it began.
    const bool wasNew = pcondflag == framework::COND_NEW;
    session().select(kHeader);
    const SaveOutcome o = saveSalesInvoice(session(), wasNew, m_save);
    // A stopped or refused save does not reach settleSave. The form is only refreshed, so the user
    // can correct the entries and save again.
    if (o.end == SaveEnd::Stopped || o.end == SaveEnd::Refused) {
        refreshForm();
        return;
    }
    // Of the ends that get this far, only Saved is recorded as a commit; any other counts as
    // reverted.
    toolbar()->lcLog_Savetype = o.end == SaveEnd::Saved ? QStringLiteral("COMMIT") : QStringLiteral("REVERT");
    settleSave(*this, salesInvoiceDocument(), o, wasNew);
}

void Outrecp::deleteInvoice()
{
    const QString button = QStringLiteral("delbtn");
    // A START entry with no outcome after it shows a delete that did not run to its end.
    audit(button, QStringLiteral("START"));
    // Asked by the delete before it goes ahead; answering false stops it, after the message and an
    // audit entry with the reason.
    const DeleteOutcome d = deleteDocument(*this, salesInvoiceDocument(), [this, button] {
        if (header()->value(QStringLiteral("outmark")).toInt() == 1 && core::markIs(core::param::mark351_voidedit, "0")) {
            const QString text = QStringLiteral("S此資料已勾選作廢，不可刪除");
            ui::msgbox(text);
            audit(button, QString(), text.mid(1));
            return false;
        }
        return true;
    });
    toolbar()->lcLog_Savetype = d.status;
    audit(button, d.status);
}

// The header on the invoice `number` (the first when none has it), the lines re-read.
static void showInvoice(Outrecp& w, const QString& number)
{
    // The header is read again first, so an invoice saved since the last read can be found.
    w.session().requery(kHeader);
    if (store::Cursor* h = w.header())
        goToNumber(*h, QStringLiteral("recpno"), number);
    // The lines belong to the current header, so they are read only once it stands on the chosen
    // invoice.
    w.settings().requeryItems(w.session(), true);
    w.session().select(kHeader);
    w.refreshForm();
}

void Outrecp::searchInvoice()
{
    audit(QStringLiteral("seabtn"));
    // Emptied first, so a number from an earlier search cannot be taken for the answer of this
    // one.
    core::globals().setText(QStringLiteral("cRecpno"), QString());
    core::windowRegistry().open(QStringLiteral("outrecpsfmt"));
    const QString chosen = core::globals().text(QStringLiteral("cRecpno"));
    // Only an answer beginning with NOSHOW keeps the present position.
    if (chosen.left(6) != QLatin1String("NOSHOW"))
        showInvoice(*this, chosen);
    session().select(kHeader);
    refreshForm();
}

void Outrecp::browseInvoices()
{
    core::globals().setText(QStringLiteral("cRecpno"), QString(10, QLatin1Char(' ')));
    navigator()->browse(QStringLiteral("lookoutrbrs"), QStringLiteral("cRecpno"), QString(10, QLatin1Char(' ')),
                        [](store::DataSession& s, const QString& alias) { return lookup::browseRows(s, QStringLiteral("lookoutrbrs"), alias); });
    session().select(kHeader);
}

void Outrecp::printInvoice()
{
    audit(QStringLiteral("prnbtn"));
    // The print window gets the number twice, in the global and as an argument of the call.
    core::globals().setText(QStringLiteral("cRecpno"), numberShown());
    framework::openFrom(this, QStringLiteral("poutrecp"), {numberShown()});
    session().select(kHeader);
    refreshForm();   // the print has marked the invoice printed
}

// Replaces the goods lines with the shipment lines that match the dialog's answer, the header's
// customer and the present copy and tax types. The lines are not touched until at least one match
// is found. The header's figures stay as they are, because they follow the printed lines.
void Outrecp::pullShipments()
{
    if (!editing())
        return;
    const QString answer = framework::callPicker(this, QStringLiteral("outrecpform"), QString(), 0, 0, false).value.toString();
    if (answer.trimmed().isEmpty() || answer.startsWith(QLatin1String("NOSHOW")))
        return;
    const QString ctmno = header()->value(QStringLiteral("ctmno")).toString().trimmed();
    if (ctmno.isEmpty()) {
        ui::msgbox(QStringLiteral("W客戶代號沒有輸入"));
        return;
    }
    const std::vector<ShipmentLine> lines = shipmentCandidates(parseShipmentAnswer(answer), ctmno, copyType(), taxType());
    if (lines.empty()) {
        ui::msgbox(QStringLiteral("W沒有資料"));
        return;
    }
    store::Cursor* g = goods();
    std::vector<QVariantList> rows;
    int n = 0;
    // The lines are numbered 1, 2, 3 in the order they were found. The amount is worked out here
    // with this window's decimals: a quantity of 12 at 25 gives 300.
    for (const ShipmentLine& l : lines)
        rows.push_back(rowOf(*g, {{"line_no", ++n}, {"goodno", l.goodno}, {"goodname", l.goodname}, {"tradeqty", l.tradeqty},
                                  {"unit", l.unit}, {"saleprice", l.saleprice}, {"tradeno", l.tradeno}, {"line2_no", l.line2_no},
                                  {"amount", lineAmount(l.tradeqty, l.saleprice, m_decimals)}}));
    if (!g->rewriteRows(rows)) {
        framework::lineRefused(g->lastError());
        return;
    }
    g->goTop();
    // The rows were replaced in the cursor, not through the grid, so its model has to read them
    // again.
    grid(0)->model()->reload();
    refreshForm();
}

// Writes the three figures together so that they cannot drift apart, then shows them. The header
// must exist; this is not tested here.
void Outrecp::setHeader(const HeaderFigures& f)
{
    store::Cursor* h = header();
    h->replace(QStringLiteral("amount"), f.amount);
    h->replace(QStringLiteral("tax"), f.tax);
    h->replace(QStringLiteral("tamount"), f.tamount);
    refreshForm();
}

// `roundEach` decides whether each amount is rounded before it is added. With no decimals, two
// lines of 10.4 give 20 when rounded one by one and 20.8 otherwise. Without lines the sum is 0.
double Outrecp::printedSum(bool roundEach) const
{
    double sum = 0;
    store::Cursor* p = printed();
    // The walk moves the cursor that the grid shows, so the user's line is remembered and restored
    // afterwards.
    const store::Cursor::Bookmark mark = p->bookmark();
    for (bool more = p->goTop(); more && !p->eof(); more = p->skip(1)) {
        const double a = p->value(QStringLiteral("amount")).toDouble();
        sum += roundEach ? store::round(a, m_decimals.amount) : a;
    }
    p->goToBookmark(mark);
    return sum;
}

// Runs each time a printed quantity or price is left, so it takes the rule's tax without asking
// anything; the question belongs to computeHeader.
void Outrecp::recomputeFromPrinted() { setHeader(figuresOf(printedSum(false), copyType(), taxType())); }

// The button's calculation differs from recomputeFromPrinted in two ways: each line is rounded
// before it is added, and the user may be asked about the tax.
void Outrecp::computeHeader()
{
    if (!editing())
        return;
    const double amount = printedSum(true);
    double tax = 0;
    // An invoice whose copy and tax types carry no tax skips the question and keeps a tax of 0.
    if (carriesTax(copyType(), taxType())) {
        const double shown = header()->value(QStringLiteral("tax")).toDouble();
        // Whether to ask depends also on the tax now in the header. For an amount of 2000, Yes
        // gives a tax of 0 and a total of 2000, No a tax of 100 and a total of 2100.
        if (asksNonBusinessQuestion(copyType(), taxType(), shown))
            tax = ui::msgbox(QStringLiteral("Y是否為三聯式非營業人發票?")) == ui::IDYES ? 0 : fivePercentTax(amount);
        else
            tax = fivePercentTax(amount);
    }
    setHeader({amount, tax, amount + tax});
}

// Builds the printed lines afresh from all the goods lines; printed lines typed or changed before
// are replaced. The header is then worked out from the builder's own sum, not by walking the
// printed lines again.
void Outrecp::loadPrintedLines()
{
    if (!editing())
        return;
    std::vector<GoodsLine> lines;
    store::Cursor* g = goods();
    for (bool more = g->goTop(); more && !g->eof(); more = g->skip(1))
        lines.push_back({g->value(QStringLiteral("goodno")).toString(), g->value(QStringLiteral("goodname")).toString(),
                         g->value(QStringLiteral("tradeqty")).toDouble(), g->value(QStringLiteral("unit")).toString(),
                         g->value(QStringLiteral("saleprice")).toDouble()});
    store::Cursor* h = header();
    // The flags are given by position, in the order goods code, goods name, specification; a
    // ticked box holds 1.
    const NameParts parts{h->value(QStringLiteral("ttype")).toInt() == 1, h->value(QStringLiteral("ttype2")).toInt() == 1,
                          h->value(QStringLiteral("ttype3")).toInt() == 1};
    const BuiltLines built = buildPrintedLines(lines, core::getmark(214, 1), core::getmark(237, 20).trimmed(), parts,
                                               stockGoodsLookup(), m_decimals);
    store::Cursor* p = printed();
    std::vector<QVariantList> rows;
    // Each printed line also carries the invoice's number and date, copied from the header as it
    // stands now.
    for (const PrintedLine& l : built.lines)
        rows.push_back(rowOf(*p, {{"line_no", l.line_no}, {"goodname", l.goodname}, {"tradeqty", l.tradeqty}, {"unit", l.unit},
                                  {"saleprice", l.saleprice}, {"amount", l.amount}, {"recpno", h->value(QStringLiteral("recpno"))},
                                  {"recpdate", h->value(QStringLiteral("recpdate"))}}));
    if (!p->rewriteRows(rows)) {
        framework::lineRefused(p->lastError());
        return;
    }
    p->goTop();
    // Collecting the lines left the goods cursor past its last row, so it is put back on a current
    // line.
    g->goTop();
    grid(1)->model()->reload();
    // The header gets whole figures here, whatever the line decimals are. The tax is taken from
    // the rounded amount, so that the total is the sum of the two figures shown. A taxed sum of
    // 1234.4 becomes 1234, its tax of 61.7 becomes 62, and the total is 1296.
    const double amount = store::round(built.amount, 0);
    const double tax = store::round(taxOf(amount, copyType(), taxType()), 0);
    setHeader({amount, tax, amount + tax});
}

// The title, address and business number of the customer `code`; nothing when unknown.
void Outrecp::fillCustomer(const QString& code)
{
    store::DataSession& s = session();
    // The result is read by position below, so the order of the selected fields matters. The
    // cursor is temporary and is closed whether or not the customer was found.
    store::Cursor* c = s.query(QStringLiteral("SELECT ctmname, addressr, idno FROM st.ctm WHERE ctmno = ? ORDER BY _rid LIMIT 1"),
                               {code.trimmed()}, QStringLiteral("_outrecpctm"));
    if (c && c->goTop() && !c->eof()) {
        store::Cursor* h = header();
        h->replace(QStringLiteral("ctmname"), c->value(0));
        h->replace(QStringLiteral("addressr"), c->value(1));
        h->replace(QStringLiteral("idno"), c->value(2));
    }
    s.close(QStringLiteral("_outrecpctm"));
    // The query worked with another cursor, so the header is made the selected one again.
    s.select(kHeader);
    refreshForm();
}

// A code that is not on file is not refused here, and the title, address and business number then
// stay as typed. A known code overwrites all three each time the box is left.
bool Outrecp::customerLeft()
{
    fillCustomer(controls()->value(QStringLiteral("fgetkey3")).toString());
    return true;
}

void Outrecp::lookUpCustomer()
{
    if (!editing())
        return;
    // Blanked first, so that when nothing is chosen no code from an earlier search is used.
    core::globals().setText(QStringLiteral("cCtmno"), QString(10, QLatin1Char(' ')));
    core::windowRegistry().open(QStringLiteral("ctmsfmt"));
    // Only the title, address and business number are filled in; the customer code in the header
    // is not changed.
    fillCustomer(core::globals().text(QStringLiteral("cCtmno")));
}

bool Outrecp::idnoLeft()
{
    const QString id = controls()->value(QStringLiteral("getkey4")).toString().trimmed();
    // An empty number passes. Otherwise its first eight characters must satisfy the check, and a
    // failure is answered with false after the message.
    if (id.isEmpty() || core::chkid(QStringLiteral("C"), id.left(8)))
        return true;
    ui::msgbox(QStringLiteral("W統一編號有錯"));
    return false;
}

bool Outrecp::amountLeft()
{
    store::Cursor* h = header();
    const double amount = controls()->value(QStringLiteral("getkey5")).toString().toDouble();
    // A tax other than 0 may have been typed on purpose, so it is not replaced here unless the
    // lock keeps the user from typing one. With a tax of 0, a taxed amount of 1000 gives 50 and
    // 1050.
    if (h->value(QStringLiteral("tax")).toDouble() == 0 || core::markIs(core::param::mark215_taxlock, "1"))
        setHeader(figuresOf(amount, copyType(), taxType()));
    return true;
}

// The typed tax is not compared with the rule: an amount of 1000 with a tax of 48 totals 1048.
bool Outrecp::taxLeft()
{
    store::Cursor* h = header();
    const double tax = controls()->value(QStringLiteral("getkey6")).toString().toDouble();
    h->replace(QStringLiteral("tamount"), h->value(QStringLiteral("amount")).toDouble() + tax);
    refreshForm();
    return true;
}

void Outrecp::goodsCellLeft(int column)
{
    store::Cursor* g = goods();
    // Other columns have no rule, and without a current line there is nothing to fill. The header
    // is not worked out again here, since it does not depend on the goods lines.
    if ((column != 1 && column != 3 && column != 5) || !g || g->eof() || g->bof())
        return;
    // The goods code (2nd column): a blank name and a blank unit take the goods master's
    // (blank when the code is not there; such a code is accepted), so that the printed
    // lines built from a typed line carry the unit the grid showed.
    if (column == 1) {
        QString name, spec;
        // The lookup runs only when the name is blank. It also gives a specification, which is not
        // used here.
        if (g->value(QStringLiteral("goodname")).toString().trimmed().isEmpty()
            && stockGoodsLookup()(g->value(QStringLiteral("goodno")).toString(), name, spec))
            g->replace(QStringLiteral("goodname"), name);
        if (g->value(QStringLiteral("unit")).toString().trimmed().isEmpty())
            if (const QString unit = masterUnitOf(g->value(QStringLiteral("goodno"))); !unit.isEmpty())
                g->replace(QStringLiteral("unit"), unit);
    } else {
        // Quantity (4th column) or unit price (6th): the line's amount only while it is 0.
        const double amount = keptOrComputedAmount(g->value(QStringLiteral("amount")).toDouble(),
                                                   g->value(QStringLiteral("tradeqty")).toDouble(),
                                                   g->value(QStringLiteral("saleprice")).toDouble(), m_decimals);
        // Written only when it differs. On a line with amount 0, a quantity of 4 at 25 stores 100;
        // changing the quantity to 5 afterwards leaves 100, because the amount is no longer 0.
        if (amount != g->value(QStringLiteral("amount")).toDouble())
            g->replace(QStringLiteral("amount"), amount);
    }
    refreshForm();
}

void Outrecp::printedCellLeft(int column)
{
    // Quantity (3rd column) or unit price (5th): the amount always, then the header.
    store::Cursor* p = printed();
    if ((column != 2 && column != 4) || !p || p->eof() || p->bof())
        return;
    // Unlike on the goods lines, an amount already there is replaced: 4 at 25 stores 100, and
    // changing the quantity to 5 stores 125.
    const double amount = lineAmount(p->value(QStringLiteral("tradeqty")).toDouble(), p->value(QStringLiteral("saleprice")).toDouble(), m_decimals);
    if (amount != p->value(QStringLiteral("amount")).toDouble())
        p->replace(QStringLiteral("amount"), amount);
    // Done even when the amount did not change, so the header matches the lines again after each
    // visit. It refreshes the form too.
    recomputeFromPrinted();
}

// The copy of a line: the next key of its counter (the counter raised with it) and the number
// after the last line's; the other lines keep their numbers and keys.
bool Outrecp::copyLine(store::Cursor& c, const QString& counter, QString* why)
{
    store::Cursor* h = header();
    if (!h)
        return false;
    // The counter holds the last key given out: at 7 the copy gets key 8, and 8 is written back at
    // the end.
    const int key = h->value(counter).toInt() + 1;
    const store::Cursor::Bookmark current = c.bookmark();
    double last = 0;
    // Without any line there is no bottom row, and the number stays at 0, which makes the next one
    // 1.
    if (c.goBottom())
        last = c.value(QStringLiteral("line_no")).toDouble();
    // The copy is made from the current line, so the cursor must be back on it first; otherwise
    // the last line would be copied.
    c.goToBookmark(current);
    // A refused copy returns before the counter is raised, so no key is used up, and the reason
    // goes back through `why`.
    if (!framework::appendChangedCopy(c, {{QStringLiteral("pkno"), key}, {QStringLiteral("line_no"), last + 1}}, why))
        return false;
    return h->replace(counter, key);
}

}  // namespace tav::invoices::windows
