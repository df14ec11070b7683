#include "filing/windows/tax_return_window.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "core/tempfile.h"
#include "core/window_registry.h"
#include "filing/invoice_months.h"
#include "filing/live_subtotals.h"
#include "filing/return_calculation.h"
#include "filing/return_serial.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/base/window_access.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/key_box.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/text_control.h"
#include "framework/forms/field_binding.h"
#include "framework/rules/fixed_width.h"
#include "lookup/browse_rows.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tav::filing::windows {

namespace {

using framework::COND_EDIT;
using framework::COND_NEW;
using framework::cmdmenu;
using framework::rightTrimmed;

const QString kSerialBox = QStringLiteral("fgetkey1");
const QString kCompanyBox = QStringLiteral("fgetkey2");
const QString kCompanyName = QStringLiteral("companyname");

// The register boxes that a load replaces: a saved return holding any of them is asked about
// before its first load of an edit.
bool holdsRegisterValues(ReturnForm form, const ReturnBoxes& boxes)
{
    for (const QString& f : returnNumberFields()) {
        const bool register_ = f.startsWith(QLatin1String("on")) || f.startsWith(QLatin1String("os"))
                               || (f.startsWith(QLatin1String("ip")) && f.mid(2).toInt() <= 47);
        if (register_ && boxes[f] != 0 && !(form == ReturnForm::f401 && boxesAbsentFrom401().contains(f)))
            return true;
    }
    return false;
}

// The company row's field, by its code as the company box holds it; blank when none.
QVariant companyField(const QString& titleno, const char* field, bool* found = nullptr)
{
    store::Connection& c = store::connection();
    const QVariant v = c.scalar(QStringLiteral("SELECT %1 FROM %2.company WHERE titleno = ?")
                                    .arg(QLatin1String(field), store::Connection::schemaOf(QStringLiteral("ga"))),
                                {rightTrimmed(titleno)});
    if (found)
        *found = v.isValid() && !v.isNull();
    return v;
}

framework::RecordDecl declaration(const TaxReturnKind& k)
{
    using framework::ControlKind;
    const QString table = returnTable(k.form);
    framework::ControlTable controls{
        {.kind = ControlKind::fgetkey, .name = kSerialBox, .label = "序      號", .field = "appno",
         .lookup = {.picker = k.picker, .table = table, .key = "appno", .mainkey = true}, .place = {.row = 0, .column = 0}},
        {.kind = ControlKind::fgetkey, .name = kCompanyBox, .label = "公司代號", .field = "titleno",
         .lookup = {.picker = "seekcompany", .table = "company", .order = "companyn", .key = "titleno"},
         .place = {.row = 0, .column = 1}},
        {.kind = ControlKind::stextbox, .name = kCompanyName, .place = {.row = 0, .column = 2, .columnSpan = 2}},
        framework::boundBox("datadate", "建立日期", 1, 0, ControlKind::stextbox),
        {.kind = ControlKind::getkey, .name = "recpdatey", .label = "所屬年月份", .field = "recpdatey", .mask = k.yearMask,
         .place = {.row = 1, .column = 1}},
        {.kind = ControlKind::getkey, .name = "recpdatem", .label = "年", .field = "recpdatem", .mask = k.monthMask,
         .place = {.row = 1, .column = 2}},
        framework::boundBox("brecpmoth", "發票月份始迄", 2, 0),
        framework::boundBox("erecpmoth", "~", 2, 1),
        framework::boundBox("ot25", "銷售額總計", 3, 0),
        framework::boundBox("totuse", "使用發票分數", 3, 1),
        framework::boundBox("deal1", "利用存款帳戶劃撥", 5, 1, ControlKind::chkbox),
        framework::boundBox("deal2", " 領取退稅支票", 5, 2, ControlKind::chkbox),
    };
    controls.insert(controls.end(), k.boxes.begin(), k.boxes.end());
    return {.name = k.name, .caption = k.caption, .header = k.view, .mainkey = "appno", .controls = controls,
            .pages = k.pages, .helpBar = true};
}

}  // namespace

TaxReturnWindow::TaxReturnWindow(const TaxReturnKind& kind) : RecordWindow(declaration(kind)), m_kind(kind)
{
    for (const PageText& t : m_kind.texts) {
        QGridLayout* grid = pageGrid(t.page);
        if (!grid)
            continue;
        auto* label = new framework::slabel(this, t.text);
        label->setWordWrap(t.text.size() > 40);
        grid->addWidget(label, t.row, t.column, 1, t.columnSpan);
    }
    controls()->entryWidget(kCompanyName)->setEnabled(false);

    m_load = new framework::scmdbtn(this);
    m_load->setObjectName(QStringLiteral("autoload"));
    m_load->setText(QStringLiteral("自動載入"));
    controlGrid()->addWidget(m_load, 5, 3);
    connect(m_load, &QPushButton::clicked, this, [this] { load(); });

    m_calculate = new framework::scmdbtn(this);
    m_calculate->setObjectName(QStringLiteral("calculate"));
    m_calculate->setText(QStringLiteral("開始計算"));
    if (QGridLayout* g = pageGrid(m_kind.calculationPage))
        g->addWidget(m_calculate, g->rowCount(), 0, 1, 2);
    connect(m_calculate, &QPushButton::clicked, this, [this] { calculateReturn(); });

    m_calendar = addCalendarButton(QStringLiteral("datadate"));

    // Every amount box runs the live subtotals as it is entered and left; the creation date
    // takes today when it is entered empty.
    for (const framework::ControlDecl& d : controls()->table()) {
        if (!returnNumberFields().contains(d.field) || d.kind == framework::ControlKind::chkbox)
            continue;
        QWidget* entry = controls()->entryWidget(d.name);
        entry->setProperty("returnBox", d.field);
        entry->installEventFilter(this);
        const QString field = d.field;
        framework::focusController().setLeaveCheck(entry, [this, field] {
            liveAction(int(BoxEvent::Leave), field);
            return true;
        });
    }
    controls()->entryWidget(QStringLiteral("datadate"))->installEventFilter(this);
    for (const char* period : {"recpdatey", "recpdatem"})
        framework::focusController().setLeaveCheck(controls()->entryWidget(QLatin1String(period)), [this] {
            periodLeft();
            return true;
        });
    auto* company = controls()->control<framework::fgetkey>(kCompanyBox);
    framework::focusController().setLeaveCheck(company->Text1, [this, company] {
        return company->keyBox().check() && companyLeft();
    });

    toolbar()->setClick(cmdmenu::New, [this] {
        toolbar()->step(cmdmenu::New);
        startEntry();
    });
    toolbar()->setClick(cmdmenu::Edit, [this] {
        toolbar()->step(cmdmenu::Edit);
        startEntry();
    });
    toolbar()->setClick(cmdmenu::Save, [this] { save(); });
    toolbar()->seekprg = [this] { search(); };
    toolbar()->printprg = [this] { print(); };
    navigator()->setBrowseAction([this] { browse(); });
    // Two workstations may pass the serial box with one serial at once: the save tests it
    // again inside its transaction, where no other writer comes between.
    settings().checkInsideSave = [this]() -> QString {
        const store::Cursor* h = header();
        if (!h)
            return QString();
        return serialTaken(m_kind.form, h->value(QStringLiteral("appno")).toString(), h->rid())
                   ? QStringLiteral("此編號已存在檔內")
                   : QString();
    };
    connect(this, &framework::stdforms::refreshed, this, [this] { showCompanyName(); });
    refreshForm();
}

QWidget* TaxReturnWindow::box(const QString& name) const
{
    if (name == QLatin1String("appno"))
        return controls()->entryWidget(kSerialBox);
    if (name == QLatin1String("titleno"))
        return controls()->entryWidget(kCompanyBox);
    return controls()->entryWidget(name);
}

QString TaxReturnWindow::boxText(const char* name) const { return controls()->value(QLatin1String(name)).toString(); }

bool TaxReturnWindow::entering() const { return pcondflag == COND_NEW || pcondflag == COND_EDIT; }

bool TaxReturnWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && entering()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back from a message box or a picker is no entering.
        const bool returning = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        const QString field = watched->property("returnBox").toString();
        if (!returning && !field.isEmpty())
            liveAction(int(BoxEvent::Enter), field);
        if (watched == controls()->entryWidget(QStringLiteral("datadate")) && boxText("datadate").trimmed().isEmpty())
            controls()->setValue(QStringLiteral("datadate"),
                                 core::dateText(core::globals().get(QStringLiteral("_xtoday")).toDate()));
    }
    return framework::RecordWindow::eventFilter(watched, event);
}

void TaxReturnWindow::liveAction(int event, const QString& box)
{
    store::Cursor* h = header();
    if (!entering() || !h || h->eof() || h->bof())
        return;
    ReturnBoxes boxes = ReturnBoxes::fromRow(*h);
    if (runLiveAction(m_kind.form, BoxEvent(event), box, boxes).isEmpty())
        return;
    writeBoxes(boxes);
}

void TaxReturnWindow::writeBoxes(const ReturnBoxes& boxes)
{
    store::Cursor* h = header();
    if (!h)
        return;
    if (!boxes.writeTo(*h))
        ui::msgbox(QStringLiteral("W") + h->lastError());
    binding()->show();
}

void TaxReturnWindow::startEntry() { m_loadedThisEdit = false; }

void TaxReturnWindow::load()
{
    store::Cursor* h = header();
    if (!entering() || !h || h->eof() || h->bof())
        return;
    ReturnBoxes boxes = ReturnBoxes::fromRow(*h);
    // The first load of an edit replaces what a saved return holds: asked first.
    if (pcondflag == COND_EDIT && !m_loadedThisEdit && holdsRegisterValues(m_kind.form, boxes)
        && ui::msgbox(QStringLiteral("Y申報書已有金額,自動載入將重新計算各欄金額,是否繼續?")) != ui::IDYES)
        return;
    const framework::PickAnswer previous = framework::callPicker(this, QStringLiteral("busiform"), QString(), 0, 0, false);
    if (!previous.opened || !previous.chosen())
        return;
    const QString period = previous.value.toString();
    const LoadRequest request{.titleno = boxText("fgetkey2"), .year = boxText("recpdatey"), .month = boxText("recpdatem"),
                              .previousYear = period.left(4), .previousMonth = period.mid(4, 2)};
    LeftOutLines left;
    const LoadOutcome outcome = loadReturn(m_kind.form, request, boxes, &left);
    if (outcome == LoadOutcome::Failed)
        ui::msgbox(QStringLiteral("W") + store::connection().lastError());
    m_loadedThisEdit = m_loadedThisEdit || outcome == LoadOutcome::Loaded;
    writeBoxes(boxes);
    // What the rules left out of the figures is told once the figures stand.
    if (const QString told = leftOutText(left); !told.isEmpty())
        ui::msgbox(QStringLiteral("S") + told);
}

void TaxReturnWindow::calculateReturn()
{
    store::Cursor* h = header();
    if (!entering() || !h || h->eof() || h->bof())
        return;
    ReturnBoxes boxes = ReturnBoxes::fromRow(*h);
    calculate(m_kind.form, boxes);
    writeBoxes(boxes);
}

bool TaxReturnWindow::companyLeft()
{
    store::Cursor* h = header();
    if (!entering() || !h || h->eof() || h->bof())
        return true;
    const QString title = rightTrimmed(companyField(boxText("fgetkey2"), "titlename").toString());
    // The return keeps the first 40 positions of the company's longer title.
    h->replace(QStringLiteral("titlename"), text::big5Left(title, 40));
    showCompanyName();
    return true;
}

void TaxReturnWindow::showCompanyName()
{
    controls()->setValue(kCompanyName, rightTrimmed(companyField(boxText("fgetkey2"), "titlename").toString()));
}

void TaxReturnWindow::periodLeft()
{
    if (!entering())
        return;
    bool found = false;
    const QString kind = companyField(boxText("fgetkey2").leftJustified(10), "busitypeno", &found).toString();
    const std::optional<InvoiceMonths> months =
        invoiceMonths(boxText("recpdatey"), boxText("recpdatem"), core::markIs(core::param::mark31_datefmt, "0"), kind);
    if (!months || !found)
        return;
    controls()->setValue(QStringLiteral("brecpmoth"), months->begin);
    controls()->setValue(QStringLiteral("erecpmoth"), months->end);
}

void TaxReturnWindow::save()
{
    session().select(m_kind.view);
    const store::Cursor* h = header();
    const QString appno = h ? h->value(QStringLiteral("appno")).toString() : QString();
    if (appno.trimmed().isEmpty()) {
        ui::msgbox(QStringLiteral("W序號不可空白"));
        return;
    }
    // A serial saved meanwhile by another workstation is told before anything is written,
    // and the return stays as typed.
    if (serialTaken(m_kind.form, appno, h->rid())) {
        ui::msgbox(QStringLiteral("W此編號已存在檔內"));
        return;
    }
    toolbar()->step(cmdmenu::Save);
    refreshForm();
}

void TaxReturnWindow::goToSerial(const QString& appno, bool lastWhenMissing)
{
    store::Cursor* h = header();
    if (!h)
        return;
    const QString wanted = rightTrimmed(appno);
    if (!h->locate([&](const store::Cursor& c) { return rightTrimmed(c.value(QStringLiteral("appno")).toString()) == wanted; })) {
        if (lastWhenMissing)
            h->goBottom();
        else
            h->goTop();
    }
    refreshForm();
}

void TaxReturnWindow::search()
{
    core::globals().setText(QStringLiteral("cAppno"), QString());
    framework::openFrom(this, m_kind.query);
    session().select(m_kind.view);
    goToSerial(core::globals().text(QStringLiteral("cAppno")), true);
}

void TaxReturnWindow::browse()
{
    core::globals().setText(QStringLiteral("cAppno"), QString(10, QLatin1Char(' ')));
    const QString alias = core::tempfile(QStringLiteral("C"));
    {
        framework::KeepSelected keep(session());
        if (store::Cursor* rows = lookup::browseRows(session(), m_kind.browse, alias)) {
            rows->goTop();
            core::globals().setText(QStringLiteral("cTfilebrs"), alias);
            framework::openFrom(this, m_kind.browse);
        } else {
            ui::msgbox(QStringLiteral("W") + session().lastError());
        }
        session().close(alias);
    }
    goToSerial(core::globals().text(QStringLiteral("cAppno")), false);
}

void TaxReturnWindow::print()
{
    const store::Cursor* h = header();
    const bool onRow = h && !h->eof() && !h->bof();
    core::Globals& g = core::globals();
    g.setText(QStringLiteral("cAppno"), boxText("fgetkey1"));
    g.setText(QStringLiteral("cTitleno"), boxText("fgetkey2"));
    g.set(QStringLiteral("nTotTax"), core::Value::number(onRow ? h->value(QStringLiteral("ta111")).toDouble() : 0));
    g.setText(QStringLiteral("dBrecpmoth"), boxText("brecpmoth"));
    g.setText(QStringLiteral("dErecpmoth"), boxText("erecpmoth"));
    framework::openFrom(this, m_kind.print);
}

}  // namespace tav::filing::windows
