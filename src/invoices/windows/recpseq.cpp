/*
 * Takes a bought range from entry to save. Leaving a box sets off its rule: the company code
 * brings the name, the begin month fills an empty end month, and the creation date renews the
 * serial. newRange shows a serial early, but saveRange asks for it again when it stores a new
 * range, so the one shown is provisional. saveRange first flushes the boxes into the header
 * cursor, checks and completes the record there, shows the result and only then steps the toolbar.
 */
#include "invoices/windows/recpseq.h"

#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/forms/field_binding.h"
#include "invoices/range_rules.h"
#include "invoices/windows/range_search.h"
#include "lookup/browse_rows.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"

#include <QLineEdit>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QPushButton>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

// twoCopyRow derives the names of labels and buttons from these: rpdate2 leads to label_rpdate2
// and cale_rpdate2.
const char* const kTwoCopyRow[] = {"rphead2", "init2", "final2", "nowcount2", "rpdate2"};

const QString kPeriodHint = QStringLiteral("(例如：90年10月，請輸入 9010)");
const QString kCurrentNumberNote = QStringLiteral("※該發票購買序號設定時目前號碼需為啟始號碼減1號,且需輸入)");

QString numberingMode() { return core::mark(core::param::mark300_setnomode); }

// Modes 2 and higher make the serial from the creation date.
bool serialByDate(const QString& mode) { return !mode.isEmpty() && mode.at(0).isDigit() && mode.at(0) >= QLatin1Char('2'); }

// A first or last number: eight digits.
framework::ControlDecl eightDigits(framework::ControlDecl d)
{
    d.mask = QStringLiteral("99999999");
    return d;
}

// Made anew for each window, because the leave rules hold that window; a shared declaration would
// call into the wrong one.
framework::RecordDecl declaration(const framework::LeaveRule& beginLeft, const framework::LeaveRule& dateLeft,
                                  const framework::LeaveRule& companyLeft)
{
    // The serial's box is named fgetkey1 while its field is tradeno: calls on the controls need
    // the first name, calls on the cursor the second.
    return {
        .name = "recpseq",
        .caption = "發票購買設定管理系統",
        .header = "recpseq_v",
        .mainkey = "tradeno",
        // The clerk sub-ranges, without a grid: a delete takes them in its transaction.
        .items = {{.view = "recpitem_v"}},
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "序        號", .field = "tradeno",
             .lookup = {.picker = "seekrecpseq", .table = "recpseq", .order = "recpseqn", .key = "tradeno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            {.kind = ControlKind::fgetkey, .name = "titleno", .label = "公司代號", .field = "titleno",
             .leave = companyLeft, .lookup = {.picker = "seekcompany", .table = "company", .key = "titleno", .exitcond = true},
             .place = {.row = 1, .column = 0}},
            {.kind = ControlKind::stextbox, .name = "titlename", .label = "公司名稱", .width = 30, .place = {.row = 1, .column = 1}},
            {.kind = ControlKind::getkey, .name = "datadate", .label = "建檔日期", .field = "datadate",
             .leave = dateLeft, .place = {.row = 0, .column = 1}},
            {.kind = ControlKind::getkey, .name = "brecpmoth", .label = "始迄年月", .field = "brecpmoth",
             .leave = beginLeft, .place = {.row = 2, .column = 0}},
            framework::boundBox("erecpmoth", "~", 2, 1),
            {.kind = ControlKind::chkbox, .name = "rfixmark", .label = "三聯合併二聯序號", .field = "rfixmark",
             .place = {.row = 3, .column = 0}},
            {.kind = ControlKind::combo, .name = "rphead3", .label = "三聯 啟始字母", .field = "rphead3",
             .place = {.row = 4, .column = 0}},
            eightDigits(framework::boundBox("init3", "啟始號碼", 4, 1)),
            eightDigits(framework::boundBox("final3", "終止號碼", 5, 0)),
            framework::boundBox("nowcount3", "目前號碼", 5, 1),
            framework::boundBox("rpdate3", "目前日期", 6, 0),
            {.kind = ControlKind::combo, .name = "rphead2", .label = "二聯 啟始字母", .field = "rphead2",
             .place = {.row = 7, .column = 0}},
            eightDigits(framework::boundBox("init2", "啟始號碼", 7, 1)),
            eightDigits(framework::boundBox("final2", "終止號碼", 8, 0)),
            framework::boundBox("nowcount2", "目前號碼", 8, 1),
            framework::boundBox("rpdate2", "目前日期", 9, 0),
        },
        .gridStretch = 0,
    };
}

}  // namespace

// The lambdas capture this before the window's own part is built, so the base class may store them
// but must not run them in its constructor.
Recpseq::Recpseq()
    : RecordWindow(declaration([this](QWidget*) { return fillEndMonth(); }, [this](QWidget*) { return creationDateLeft(); },
                               [this](QWidget*) { return companyLeft(); }))
{
    framework::stdforms::hideForGood(toolbar()->prnbtn);
    // The serial is typed only under numbering mode 1; the others make it at save.
    framework::focusController().join(controls()->entryWidget(QStringLiteral("fgetkey1")), [](int condflag) {
        // Asked afresh with the current flag, so the serial of an existing range stays closed in
        // every mode.
        return condflag == framework::COND_NEW && numberingMode() == QLatin1String("1");
    });
    toolbar()->setClick(framework::cmdmenu::New, [this] { newRange(); });
    toolbar()->setClick(framework::cmdmenu::Save, [this] { saveRange(); });
    toolbar()->seekprg = [this] { searchRange(this); };
    navigator()->setBrowseAction([this] {
        navigator()->browse(QStringLiteral("lookrecpseqbrs"), QStringLiteral("cTradeno"), QString(10, QLatin1Char(' ')),
                            [](store::DataSession& s, const QString& alias) {
                                return lookup::browseRows(s, QStringLiteral("lookrecpseqbrs"), alias);
                            },
                            true);   // the table's rule: a browse left without a choice shows the first range
    });
    framework::focusController().join(controls()->entryWidget(QStringLiteral("titlename")), [](int) { return false; });
    // The calendar buttons come before the first showTwoCopyRow, which finds its parts by name and
    // passes over what does not exist yet.
    for (const char* date : {"datadate", "rpdate3", "rpdate2"})
        addCalendarButton(QLatin1String(date));
    controlGrid()->addWidget(new framework::slabel(this, kPeriodHint), 2, 2);
    controlGrid()->addWidget(new framework::slabel(this, kCurrentNumberNote), 10, 0, 1, 3);
    connect(this, &framework::stdforms::refreshed, this, [this] { showCompanyName(); });
    showCompanyName();
    // With two-copy invoices drawn on the three-copy row the two-copy row is not shown.
    auto* fixed = controls()->control<framework::chkbox>(QStringLiteral("rfixmark"));
    // toggled fires only when the mark changes. The refreshed connection below covers a move
    // between records where it stays the same.
    connect(fixed, &QCheckBox::toggled, this, [this](bool on) { showTwoCopyRow(!on); });
    connect(this, &framework::stdforms::refreshed, this, [this, fixed] { showTwoCopyRow(!fixed->isChecked()); });
    showTwoCopyRow(!fixed->isChecked());
    for (const char* track : {"rphead3", "rphead2"}) {
        auto* list = controls()->control<QComboBox>(QLatin1String(track));
        list->setEditable(true);   // letters may also be typed
        // The filter changes the list on later focus events; the call below fills it now, before
        // any has come.
        list->installEventFilter(this);
        offerTracks(list, false);
    }
}

// A track list holds every track of its class, narrowed to the range's end month while it
// has the focus; what it shows is kept.
void Recpseq::offerTracks(QComboBox* list, bool narrowed)
{
    // The class is the last character of the box's name: rphead3 gives 3 and rphead2 gives 2.
    // Renaming a box would change the tracks it offers.
    const QString taxtype = list->objectName().right(1);
    const QStringList letters = narrowed ? trackLetters(taxtype, text(QStringLiteral("erecpmoth"))) : trackLetters(taxtype);
    const QString shown = list->currentText();
    // Holds back the list's signals while it is emptied and refilled, so that its listeners do not
    // take the blank moment for a change by the user.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(letters);
    // A shown track missing from the new list gives index -1, which clears the edit text.
    // setEditText must therefore come after it to put the letters back.
    list->setCurrentIndex(list->findText(shown));
    list->setEditText(shown);
}

bool Recpseq::eventFilter(QObject* watched, QEvent* event)
{
    // The list's own popup takes the focus while a track is chosen with the mouse: the
    // list stays as it is under the popup, so that the track clicked is the one taken.
    if (auto* list = qobject_cast<QComboBox*>(watched);
        list && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        offerTracks(list, event->type() == QEvent::FocusIn);
    // The event is never swallowed here: after a refill it still goes to the base class, which
    // decides on it.
    return RecordWindow::eventFilter(watched, event);
}

// The parts of the two-copy row: its boxes with their labels and its calendar button.
std::vector<QWidget*> Recpseq::twoCopyRow() const
{
    // Three parts are looked for under each field name. Those that do not exist come back null and
    // are left out, so showTwoCopyRow needs no test.
    std::vector<QWidget*> row;
    for (const char* field : kTwoCopyRow) {
        const QString name = QLatin1String(field);
        for (QWidget* part : {controls()->control(name), findChild<QWidget*>(QStringLiteral("label_") + name),
                              findChild<QWidget*>(QStringLiteral("cale_") + name)})
            if (part)
                row.push_back(part);
    }
    return row;
}

// The row keeps its room while hidden, so that nothing else in the window moves.
void Recpseq::showTwoCopyRow(bool shown)
{
    for (QWidget* part : twoCopyRow()) {
        // sizePolicy returns a copy, so the change must be set back, and before the part is
        // hidden, or the layout would close the gap.
        QSizePolicy kept = part->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        part->setSizePolicy(kept);
        part->setVisible(shown);
    }
}

// The name of the company whose code the box holds; blank for a code not on file.
QString Recpseq::companyName() const
{
    // An empty result does not tell a blank code from an unknown one; companyLeft looks at the box
    // again for that.
    QString kind, name;
    const QString code = text(QStringLiteral("titleno"));
    return !code.trimmed().isEmpty() && findCompany(code, kind, &name) ? name.trimmed() : QString();
}

// Used on refresh, and unlike companyLeft without a message, so moving to a range with an unknown
// code does not interrupt.
void Recpseq::showCompanyName() { setText(QStringLiteral("titlename"), companyName()); }

// Returns true on every path, so the focus may always move on. Outside new and edit nothing is
// looked up.
bool Recpseq::companyLeft()
{
    if (pcondflag != framework::COND_NEW && pcondflag != framework::COND_EDIT)
        return true;
    const QString name = companyName();
    setText(QStringLiteral("titlename"), name);
    // A code not on file is said and kept.
    if (!text(QStringLiteral("titleno")).trimmed().isEmpty() && name.isEmpty())
        ui::msgbox(QStringLiteral("S資料不在檔內"));
    return true;
}

void Recpseq::newRange()
{
    // The step comes first so that the date below goes into the new record. showSerial comes after
    // the date because it reads it from its box.
    toolbar()->step(framework::cmdmenu::New);
    setText(QStringLiteral("datadate"), core::dateText(QDate::currentDate()));
    showSerial();
    // In these modes the serial hangs on the date, so entry starts there; leaving the box runs
    // creationDateLeft, which renews the serial.
    if (serialByDate(numberingMode()))
        framework::focusController().moveFocusTo(controls()->entryWidget(QStringLiteral("datadate")));
}

// The serial a save would take now, shown in the key box of a new range.
void Recpseq::showSerial()
{
    const QString mode = numberingMode();
    if (mode == QLatin1String("1"))
        return;
    const QDate created = core::textDate(text(QStringLiteral("datadate")));
    // Without a valid date these modes have nothing to make a serial from, and the box keeps what
    // it shows. The other modes go on regardless of the date.
    if (serialByDate(mode) && !created.isValid())
        return;
    setText(QStringLiteral("fgetkey1"),
            rangeSerial(mode, core::mark(core::param::mark301_setnoprefix), created, false));
}

bool Recpseq::creationDateLeft()
{
    if (pcondflag != framework::COND_NEW || !serialByDate(numberingMode()))
        return true;
    // OK gives false and holds the focus in the box. Any other answer lets it go, but the serial
    // is then not renewed.
    if (text(QStringLiteral("datadate")).trimmed().isEmpty()
        || !core::textDate(text(QStringLiteral("datadate"))).isValid())
        return ui::msgbox(QStringLiteral("X建檔日期未輸入")) != ui::IDOK;   // OK stays in the box
    showSerial();
    return true;
}

// Reads the box by its name, whereas saveRange reads the header cursor by field name after a
// flush.
QString Recpseq::text(const QString& field) const { return controls()->value(field).toString(); }

void Recpseq::setText(const QString& field, const QString& value) { controls()->setValue(field, value); }

bool Recpseq::fillEndMonth()
{
    const QString begin = text(QStringLiteral("brecpmoth")).trimmed();
    // Only an empty end month is filled, so one already there survives, even when the begin month
    // is changed later.
    if (begin.isEmpty() || !text(QStringLiteral("erecpmoth")).trimmed().isEmpty())
        return true;
    QString kind;
    // An unknown company does not stop the filling: endMonthFor is told through found whether the
    // kind came from a company.
    const bool found = findCompany(text(QStringLiteral("titleno")), kind);
    setText(QStringLiteral("erecpmoth"), endMonthFor(begin, found, kind));
    return true;
}

void Recpseq::saveRange()
{
    // Everything below reads the header cursor, so without the flush the checks would judge values
    // older than those in the boxes.
    if (!binding()->flush())
        return;
    store::Cursor* h = header();
    if (!h || h->eof() || h->bof())
        return;
    auto value = [h](const char* field) { return h->value(QLatin1String(field)).toString(); };
    RangeNumbers r;
    r.three = {value("init3"), value("final3"), value("nowcount3")};
    r.two = {value("init2"), value("final2"), value("nowcount2")};
    // The two-copy numbers are passed on even when their row is hidden; this flag tells the check
    // that the mark is set.
    r.fixed = h->value(QStringLiteral("rfixmark")).toInt() == 1;
    if (const QString refusal = rangeSaveRefusal(r); !refusal.isEmpty()) {
        ui::msgbox(refusal);
        return;
    }
    const QString mode = core::mark(core::param::mark300_setnomode);
    // An edited range keeps its serial, as does a new one typed under mode 1. The serial is asked
    // for after the refusal check, so a refused range does not get that far.
    if (pcondflag == framework::COND_NEW && mode != QLatin1String("1")) {
        const QString serial = rangeSerial(mode, core::mark(core::param::mark301_setnoprefix),
                                           h->value(QStringLiteral("datadate")).toDate(), true);
        if (serial.isEmpty())
            return;   // the reason was shown
        h->replace(QStringLiteral("tradeno"), serial);
    }
    // Only a date that is missing or invalid is filled: with rpdate3 set and rpdate2 blank,
    // rpdate2 alone gets the first day. If the begin month yields no valid day, both stay as they
    // are.
    const QDate first = firstDayOfBeginMonth(value("brecpmoth"));
    for (const char* field : {"rpdate3", "rpdate2"})
        if (!h->value(QLatin1String(field)).toDate().isValid() && first.isValid())
            h->replace(QLatin1String(field), first);
    // Brings the serial and dates just written to the cursor back into the boxes before the save
    // step, so that a later flush does not carry older box values over them.
    binding()->show();
    toolbar()->step(framework::cmdmenu::Save);
}

}  // namespace tav::invoices::windows
