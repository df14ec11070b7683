/*
 * Edits goods records through a declared set of bound controls, to which the constructor adds a
 * picture, a copy button and the supplier's name. The name has no field of its own and is looked
 * up again whenever the supplier code or the shown record changes. Search passes the chosen code
 * through the global cGoodno to goToGoods, which reloads the rows and moves to it. Copying works
 * only in a new record: it asks the goodref prompt for a code and writes a fixed list of fields
 * into the current row. The registration at the end makes both windows known by name.
 */
#include "master/windows/goods.h"

#include "core/field_lookup.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/pick_call.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/stextbox.h"
#include "framework/controls/textget.h"
#include "framework/forms/field_binding.h"
#include "framework/panels/getimage.h"
#include "framework/patterns/criteria_window.h"
#include "framework/rules/fixed_width.h"
#include "lookup/browse_rows.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QLineEdit>

namespace tav::master::windows {

namespace {

using framework::ControlKind;

const QString kGoods = QStringLiteral("goods_v");
const QString kSource = QStringLiteral("ST-進銷存貨");

// Shortens the control table below: a box bound to a field, with an optional input mask and, when
// phrases is true, the phrase picker.
framework::ControlDecl box(const char* field, const char* label, int row, int column, QString mask = QString(),
                           bool phrases = false)
{
    framework::ControlDecl d = framework::boundBox(field, label, row, column);
    d.mask = std::move(mask);
    if (phrases)
        d.picker = QStringLiteral("seekphra");
    return d;
}

// Called for each new window, so the masks are worked out when the window is built and not at
// program start.
framework::RecordDecl declaration()
{
    // Quantities and prices with the decimals the parameters give.
    const QString quantity = core::getimk(13, core::getmark(201, 1));
    const QString price = core::getimk(14, core::getmark(202, 1));
    framework::RecordDecl d{
        .name = "goods",
        .caption = "貨品基本資料管理系統",
        .header = kGoods,
        .mainkey = "goodno",
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "goodno", .label = "貨品代號", .field = "goodno",
             .lookup = {.picker = "seekgood", .table = "goods", .order = "goodn", .key = "goodno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            {.kind = ControlKind::combo, .name = "kindno", .label = "類別", .field = "kindno", .place = {.row = 0, .column = 1}},
            box("goodname", "貨品名稱", 1, 0, {}, true),
            box("unit", "計量單位", 1, 1),
            box("spec", "貨品規格", 2, 0, {}, true),
            box("stocks", "存放位置", 2, 1),
            box("punit1", "大  單  位", 3, 0),
            box("pquan1", "換  算  值", 3, 1, QStringLiteral("99999.9999")),
            box("punit2", "中  單  位", 4, 0),
            box("pquan2", "換  算  值", 4, 1, QStringLiteral("99999.9999")),
            box("gw", "單位重量", 5, 0),
            {.kind = ControlKind::stextbox, .name = "gwunit", .field = "gwunit", .place = {.row = 5, .column = 1}},
            box("quantity", "目前庫存", 6, 0, quantity),
            box("safeqty", "安全庫存", 6, 1, quantity),
            box("lastin", "最近入庫", 7, 0),
            box("lastout", "最近出庫", 7, 1),
            box("cost", "平均成本", 8, 0, price),
            box("listprice", "標準售價", 8, 1, price),
            box("scost", "標準成本", 9, 0, price),
            box("discrate", "折        數", 9, 1),
            {.kind = ControlKind::fgetkey, .name = "supno", .label = "主供應商", .field = "supno",
             .lookup = {.picker = "seeksup", .table = "sup", .order = "supn", .key = "supno", .exitcond = true},
             .place = {.row = 10, .column = 0}},
            {.kind = ControlKind::getkey, .name = "supname", .label = "廠商名稱", .width = 20, .place = {.row = 10, .column = 1}},
            box("gbarcode", "條碼編號", 11, 0, {}, true),
            box("sgoodno", "原廠貨號", 11, 1, {}, true),
            box("dts", "來源", 11, 2),
            {.kind = ControlKind::textget, .name = "desc2", .label = "產品描述", .field = "desc2", .picker = "seekphra",
             .place = {.row = 12, .column = 0, .columnSpan = 3}},
        },
        .gridStretch = 0,
        .helpBar = true,
        .keyRequired = true,
    };
    return d;
}

// Drops trailing blanks so that padded and unpadded texts compare as equal; a null value becomes
// an empty text.
QString stored(const QVariant& v) { return framework::rightTrimmed(v.toString()); }

}  // namespace

// The names serve both as the column list of the SELECT on st.goods and as fields of the header
// row, so an added name must exist in both. The goods code, stock on hand, movement dates,
// standard cost, discount, supplier, barcode, maker's number and source are not in the list, so a
// copy leaves them as they are in the new record.
const QStringList& Goods::copiedFields()
{
    static const QStringList fields{"goodname", "spec",  "kindno",    "unit",    "punit1", "punit2", "gw",   "gwunit",
                                    "pquan1",   "pquan2", "listprice", "safeqty", "stocks", "cost",   "desc2"};
    return fields;
}

Goods::Goods() : RecordWindow(declaration())
{
    // Never typed: the stock on hand, the supplier's name and the source text.
    for (const char* name : {"quantity", "supname", "dts"})
        if (auto* e = qobject_cast<QLineEdit*>(controls()->entryWidget(QString::fromLatin1(name))))
            e->setReadOnly(true);
    controls()->control<framework::stextbox>(QStringLiteral("gwunit"))->setToolTip(QStringLiteral("重量單位,如KG"));
    controls()->control<framework::getkey>(QStringLiteral("discrate"))->setToolTip(QStringLiteral("％"));

    // The kinds in the order they were stored; a kind not in the list may be typed.
    auto* kinds = controls()->control<framework::combo>(QStringLiteral("kindno"));
    // Must be set for typing to be possible at all, since the list holds just what st.kind
    // returns. If the query gives no cursor, the list stays empty and a kind can still be typed.
    kinds->setEditable(true);
    if (store::Cursor* c = session().query(QStringLiteral("SELECT kindno FROM st.kind ORDER BY _rid"), {}, QStringLiteral("goods_kinds"))) {
        for (bool more = c->goTop(); more && !c->eof(); more = c->skip())
            kinds->addItem(stored(c->value(0)));
        session().close(QStringLiteral("goods_kinds"));
    }

    m_picture = new framework::getimage(this);
    m_picture->bindField(kGoods, QStringLiteral("photopath"));
    m_picture->ppicturefolder = QStringLiteral("jpg");
    // Takes rows 0 to 9 of grid column 2; the copy button follows in row 10, so a change to the
    // row span has to keep that row free.
    controlGrid()->addWidget(m_picture, 0, 2, 10, 1);

    m_copy = new framework::scmdbtn(this);
    m_copy->setObjectName(QStringLiteral("copybtn"));
    m_copy->setText(QStringLiteral("複製"));
    m_copy->setToolTip(QStringLiteral("按此鈕可拷貝已存在資料"));
    controlGrid()->addWidget(m_copy, 10, 2);
    connect(m_copy, &QPushButton::clicked, this, &Goods::copyGoods);

    // The description in two lines; the rest of the room is the boxes'.
    auto* desc = controls()->control<framework::textget>(QStringLiteral("desc2"));
    // Two text lines, the frame at top and bottom, and 6 pixels of room: with a line spacing of 16
    // and a frame of 1 this gives 32 + 2 + 6 = 40.
    desc->setFixedHeight(desc->fontMetrics().lineSpacing() * 2 + 2 * desc->frameWidth() + 6);

    auto* supplier = controls()->control<framework::fgetkey>(QStringLiteral("supno"));
    // The supplier's name is not bound to the row, so it needs both triggers: editingFinished when
    // a code has been entered, and refreshed when the form shows other data. The call at the end
    // of the constructor covers the first display.
    connect(supplier->Text1, &QLineEdit::editingFinished, this, &Goods::showSupplierName);
    connect(this, &framework::stdforms::refreshed, this, &Goods::showSupplierName);

    toolbar()->pmainfield = QStringLiteral("goodno");
    navigator()->pmainkey = QStringLiteral("goodno");
    toolbar()->seekprg = [this] { searchGoods(); };
    toolbar()->printprg = [this] { core::windowRegistry().open(QStringLiteral("pgoods")); };
    // A new record gets its source text before the save step runs. It goes into the box and into
    // the row, so the two agree at that point. An existing record keeps the source it has.
    toolbar()->setClick(framework::cmdmenu::Save, [this] {
        if (pcondflag == framework::COND_NEW)
            controls()->setValue(QStringLiteral("dts"), kSource);
        if (store::Cursor* h = header(); h && pcondflag == framework::COND_NEW)
            h->replace(QStringLiteral("dts"), kSource);
        toolbar()->step(framework::cmdmenu::Save);
    });
    navigator()->setBrowseAction([this] { browseGoods(); });
    showSupplierName();
}

// An empty or unknown code clears the name, so the name of the previous supplier does not stay on
// screen. If several suppliers share a code, the one with the lowest _rid is shown.
void Goods::showSupplierName()
{
    const QString code = controls()->value(QStringLiteral("supno")).toString().trimmed();
    QString name;
    if (!code.isEmpty()) {
        const QString alias = QStringLiteral("goods_supplier");
        if (store::Cursor* c = session().query(QStringLiteral("SELECT supname FROM st.sup WHERE supno = ? ORDER BY _rid LIMIT 1"),
                                               {code}, alias)) {
            if (c->goTop() && !c->eof())
                name = stored(c->value(0));
            session().close(alias);
        }
    }
    controls()->setValue(QStringLiteral("supname"), name);
}

// Three answers end the copy without a change: the prompt did not open, nothing was chosen, or the
// code is blank. The last can happen because the prompt starts with 20 blanks.
void Goods::copyGoods()
{
    if (pcondflag != framework::COND_NEW) {
        ui::msgbox(QStringLiteral("S 新增才可使用本功能"));
        return;
    }
    const framework::PickAnswer answer = framework::callPicker(m_copy, QStringLiteral("goodref"), QString(20, QLatin1Char(' ')), 0, 0, false);
    const QString code = answer.value.toString();
    if (!answer.opened || !answer.chosen() || code.trimmed().isEmpty())
        return;
    const QString alias = QStringLiteral("goods_copy");
    store::Cursor* source = session().query(
        QStringLiteral("SELECT %1 FROM st.goods WHERE goodno = ? ORDER BY _rid LIMIT 1").arg(copiedFields().join(QLatin1String(", "))),
        {framework::rightTrimmed(code)}, alias);
    store::Cursor* target = header();
    // What was typed goes into the row first, so that the boxes not copied keep it.
    if (source && source->goTop() && !source->eof() && target && binding()->flush()) {
        for (const QString& field : copiedFields())
            target->replace(field, source->value(field));
        // Brings the new row values into the boxes, which still show what was there before the
        // copy.
        refreshForm();
    }
    if (source)
        session().close(alias);
}

// The rows are queried again first, so goods stored since the last query can be found, and the
// header cursor is fetched after that. "A001" followed by blanks finds the stored "A001". The
// navigator's items are reloaded before the form shows the row.
void Goods::goToGoods(const QString& code)
{
    session().requery(kGoods);
    store::Cursor* h = header();
    if (!h)
        return;
    const QString key = framework::rightTrimmed(code);
    if (!h->locate([&](const store::Cursor& c) { return stored(c.value(QStringLiteral("goodno"))) == key; }))
        h->goTop();
    navigator()->reloadItems();
    refreshForm();
}

void Goods::searchGoods()
{
    // Blanked before the query window opens, so that leaving it without a choice does not bring
    // back the code of an earlier search; goToGoods then falls back to the first goods.
    core::globals().setText(QStringLiteral("cGoodno"), QString(15, QLatin1Char(' ')));
    framework::openFrom(this, QStringLiteral("goodsfmt"));
    goToGoods(core::globals().text(QStringLiteral("cGoodno")));
}

// Hands the work to the navigator: the browse window, the global that carries the code, a blank
// start value, and a lambda that builds the rows under the alias it is given.
void Goods::browseGoods()
{
    navigator()->browse(QStringLiteral("lookgoodbrs"), QStringLiteral("cGoodno"), QString(20, QLatin1Char(' ')),
                        [](store::DataSession& session, const QString& alias) {
                            return lookup::browseRows(session, QStringLiteral("lookgoodbrs"), alias);
                        },
                        true);   // the table's rule: a browse left without a choice shows the first goods
}

namespace {

// The prompt behind copyGoods. answerControl has to match the name of the single control, whose
// text becomes the answer with a width of 20.
framework::CriteriaDeclaration goodref()
{
    framework::CriteriaDeclaration d;
    d.caption = QStringLiteral("貨品基本拷貝資料輸入");
    d.controls = {{.kind = ControlKind::fgetkey, .name = "goodno", .label = "貨品代號", .width = 20,
                   .lookup = {.picker = "seekgood", .table = "goods", .order = "goodn", .key = "goodno"},
                   .start = QString(20, QLatin1Char(' '))}};
    d.answerControl = QStringLiteral("goodno");
    d.answerWidth = 20;
    return d;
}

}  // namespace

// The goods declaration is made for each window, but that of goodref is made once, here, and given
// to its factory. The name goodref must stay the one copyGoods passes to callPicker.
void registerGoods(core::WindowRegistry& registry)
{
    registry.addForm<Goods>(QStringLiteral("goods"), core::WindowMode::Modeless);
    registry.add(QStringLiteral("goodref"), core::WindowMode::Modal, framework::CriteriaWindow::factory(goodref()));
}

}  // namespace tav::master::windows
