/*
 * Runs the sales and purchase return windows from one class, with the differences held in a
 * declaration that make builds from a table of strings per side. The framework builds the boxes
 * and grid from that declaration, and their leave rules find the window again through of(). Line
 * rules write to the line cursor, setTotals carries the sums into the header cursor, and
 * refreshForm shows the result. A document number is previewed while a new document is being
 * filled in and taken only inside save, where m_save runs the checks and hooks. The global cBillno
 * passes a number to and from the windows opened here.
 */
#include "invoices/windows/return_document_window.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/xbrowse.h"
#include "invoices/stock_pulls.h"
#include "invoices/windows/cell_leave.h"
#include "invoices/windows/document_actions.h"
#include "invoices/windows/document_cells.h"
#include "invoices/windows/line_numbering.h"
#include "lookup/browse_rows.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QLineEdit>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

// Grid columns (0-based) that carry rules.
enum Column { InvoiceNo = 1, GoodsNo = 3, Quantity = 5, Price = 7, Amount = 8, TaxType = 9, Tax = 10 };

// The strings in which the two sides differ. kSales and kPurchase fill it by position, so a field
// added or moved here must be added or moved in both. Names of tables, fields and windows are read
// as Latin-1, captions and labels as UTF-8.
struct SideText {
    const char* name;
    const char* caption;
    // The header and line views that the window edits; storedHeader and storedLines name the
    // tables without the _v ending, used for the number look-up and the stock declaration.
    const char* header;
    const char* lines;
    const char* storedHeader;
    const char* storedLines;
    const char* stock;
    const char* numberPicker;
    const char* party;
    const char* partyLabel;
    const char* partyPicker;
    const char* partyTable;
    const char* partyOrder;
    const char* nameField;
    const char* nameLabel;
    // Labels of the amount, tax and tamount boxes, in that order.
    const char* totals[3];
    const char* kinds[2];
    const char* noteColumns[2];
};

std::vector<framework::GridColumn> lineColumns(const SideText& t, const Masks& masks)
{
    using C = framework::GridColumn;
    // A column's place in this list is the index used by the Column enum: recpno is 1, goodno 3,
    // tradeqty 5, saleprice 7, amount 8, taxmark 9 and tax 10. Inserting a column before any of
    // these shifts the cell rules and the cell editors unless the enum is changed with it.
    return {C{"line_no", "項次"},   C{"recpno", "發票號碼"},   C{"recpdate", "發票日期"}, C{"goodno", "產品代號"},
            C{"goodname", "名稱"},  C{"tradeqty", "數量", {}, masks.qty}, C{"unit", "單位"},
            C{"saleprice", "單價", {}, masks.price}, C{"amount", "金額", {}, masks.amount}, C{"taxmark", "稅別"},
            C{"tax", "稅金"},
            C{"tradeno", QString::fromUtf8(t.noteColumns[0])}, C{"line2_no", QString::fromUtf8(t.noteColumns[1])}};
}

// Builds the whole declaration of one side: the strings from the side's table, the remaining
// window and table names from the side itself. The table and the side are separate arguments, so a
// caller must pass a matching pair.
ReturnSideDecl make(const SideText& t, ReturnSide side)
{
    const Masks masks = Masks::of(Decimals::fromParameters());
    // Turns a bool method of the window into a leave rule for a box. The declaration exists before
    // any window does, so the rule looks the window up from the control each time it runs; a
    // control without such a window above it may be left freely.
    auto rule = [](bool (ReturnDocumentWindow::*step)()) {
        return [step](QWidget* c) {
            ReturnDocumentWindow* w = ReturnDocumentWindow::of(c);
            return !w || (w->*step)();
        };
    };
    // The amount and tax boxes share this rule. It recomputes the total and returns true in every
    // case, so it never holds the focus.
    auto totals = [](QWidget* c) {
        if (ReturnDocumentWindow* w = ReturnDocumentWindow::of(c))
            w->totalsLeft();
        return true;
    };
    ReturnSideDecl d;
    d.side = side;
    d.partyField = QLatin1String(t.party);
    d.nameField = QLatin1String(t.nameField);
    const bool sales = side == ReturnSide::Sales;
    // The table in which cellLeft looks up the date of the invoice that a line refers to.
    d.invoiceTable = sales ? QStringLiteral("outrecp") : QStringLiteral("inprecp");
    d.pullWindow = sales ? QStringLiteral("obrecpform") : QStringLiteral("ipbrecpform");
    d.pullSource = sales ? PullSource::SalesReturns : PullSource::PurchaseReturns;
    d.pullCaption = sales ? QStringLiteral("銷退轉入") : QStringLiteral("進退轉入");
    d.search = sales ? QStringLiteral("obrecpsfmt") : QStringLiteral("ipbrecpsfmt");
    d.browse = sales ? QStringLiteral("lookobrbrs") : QStringLiteral("lookipbrbrs");
    d.print = sales ? QStringLiteral("pobrecpform") : QStringLiteral("pipbrecpform");
    // The boxes take grid rows 0 to 4; the constructor puts its two buttons in row 5, so a further
    // row of boxes here means moving them. The methods below reach the boxes by the names given
    // here, such as fgetkey1 for the document number and fgetkey3 for the party.
    d.record = framework::RecordDecl{
        .name = QLatin1String(t.name),
        .caption = QString::fromUtf8(t.caption),
        .header = QLatin1String(t.header),
        .mainkey = QStringLiteral("billno"),
        .items = {{.view = QLatin1String(t.lines), .columns = lineColumns(t, masks), .browmark = "1111111101000"}},
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "序        號", .field = "billno",
             .lookup = {.picker = QLatin1String(t.numberPicker), .table = QLatin1String(t.storedHeader),
                        .order = QLatin1String(t.storedHeader) + QLatin1Char('n'), .key = "billno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            {.kind = ControlKind::getkey, .name = "datadate", .label = "日        期", .field = "datadate",
             .leave = rule(&ReturnDocumentWindow::dateLeft), .place = {.row = 0, .column = 1}},
            {.kind = ControlKind::fgetkey, .name = "fgetkey2", .label = "公司代號", .field = "titleno",
             .lookup = {.picker = "seekcompany", .table = "company", .order = "companyn", .key = "titleno"},
             .place = {.row = 0, .column = 2}},
            {.kind = ControlKind::fgetkey, .name = "fgetkey3", .label = QString::fromUtf8(t.partyLabel),
             .field = QLatin1String(t.party), .leave = rule(&ReturnDocumentWindow::partyLeft),
             .lookup = {.picker = QLatin1String(t.partyPicker), .table = QLatin1String(t.partyTable),
                        .order = QLatin1String(t.partyOrder), .key = QLatin1String(t.party), .exitcond = true},
             .place = {.row = 1, .column = 0}},
            {.kind = ControlKind::getkey, .name = QLatin1String(t.nameField), .label = QString::fromUtf8(t.nameLabel),
             .field = QLatin1String(t.nameField), .place = {.row = 1, .column = 1, .columnSpan = 2}},
            {.kind = ControlKind::getkey, .name = "addressr", .label = "發票地址", .field = "addressr",
             .place = {.row = 2, .column = 0, .columnSpan = 2}},
            {.kind = ControlKind::getkey, .name = "idno", .label = "統一編號", .field = "idno",
             .place = {.row = 2, .column = 2}},
            {.kind = ControlKind::opkey, .name = "recptype", .label = "發票種類", .field = "recptype",
             .items = copyTypeCaptions(),
             .place = {.row = 3, .column = 0, .columnSpan = 2}},
            {.kind = ControlKind::opkey, .name = "datatype", .label = "單據類別", .field = "datatype",
             .items = {QString::fromUtf8(t.kinds[0]), QString::fromUtf8(t.kinds[1])}, .place = {.row = 3, .column = 2}},
            {.kind = ControlKind::getkey, .name = "amount", .label = QString::fromUtf8(t.totals[0]), .field = "amount",
             .mask = masks.amount, .leave = totals, .place = {.row = 4, .column = 0}},
            {.kind = ControlKind::getkey, .name = "tax", .label = QString::fromUtf8(t.totals[1]), .field = "tax",
             .mask = "9999999999", .leave = totals, .place = {.row = 4, .column = 1}},
            {.kind = ControlKind::getkey, .name = "tamount", .label = QString::fromUtf8(t.totals[2]), .field = "tamount",
             .mask = masks.amount, .place = {.row = 4, .column = 2}},
        },
        .helpBar = true,
    };
    // What save and delete work from. The first entry of lines must be the grid's own view, since
    // lines() takes its cursor from there.
    d.document = DocumentDecl{
        .header = QLatin1String(t.header),
        .numberField = QStringLiteral("billno"),
        .dateField = QStringLiteral("datadate"),
        .lines = {{.view = QLatin1String(t.lines)}},
        .stock = {.table = QLatin1String(t.stock), .lineView = QLatin1String(t.lines),
                  .storedLines = QLatin1String(t.storedLines), .lineValue = true, .refuseTaken = true},
        .name = QStringLiteral("折讓單"),
    };
    return d;
}

const SideText kSales{"obrecp", "銷退發票管理系統", "obrecp_v", "obritem_v", "obrecp", "obritem", "obitem", "seekobrecp",
                      "ctmno", "客戶代號", "seekctm", "ctm", "ctmn", "ctmname", "發票抬頭",
                      {"未稅合計", "稅金合計", "含稅合計"}, {"銷退", "銷貨折讓"}, {"銷退單號", "銷退項次"}};
const SideText kPurchase{"ipbrecp", "進退發票管理系統", "ipbrecp_v", "ipbritem_v", "ipbrecp", "ipbritem", "ibitem",
                         "seekipbrecp", "supno", "廠商代號", "seeksup", "sup", "supn", "supname", "廠商名稱",
                         {"貨品金額", "稅        金", "發票金額"}, {"進退", "進貨折讓"}, {"進退單號", "進退項次"}};

}  // namespace

// The declaration is a single object, filled again on each call, so an earlier reference also sees
// the new values. A window copies it into m_side and is not touched there by later calls.
const ReturnSideDecl& salesReturnDecl()
{
    static ReturnSideDecl d;
    d = make(kSales, ReturnSide::Sales);   // the masks follow the parameters of the moment
    return d;
}

const ReturnSideDecl& purchaseReturnDecl()
{
    // Kept apart from the sales object, so that building one side leaves the other as it was.
    static ReturnSideDecl d;
    d = make(kPurchase, ReturnSide::Purchase);
    return d;
}

// Climbs from the control itself through its parents to the first return window, and gives null
// when there is none.
ReturnDocumentWindow* ReturnDocumentWindow::of(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* r = qobject_cast<ReturnDocumentWindow*>(w))
            return r;
    return nullptr;
}

// The base class builds the boxes and the grid from the record declaration first, so the body can
// already look them up to add buttons, cell editors and toolbar actions.
ReturnDocumentWindow::ReturnDocumentWindow(const ReturnSideDecl& decl)
    : RecordWindow(decl.record), m_side(decl), m_save(decl.document), m_pull(new framework::scmdbtn(this)),
      m_calendar(addCalendarButton(QStringLiteral("datadate"), false))
{
    core::Init(2);
    // cBillno starts empty, so that a number left by another window is not taken for one of this
    // window's documents. Print writes it, and search and browse are given its name.
    core::globals().setText(QStringLiteral("cBillno"), QString());
    publishDecimals();

    m_pull->setObjectName(QStringLiteral("Scmdbtn1"));
    m_pull->setText(m_side.pullCaption);
    controlGrid()->addWidget(m_pull, 5, 0);
    connect(m_pull, &QPushButton::clicked, this, [this] { pull(); });
    m_calendar->setObjectName(QStringLiteral("Scmdbtn2"));
    controlGrid()->addWidget(m_calendar, 5, 1);

    if (framework::xbrowse* g = grid()) {
        g->setColumnEditor(GoodsNo, goodsCell());
        g->setColumnEditor(TaxType, taxTypeCell());
        // The grid helpers get editing() as a function and not as a value, because the window's
        // state changes after this point and must be asked each time.
        numberLinesOnEntry(g, [this] { return editing(); });
        ruleCellsOnLeave(g, [this] { return editing(); }, [this](int column) { cellLeft(column); });
        // The grid shows its rows anew after every line it makes.
        connect(g->model(), &QAbstractItemModel::modelReset, this, [this] { typeNewLines(); });
    }

    // newDocument overwrites fields of whichever header record is current, so the toolbar's own
    // New step has to come first.
    toolbar()->setClick(framework::cmdmenu::New, [this] {
        toolbar()->step(framework::cmdmenu::New);
        newDocument();
    });
    // Save and Delete do not call the toolbar's step here, unlike New and Abort: save ends in
    // settleSave, and remove leaves everything to deleteDocument.
    toolbar()->setClick(framework::cmdmenu::Save, [this] { save(); });
    toolbar()->setClick(framework::cmdmenu::Delete, [this] { remove(); });
    // The save object can still hold a number from an attempt that did not go through. It is
    // dropped here so that the next document does not pick it up.
    toolbar()->setClick(framework::cmdmenu::Abort, [this] {
        m_save.forgetNumber();
        toolbar()->step(framework::cmdmenu::Abort);
    });
    toolbar()->seekprg = [this] { search(); };
    toolbar()->printprg = [this] {
        // The print window opens on the number shown in the box, handed over through cBillno,
        // which must therefore be set before the window is opened.
        core::globals().setText(QStringLiteral("cBillno"), controls()->value(QStringLiteral("fgetkey1")).toString());
        framework::openFrom(this, m_side.print);
    };
    navigator()->setBrowseAction([this] {
        navigator()->browse(m_side.browse, QStringLiteral("cBillno"), QString(10, QLatin1Char(' ')),
                            [this](store::DataSession& s, const QString& alias) {
                                return lookup::browseRows(s, m_side.browse, alias);
                            });
    });
    refreshForm();
}

// True while a document is being entered or changed. The rules that write to the header or the
// lines without a key press in a cell test it first, so that leaving a box while merely viewing
// changes nothing.
bool ReturnDocumentWindow::editing() const { return pcondflag == framework::COND_NEW || pcondflag == framework::COND_EDIT; }

// The cursor behind the grid. It can be null, and callers test for that. The cast is there because
// session() is reached from a const method.
store::Cursor* ReturnDocumentWindow::lines() const
{
    return const_cast<ReturnDocumentWindow*>(this)->session().cursor(m_side.document.lines.front().view);
}

// A line the grid has just made holds nothing but its number: it takes tax type 1 (taxable),
// so that its tax follows its figures from the first one typed.
void ReturnDocumentWindow::typeNewLines()
{
    store::Cursor* l = lines();
    if (!editing() || !l)
        return;
    const int taxmark = l->fieldIndex(QStringLiteral("taxmark"));
    if (taxmark < 0)
        return;
    // Tests a held row without moving the cursor to it. One field that differs from its blank
    // value is enough to make the row count as used, so a line that someone has begun, or that was
    // pulled, keeps its tax type.
    auto blank = [l](int held) {
        for (int f = 0; f < int(l->fields().size()); ++f) {
            const store::FieldDef& d = l->fields()[size_t(f)];
            if (d.name == QLatin1String("line_no") || d.name == QLatin1String("billno") || d.name == QLatin1String("datadate"))
                continue;   // the number and what the save copies from the header
            if (!store::sameValue(d, l->heldValue(held, f), store::blankValue(d)))
                return false;
        }
        return true;
    };
    // Writing needs the cursor on the row, so the current place is kept here and restored after
    // the loop; otherwise the user's current line would jump.
    const store::Cursor::Bookmark at = l->bookmark();
    bool moved = false;
    for (int held = 0; held < l->heldCount(); ++held) {
        if (!l->heldShown(held) || !blank(held))
            continue;
        // goToHeld must stand to the left of the ||. The other way round, it would be skipped once
        // moved is true, and every later blank line would leave the cursor on the first one.
        moved = l->goToHeld(held) || moved;
        // Only rows added in this session are typed; a blank line that came from storage stays as
        // it was saved.
        if (l->rowState() == store::RowState::Appended)
            l->replace(taxmark, 1);
    }
    if (moved)
        l->goToBookmark(at);
}

// Gives 0 when there is no header record to read. The tax rules of the line cells take this value.
int ReturnDocumentWindow::copyType() const
{
    const store::Cursor* h = header();
    return h && !h->eof() ? h->value(QStringLiteral("recptype")).toInt() : 0;
}

// Fills in a fresh header: copy type 1, today's date and, depending on the numbering mode, a
// number. With serial numbering the preview appears at once; with numbering per day or per month
// it waits for the date, so the focus goes there and dateLeft continues.
void ReturnDocumentWindow::newDocument()
{
    store::Cursor* h = header();
    if (!h)
        return;
    m_save.forgetNumber();
    auto* number = controls()->control<framework::fgetkey>(QStringLiteral("fgetkey1"));
    const ReturnMode mode = returnMode(m_side.side);
    const QDate today = QDate::currentDate();
    h->replace(QStringLiteral("recptype"), 1);
    h->replace(QStringLiteral("datadate"), today);
    // The number can be entered by hand only in the typed mode; in the other modes it comes from
    // returnNumber.
    number->Text1->setEnabled(mode == ReturnMode::Typed);
    if (mode == ReturnMode::Serial)
        h->replace(QStringLiteral("billno"), returnNumber(m_side.side, today, false));
    refreshForm();
    if (mode == ReturnMode::PerDay || mode == ReturnMode::PerMonth)
        framework::focusController().moveFocusTo(controls()->entryWidget(QStringLiteral("datadate")));
}

bool ReturnDocumentWindow::dateLeft()
{
    const ReturnMode mode = returnMode(m_side.side);
    // Only a new document numbered per day or per month takes its number from the date. Changing
    // the date of a stored document leaves its number alone.
    if (pcondflag != framework::COND_NEW || (mode != ReturnMode::PerDay && mode != ReturnMode::PerMonth))
        return true;
    const QDate date = core::textDate(controls()->value(QStringLiteral("datadate")).toString().trimmed());
    if (!date.isValid()) {
        // OK keeps the focus in the date box; Cancel goes on without a number.
        return ui::msgbox(emptyDateMessage(m_side.side)) != ui::IDOK;
    }
    previewNumber();
    return true;
}

// Shows the number the date would give without taking it: the last argument of returnNumber is
// false here and true in takeNumber. An unreadable date leaves the old number in place.
void ReturnDocumentWindow::previewNumber()
{
    store::Cursor* h = header();
    const QDate date = core::textDate(controls()->value(QStringLiteral("datadate")).toString().trimmed());
    if (!h || !date.isValid())
        return;
    h->replace(QStringLiteral("billno"), returnNumber(m_side.side, date, false));
    // The box is filled from the header and not from the fresh number, so that it shows the value
    // as the record holds it.
    controls()->setValue(QStringLiteral("fgetkey1"), h->value(QStringLiteral("billno")));
}

// Fills the party's details from its code and lets the focus go in every case, even for an unknown
// code. For sales these are the name, address and tax number; for purchases only the name.
bool ReturnDocumentWindow::partyLeft()
{
    store::Cursor* h = header();
    if (!editing() || !h)
        return true;
    const QString code = trimmedText(controls()->value(QStringLiteral("fgetkey3")));
    const bool sales = m_side.side == ReturnSide::Sales;
    // An emptied code clears the supplier's name, while on the sales side a name already typed
    // stays.
    if (code.isEmpty()) {
        if (!sales) {
            h->replace(m_side.nameField, QString());
            controls()->setValue(m_side.nameField, QString());
        }
        return true;
    }
    // Should a code be on file more than once, the row with the lowest _rid counts. The order of
    // the selected columns must match the fields list further down, because values and fields are
    // paired by position.
    const QString sql = sales
        ? QStringLiteral("SELECT ctmname, addressr, idno FROM st.ctm WHERE ctmno = ? ORDER BY _rid LIMIT 1")
        : QStringLiteral("SELECT supname FROM st.sup WHERE supno = ? ORDER BY _rid LIMIT 1");
    QSqlQuery& q = store::connection().prepared(sql);
    q.addBindValue(code);
    QVariantList found;
    if (q.exec() && q.next())
        for (int i = 0; i < (sales ? 3 : 1); ++i)
            found << q.value(i);
    // The query is held by the connection and only borrowed here, so its result is closed before a
    // message can open. A query that fails also leaves found empty and is treated like an unknown
    // code.
    q.finish();
    if (found.isEmpty()) {
        // A customer not on file is accepted silently; a supplier with the look-up's message.
        if (!sales)
            ui::msgbox(QStringLiteral("S資料不在檔內"));
        return true;
    }
    const QStringList fields = sales ? QStringList{m_side.nameField, QStringLiteral("addressr"), QStringLiteral("idno")}
                                     : QStringList{m_side.nameField};
    // Both the record and the box are set, since a change to the cursor alone would not show until
    // the form is refreshed.
    for (int i = 0; i < fields.size(); ++i) {
        h->replace(fields[i], found[i]);
        controls()->setValue(fields[i], found[i]);
    }
    return true;
}

// Adds up the header's own two figures and ignores the lines: amount 1000 and tax 50 give a
// tamount of 1050. A later setTotals replaces all three with the sums of the lines.
void ReturnDocumentWindow::totalsLeft()
{
    store::Cursor* h = header();
    if (!editing() || !h)
        return;
    const double tamount = h->value(QStringLiteral("amount")).toDouble() + h->value(QStringLiteral("tax")).toDouble();
    h->replace(QStringLiteral("tamount"), tamount);
    controls()->setValue(QStringLiteral("tamount"), h->value(QStringLiteral("tamount")));
}

// Writes the line sums to the header cursor only; the callers that want them on screen refresh the
// form afterwards. With keptOnly the sum leaves out lines that the save will drop, so the stored
// totals match the stored lines.
void ReturnDocumentWindow::setTotals(bool keptOnly)
{
    store::Cursor* h = header();
    store::Cursor* l = lines();
    if (!h || !l)
        return;
    const LineSums s = sumLines(*l, keptOnly);
    h->replace(QStringLiteral("amount"), s.amount);
    h->replace(QStringLiteral("tax"), s.tax);
    h->replace(QStringLiteral("tamount"), s.amount + s.tax);
}

// Applies the rule of the cell just left to the current line. Columns without a rule return
// straight from the default case and so skip the refresh at the end.
void ReturnDocumentWindow::cellLeft(int column)
{
    store::Cursor* l = lines();
    if (!l || l->eof() || l->bof())
        return;
    const bool purchase = m_side.side == ReturnSide::Purchase;
    switch (column) {
    case InvoiceNo: {
        const QString number = trimmedText(l->value(QStringLiteral("recpno")));
        const QDate found = QDate::fromString(
            store::connection()
                .scalar(QStringLiteral("SELECT recpdate FROM %1.%2 WHERE recpno = ? ORDER BY _rid LIMIT 1")
                            .arg(store::Connection::schemaOf(QStringLiteral("tax")), m_side.invoiceTable),
                        {number})
                .toString(),
            Qt::ISODate);
        // The sales side fills an empty date only; the purchase side always takes the
        // invoice's date, or empties it when the invoice is not on file.
        if (purchase || !l->value(QStringLiteral("recpdate")).toDate().isValid())
            l->replace(QStringLiteral("recpdate"), found);
        break;
    }
    case GoodsNo: {
        const QString goodno = trimmedText(l->value(QStringLiteral("goodno")));
        // An empty code leaves the name alone, so a line can carry a name typed by hand without a
        // goods code.
        if (!goodno.isEmpty())
            l->replace(QStringLiteral("goodname"),
                       store::connection()
                           .scalar(QStringLiteral("SELECT goodname FROM st.goods WHERE goodno = ? ORDER BY _rid LIMIT 1"), {goodno})
                           .toString());
        break;
    }
    case Quantity:
    case Price:
    case Amount:
    case TaxType:
    case Tax: {
        static const std::map<int, ReturnCell> cells{{Quantity, ReturnCell::Quantity}, {Price, ReturnCell::Price},
                                                     {Amount, ReturnCell::Amount},     {TaxType, ReturnCell::TaxType},
                                                     {Tax, ReturnCell::Tax}};
        ReturnLine line{l->value(QStringLiteral("tradeqty")).toDouble(), l->value(QStringLiteral("saleprice")).toDouble(),
                        l->value(QStringLiteral("amount")).toDouble(), l->value(QStringLiteral("taxmark")).toInt(),
                        l->value(QStringLiteral("tax")).toDouble()};
        // The rule receives the whole line as it stands and the column that was left, since the
        // same figures lead to different results depending on which was typed last. Only amount
        // and tax are taken back; quantity, price and tax type stay as entered. The cells map must
        // list each column named in the case labels, because at() throws for a missing one.
        line = afterReturnCell(m_side.side, cells.at(column), line, copyType(), Decimals::fromParameters());
        l->replace(QStringLiteral("amount"), line.amount);
        l->replace(QStringLiteral("tax"), line.tax);
        setTotals();
        break;
    }
    default:
        return;
    }
    refreshForm();
}

// Replaces the document's lines with those chosen in the side's pull window. The header's party
// and copy type go along with the request, so they should be filled in before pulling.
void ReturnDocumentWindow::pull()
{
    store::Cursor* h = header();
    store::Cursor* l = lines();
    if (!editing() || !h || !l)
        return;
    PullRequest request;
    request.source = m_side.pullSource;
    request.party = trimmedText(h->value(m_side.partyField));
    request.recptype = h->value(QStringLiteral("recptype")).toInt();
    request.decimals = Decimals::fromParameters();
    const auto pulled = askAndPull(this, m_side.pullWindow, request);
    // No result at all ends the step silently, whereas a result without lines brings a message. In
    // both cases the present lines stay.
    if (!pulled)
        return;
    if (pulled->empty()) {
        ui::msgbox(QStringLiteral("W沒有資料"));
        return;
    }
    if (!replaceLines(*l, *pulled, /*withTaxes=*/true))
        return;
    setTotals();
    refreshForm();
}

// Runs as a hook of the save of a new document, after save has made sure that there is a header.
// Returning false stops the save. In the typed mode number is left untouched, as the header
// already holds what the user entered.
bool ReturnDocumentWindow::takeNumber(QString& number)
{
    const ReturnMode mode = returnMode(m_side.side);
    if (mode == ReturnMode::Typed)
        return true;
    const QDate date = header()->value(QStringLiteral("datadate")).toDate();
    // Serial numbers do not depend on the date, so an empty one is refused only for numbering per
    // day or per month. The message is the one dateLeft shows, with its first character replaced
    // by W, as in this window's other refusals.
    if (mode != ReturnMode::Serial && !date.isValid()) {
        ui::msgbox(QStringLiteral("W") + emptyDateMessage(m_side.side).mid(1));
        return false;
    }
    number = returnNumber(m_side.side, date, true);
    if (number.isEmpty())
        return false;   // the counter has said why
    // The number now taken replaces the previewed one in the header. The two need not be equal, so
    // nothing should rely on the preview.
    header()->replace(QStringLiteral("billno"), number);
    return true;
}

// Checks only a new document in the typed mode; a number made of blanks counts as missing. In the
// other modes the number may still be open at this point, because takeNumber supplies it.
bool ReturnDocumentWindow::numberPresent()
{
    if (returnMode(m_side.side) != ReturnMode::Typed || pcondflag != framework::COND_NEW)
        return true;
    if (!trimmedText(header()->value(QStringLiteral("billno"))).isEmpty())
        return true;
    ui::msgbox(QStringLiteral("W序號沒有輸入"));
    return false;
}

void ReturnDocumentWindow::save()
{
    store::Cursor* h = header();
    if (!h || !editing())
        return;
    // The state is read before the save runs, and the same value then serves the hooks, the run
    // and settleSave, so that all of them agree on whether the document was new.
    const bool wasNew = pcondflag == framework::COND_NEW;
    // The totals come from the lines that are kept (a line numbered 0 is dropped).
    setTotals(true);
    SaveHooks hooks;
    hooks.checks = [this] { return numberPresent(); };
    // A changed document gets no such hook and therefore keeps its number.
    if (wasNew)
        hooks.takeNumber = [this](QString& number) { return takeNumber(number); };
    hooks.refuseInside = newNumberRefusal(m_side.document, wasNew);
    const SaveOutcome outcome = m_save.run(session(), wasNew, hooks);
    // A number refused as already on file (a counter set back) is not tried again.
    if (outcome.end == SaveEnd::Refused && outcome.message == kNumberOnFile)
        m_save.forgetNumber();
    settleSave(*this, m_side.document, outcome, wasNew);
}

void ReturnDocumentWindow::remove() { deleteDocument(*this, m_side.document); }

void ReturnDocumentWindow::search() { searchAndGo(*this, m_side.search, QStringLiteral("cBillno"), QStringLiteral("billno")); }

// The factories call the declaration functions when a window is built, not at registration, so
// each window gets the number masks that apply when it is opened.
void registerReturnDocumentWindows(core::WindowRegistry& registry)
{
    registry.addForm<ReturnDocumentWindow>(QStringLiteral("obrecp"), core::WindowMode::Modeless,
                                   [](const core::WindowArgs&) { return new ReturnDocumentWindow(salesReturnDecl()); });
    registry.addForm<ReturnDocumentWindow>(QStringLiteral("ipbrecp"), core::WindowMode::Modeless,
                                   [](const core::WindowArgs&) { return new ReturnDocumentWindow(purchaseReturnDecl()); });
}

}  // namespace tav::invoices::windows
