/*
 * Declares the customer and supplier records and runs both in one window class. Small helpers
 * build the control declarations, customerDecl and supplierDecl assemble them, and PartnerWindow
 * reads the declaration it is given, skipping extras whose controls the record lacks. Toolbar
 * clicks are wrapped so that the address buttons are enabled for New and Edit and disabled for
 * Save and Abort. Search hands its key back through a global text, which goToKey uses to move the
 * header cursor. Leave rules run on single boxes and decide by their result whether the focus may
 * go.
 */
#include "master/windows/ctm_sup.h"

#include "core/chkid.h"
#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/base/window_access.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/forms/control_table.h"
#include "framework/forms/field_binding.h"
#include "framework/rules/fixed_width.h"
#include "lookup/browse_rows.h"
#include "master/windows/code_name_list.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tav::master::windows {

namespace {

using framework::ControlDecl;
using framework::ControlKind;

const QString kPhrases = QStringLiteral("seekphra");
const CodeTable kSales{"sales", "salesno", "salesname"};

// With phrases set, the box offers the phrase picker; otherwise the picker stays as boundBox made
// it.
ControlDecl text(const char* field, const char* label, int row, int column, bool phrases = false)
{
    ControlDecl d = framework::boundBox(field, label, row, column);
    if (phrases)
        d.picker = kPhrases;
    return d;
}

// A box over the row's width, beside the column of the address buttons.
ControlDecl wide(ControlDecl d)
{
    // Columns 0 to 2 go to the box, which leaves column 3, kButtonColumn, free for the address
    // button. A wider span would run under the button.
    d.place.columnSpan = 3;
    return d;
}

// A multi-line box that takes the full width and has the phrase picker without being asked.
ControlDecl memo(const char* field, const char* label, int row, int column)
{
    return {.kind = ControlKind::textget, .name = QString::fromLatin1(field), .label = QString::fromUtf8(label),
            .field = QString::fromLatin1(field), .picker = kPhrases, .place = {.row = row, .column = column, .columnSpan = 3}};
}

// The control is called fgetkey1 for both twins, while field and lookup key are the same column:
// ctmno for customers, supno for suppliers. It takes row 0, column 0, so the short name beside it
// starts at column 2.
ControlDecl key(const char* field, const char* label, const char* picker, const char* table, const char* order)
{
    return {.kind = ControlKind::fgetkey, .name = QStringLiteral("fgetkey1"), .label = QString::fromUtf8(label),
            .field = QString::fromLatin1(field),
            .lookup = {.picker = QString::fromLatin1(picker), .table = QString::fromLatin1(table),
                       .order = QString::fromLatin1(order), .key = QString::fromLatin1(field), .mainkey = true},
            .place = {.row = 0, .column = 0}};
}

ControlDecl businessNumber(int row, int column)
{
    ControlDecl d = text("idno", "統一編號", row, column);
    d.leave = businessNumberLeave;
    return d;
}

ControlDecl payType(int row)
{
    return {.kind = ControlKind::opkey, .name = QStringLiteral("paytype"), .label = QStringLiteral("付款方式"),
            .field = QStringLiteral("paytype"), .items = {QStringLiteral("貨到"), QStringLiteral("月結")},
            .place = {.row = row, .column = 0}};
}

ControlDecl spinner(const char* field, const char* label, const char* mask, int row, int column)
{
    // The width is the number of mask characters, 3 for "999" and 2 for "99". The limits are set
    // apart from this in the PartnerWindow constructor and have to fit the mask.
    return {.kind = ControlKind::spin, .name = QString::fromLatin1(field), .label = QString::fromUtf8(label),
            .field = QString::fromLatin1(field), .width = int(qstrlen(mask)), .mask = QString::fromLatin1(mask),
            .place = {.row = row, .column = column}};
}

// The column beside a box where its address button stands.
constexpr int kButtonColumn = 3;

// Same-name warning of the customer name: the first stored customer of that name.
bool customerNameLeave(QWidget* box)
{
    // The typed name is cut to a Big5 length of 50, in which a Chinese character counts two, so 25
    // of them fit. It is then trimmed at the right to compare equal with rtrim(ctmname).
    const QString name = framework::rightTrimmed(text::big5Left(framework::ControlSet::valueOf(box).toString(), 50));
    const QVariant code = store::connection().scalar(
        QStringLiteral("SELECT ctmno FROM ctm WHERE rtrim(ctmname) = ? ORDER BY rowid LIMIT 1"), {QStringLiteral("") + name});
    if (code.isValid() && !code.isNull())
        ui::msgbox(QStringLiteral("S 有相同之客戶名稱,客戶代號為 ") + code.toString());
    return true;   // never blocks
}

}  // namespace

bool businessNumberLeave(QWidget* box)
{
    // Trimming first makes a box of blanks count as empty, so it passes without reaching chkid.
    const QString number = framework::ControlSet::valueOf(box).toString().trimmed();
    if (number.isEmpty() || core::chkid(QStringLiteral("C"), number))
        return true;
    ui::msgbox(QStringLiteral("W統一編號有錯"));
    return false;
}

const PartnerDecl& customerDecl()
{
    // Static because PartnerWindow keeps a reference to the declaration and reads it in later
    // clicks; a temporary would be gone by then.
    static const PartnerDecl d{
        .record = {
            .name = "ctm",
            .caption = "客戶基本資料管理系統",
            .header = "ctm",
            .headerOrder = "ctmn",
            .mainkey = "ctmno",
            .controls = {
                key("ctmno", "客戶代號", "seekctm", "ctm", "ctmn"), text("shortname", "簡        稱", 0, 2),
                [] {
                    // A lambda called on the spot lets one declaration be altered inside the
                    // initialiser list, here to add the same-name rule.
                    ControlDecl n = wide(text("ctmname", "客戶名稱", 1, 0, true));
                    n.leave = customerNameLeave;
                    return n;
                }(),
                wide(text("addressr", "發票地址", 2, 0)), wide(text("addressc", "公司地址", 3, 0)),
                wide(text("addresss", "送貨地址 1", 4, 0)), wide(text("addresss2", "2", 5, 0)),
                wide(text("addresss3", "3", 6, 0)),
                businessNumber(7, 0), text("president", "負責人", 7, 2),
                text("attention", "聯絡人", 8, 0), text("mobtel", "行    動", 8, 2),
                text("tel1", "電        話", 9, 0), text("tel2", "/", 9, 2),
                text("fax1", "傳        真", 10, 0), text("fax2", "/", 10, 2),
                wide(text("email", "E_MAIL", 11, 0)), payType(12), spinner("payday", "天期票", "999", 12, 2),
                spinner("debtday", "結 帳 日", "99", 13, 0), text("credit", "信用額度", 13, 2),
                [] {
                    ControlDecl u = text("usecredit", "使用額度", 14, 0);
                    // The box keeps its field, so the stored amount is still shown.
                    u.kind = ControlKind::stextbox;   // read-only: the documents keep it
                    return u;
                }(),
                text("areano", "郵遞區號", 14, 2), text("discrate", "折       數", 15, 0),
                [] {
                    ControlDecl o = text("outside", "盤商等級", 15, 2);
                    // The mask leaves room for one digit; the constructor puts the hint about the
                    // range beside the box.
                    o.mask = QStringLiteral("9");
                    return o;
                }(),
                {.kind = ControlKind::combo, .name = "salesno", .label = "業務代號", .field = "salesno",
                 .place = {.row = 16, .column = 0}},
                {.kind = ControlKind::stextbox, .name = "salesname", .place = {.row = 16, .column = 1}},
                text("placeno", "區  域  別", 17, 0), text("taccount", "帳    號", 17, 2),
                memo("tbkname", "往來銀行", 18, 0), memo("rem", "備        註", 19, 0),
            },
            .viewdbf = false,
            .scrollControls = true,
            .helpBar = true,
            .keyRequired = true,
        },
        .handBack = "cCtmno",
        .query = "ctmsfmt",
        .browse = "lookctmbrs",
        .list = "pctm",
        .nameField = "ctmname",
        .sameNameWarning = true,
        .addresses = {"addressr", "addressc", "addresss", "addresss2", "addresss3"},
        .newResets = {"outside"},
    };
    return d;
}

const PartnerDecl& supplierDecl()
{
    // Shares the helpers and the static lifetime of the customer declaration. It names no
    // newResets, and it has no salesman, credit or discount boxes, so the constructor passes over
    // the parts that serve them.
    static const PartnerDecl d{
        .record = {
            .name = "sup",
            .caption = "廠商基本資料管理系統",
            .header = "sup",
            .headerOrder = "supn",
            .mainkey = "supno",
            .controls = {
                key("supno", "廠商代號", "seeksup", "sup", "supn"), text("shortname", "簡        稱", 0, 2),
                wide(text("supname", "廠商名稱", 1, 0)),
                wide(text("addressr", "發票地址", 2, 0, true)), wide(text("addressc", "公司地址", 3, 0, true)),
                wide(text("addresss", "工廠地址", 4, 0, true)),
                businessNumber(5, 0), text("president", "負責人", 5, 2),
                text("attention", "聯絡人", 6, 0), text("mobtel", "行    動", 6, 2),
                text("tel1", "電        話", 7, 0, true), text("tel2", "/", 7, 2, true),
                text("fax1", "傳        真", 8, 0, true), text("fax2", "/", 8, 2, true),
                wide(text("email", "E_MAIL", 9, 0)), payType(10), spinner("payday", "天期票", "999", 10, 2),
                spinner("debtday", "結 帳 日", "99", 11, 0), text("areano", "郵遞區號", 11, 2),
                memo("rem", "備        註", 12, 0),
            },
            .viewdbf = false,
            .scrollControls = true,
            .helpBar = true,
            .keyRequired = true,
        },
        .handBack = "cSupno",
        .query = "supssfmt",
        .browse = "looksupbrs",
        .list = "psup",
        .nameField = "supname",
        .addresses = {"addressr", "addressc", "addresss"},
    };
    return d;
}

// One constructor serves both twins: the parts for customers alone test for their control first.
// The declaration must outlive the window, since only a reference is stored.
PartnerWindow::PartnerWindow(const PartnerDecl& decl) : RecordWindow(decl.record), m_partner(decl)
{
    // The days of payday run from 0 to 999 and those of debtday from 0 to 31. Wrapping one side in
    // string_view makes the test compare the text and not the pointers.
    for (const char* field : {"payday", "debtday"})
        if (auto* s = controls()->control<framework::spin>(QString::fromLatin1(field)))
            s->setRange(0, field == std::string_view("payday") ? 999 : 31);
    if (auto* salesname = controls()->entryWidget(QStringLiteral("salesname")))
        salesname->setEnabled(false);
    // The used credit is the documents' to keep: shown, never typed, in every state.
    if (auto* used = qobject_cast<QLineEdit*>(controls()->entryWidget(QStringLiteral("usecredit")))) {
        used->setReadOnly(true);
        // The predicate answers false whatever it is passed, so joining the focus controller does
        // not make the box writable when the window's state changes.
        framework::focusController().join(used, [](int) { return false; });
    }
    // The hints beside the discount and the dealer level.
    const struct {
        const char* field;
        const char* hint;
        int column;
    } hints[] = {{"discrate", "％ ", 1}, {"outside", "(0～ 5)", kButtonColumn}};
    // The hint of outside shares column 3 with the address buttons without a clash, because it
    // stands in row 15 and the buttons in rows 2 to 6. Suppliers have neither box and get no hint.
    for (const auto& h : hints)
        if (const framework::ControlDecl* box = controls()->declOf(QString::fromLatin1(h.field)))
            controlGrid()->addWidget(new framework::slabel(this, QString::fromUtf8(h.hint)), box->place.row, h.column);

    // Each name in addresses must also be a declared control, since its row is read without a null
    // test. Customers get five buttons in rows 2 to 6, suppliers three in rows 2 to 4.
    for (const QString& field : decl.addresses) {
        const framework::ControlDecl* box = controls()->declOf(field);
        auto* b = new framework::scmdbtn(this);
        b->setObjectName(QStringLiteral("addr_") + field);
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("按此鈕將出現地址輸入法"));
        // Off until New or Edit, so that an address cannot be added to a record that is only being
        // viewed.
        b->setEnabled(false);
        controlGrid()->addWidget(b, box->place.row, kButtonColumn);
        connect(b, &QPushButton::clicked, this, [this, field] { addAddress(field); });
        m_addressButtons.push_back(b);
    }

    // Replaces a button's click by one that switches the address buttons and then runs the
    // toolbar's own step. The inner lambda copies button and on, because it outlives this call.
    auto withAddresses = [this](framework::cmdmenu::Button button, bool on) {
        toolbar()->setClick(button, [this, button, on] {
            enableAddresses(on);
            if (button == framework::cmdmenu::New) {
                // The step has to come before the resets: they write to the header's current row,
                // which before it is still the old record.
                toolbar()->step(button);
                if (store::Cursor* h = header()) {
                    // For customers this puts 0 into outside; for suppliers the list is empty. The
                    // refresh then brings the value into the box.
                    for (const QString& f : m_partner.newResets)
                        h->replace(f, 0);
                    refreshForm();
                }
                return;
            }
            toolbar()->step(button);
        });
    };
    withAddresses(framework::cmdmenu::New, true);
    withAddresses(framework::cmdmenu::Edit, true);
    withAddresses(framework::cmdmenu::Save, false);
    withAddresses(framework::cmdmenu::Abort, false);
    toolbar()->seekprg = [this] { search(); };
    // The print button opens the list window of the twin, pctm or psup.
    toolbar()->printprg = [this] { framework::openFrom(this, m_partner.list); };
    navigator()->setBrowseAction([this] { browse(); });

    if (auto* sales = controls()->control<QComboBox>(QStringLiteral("salesno"))) {
        fillCodeNameList(sales, kSales);
        // Runs on two signals: a change of the text covers a new choice, and refreshed covers a
        // move to a record with the same salesno, where the text does not change.
        auto showName = [this, sales] {
            controls()->setValue(QStringLiteral("salesname"), codeName(kSales, sales->currentText().trimmed()));
        };
        connect(sales, &QComboBox::currentTextChanged, this, showName);
        connect(this, &framework::stdforms::refreshed, this, showName);
    }
    // Kept at the end, so that the first display finds the salesman list filled and its signals
    // connected.
    refreshForm();
}

// The name is the one given in the constructor, such as addr_addressc; a field without a button
// gives null.
QPushButton* PartnerWindow::addressButton(const QString& field) const
{
    return findChild<QPushButton*>(QStringLiteral("addr_") + field);
}

void PartnerWindow::enableAddresses(bool on)
{
    for (QPushButton* b : m_addressButtons)
        b->setEnabled(on);
}

void PartnerWindow::addAddress(const QString& field)
{
    // If the address window did not open, nothing is added, and the text goes back into the box
    // with only its outer blanks removed.
    const framework::PickAnswer pad = framework::callPicker(this, QStringLiteral("getaddr"), QString(), 0, 0, false);
    const QString added = pad.opened ? pad.value.toString() : QString();
    const QString now = controls()->value(field).toString().trimmed() + added;
    // An address the field cannot hold whole is told and not taken: stored, it would be cut.
    const store::Cursor* h = header();
    const int at = h ? h->fieldIndex(field) : -1;
    // The width stays 0 without a header or when the field is not found, and the length test below
    // is then skipped.
    const int width = at >= 0 ? h->fields()[size_t(at)].width : 0;
    // The length counts in Big5 without trailing blanks, and an exact fit is accepted. In a field
    // of width 60, text of 50 takes an addition of 10, while one of 12 makes 62 and is refused,
    // leaving the box as it was.
    if (!added.isEmpty() && width > 0 && text::big5Width(framework::rightTrimmed(now)) > width)
        ui::msgbox(QStringLiteral("W地址超過欄位長度 %1 位,未加入").arg(width));
    else
        controls()->setValue(field, now);
    // Whether the text was taken or not, the focus returns to the box with the cursor at its end
    // and nothing selected, so typing goes on after the address.
    QWidget* box = controls()->entryWidget(field);
    framework::focusController().moveFocusTo(box);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->end(false);
}

void PartnerWindow::goToKey(const QString& key)
{
    store::Cursor* h = header();
    if (!h)
        return;
    const QString wanted = framework::rightTrimmed(key);
    // Both keys are compared without trailing blanks, as stored keys may be padded. An unknown key
    // leads to the first row.
    if (!h->locate([&](const store::Cursor& c) {
            return framework::rightTrimmed(c.value(m_partner.record.mainkey).toString()) == wanted;
        }))
        h->goTop();
    refreshForm();
}

void PartnerWindow::search()
{
    // Ten blanks wipe the key of an earlier search. The global is read as soon as openFrom
    // returns, and if it is still blank, goToKey looks for a blank key and otherwise goes to the
    // first row.
    core::globals().setText(m_partner.handBack, QString(10, QLatin1Char(' ')));
    framework::openFrom(this, m_partner.query);
    goToKey(core::globals().text(m_partner.handBack));
}

void PartnerWindow::browse()
{
    // Copied into a local so that the callback holds the name by value and does not depend on this
    // window when it fetches the rows.
    const QString window = m_partner.browse;
    navigator()->browse(window, m_partner.handBack, QString(10, QLatin1Char(' ')),
                        [window](store::DataSession& s, const QString& alias) { return lookup::browseRows(s, window, alias); });
}

}  // namespace tav::master::windows
