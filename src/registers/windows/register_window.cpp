/*
 * Runs one register entry for both registers: the constructor binds the toolbar's commands to
 * handlers that wrap the toolbar's own step with closing-date tests, audit rows or the register's
 * save. The side given at construction selects the window names, the numbering parameter and
 * whether audit rows are written. Edit and Delete test the period stored in the header cursor,
 * while the leave rules of the boxes test what is typed. Both ways meet in closedAt, whose answer
 * is a date when the period is closed and a null date when it is open.
 */
#include "registers/windows/register_window.h"

#include "core/audit_log.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/window_registry.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/pick_call.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/simple_controls.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"
#include "registers/closing.h"
#include "registers/bring_in.h"
#include "registers/entry_save.h"
#include "registers/windows/line_cells.h"

#include <QLineEdit>
#include <QPushButton>

namespace tav::registers::windows {

namespace {

// The windows each register opens by name, and the bring-in button's tip.
struct Opens {
    const char* query;
    const char* print;
    const char* bringInTip;
};

const Opens& opensOf(Register side)
{
    static const Opens output{"trecpsfmt", "ptrecp", "帶入發票資料"};
    static const Opens input{"elsrecpsfmt", "pelsrecp", "帶入資料"};
    return side == Register::Output ? output : input;
}

}  // namespace

RegisterWindow::RegisterWindow(const framework::RecordDecl& decl, Register side) : RecordWindow(decl), m_side(side)
{
    framework::stdforms::hideForGood(navigator()->browbtn);
    // The toolbar's step must run first: newEntry writes the number, date and period into the
    // header's current row, which before the step is still the entry shown until then. The audit
    // row comes last, so the number it reads from fgetkey1 is the one present after newEntry.
    toolbar()->setClick(framework::cmdmenu::New, [this] {
        toolbar()->step(framework::cmdmenu::New);
        newEntry();
        audit(QStringLiteral("newbtn"), QString());
    });
    toolbar()->seekprg = [this] { search(); };
    toolbar()->printprg = [this] { framework::openFrom(this, QLatin1String(opensOf(m_side).print)); };
    // The audit row is written before the test, so in the input register a refused edit leaves two
    // rows: one with an empty mark for the click, then one marked "小於關帳日".
    toolbar()->setClick(framework::cmdmenu::Edit, [this] {
        audit(QStringLiteral("editbtn"), QString());
        if (!closedWith(QStringLiteral("不可修改此資料")))
            toolbar()->step(framework::cmdmenu::Edit);
        else
            audit(QStringLiteral("editbtn"), QStringLiteral("小於關帳日"));
    });
    toolbar()->setClick(framework::cmdmenu::Delete, [this] {
        audit(QStringLiteral("delbtn"), QStringLiteral("START"));
        if (closedWith(QStringLiteral("不可刪除此資料")))
            return;
        // The number is read before the step, since after a delete the box need not show the
        // deleted entry any more. The outcome, in contrast, can be read only after the step.
        const QString billno = controls()->value(QStringLiteral("fgetkey1")).toString();
        toolbar()->step(framework::cmdmenu::Delete);
        audit(QStringLiteral("delbtn"), toolbar()->lcLog_Savetype, billno);   // ABORT, REVERT or COMMIT
    });
    toolbar()->setClick(framework::cmdmenu::Save, [this] { saveEntry(); });

    m_bringIn = new framework::scmdbtn(this);
    m_bringIn->setObjectName(QStringLiteral("bringinbtn"));
    m_bringIn->setText(QStringLiteral("帶入資料"));
    m_bringIn->setToolTip(QString::fromUtf8(opensOf(side).bringInTip));
    controlGrid()->addWidget(m_bringIn, 0, 2);
    connect(m_bringIn, &QPushButton::clicked, this, [this] { bringInLines(); });
    addCalendarButton(QStringLiteral("datadate"));
    // Without a grid m_cells stays null, so a user of cells() must test it.
    if (framework::xbrowse* g = grid(0))
        m_cells = new LineCells(this, g, side);
}

void RegisterWindow::audit(const QString& button, const QString& mark, QString billno)
{
    if (m_side != Register::Input)
        return;
    // A null number, the default argument, means the one in the box; a number that is empty but
    // not null is logged as it is.
    if (billno.isNull())
        billno = controls()->value(QStringLiteral("fgetkey1")).toString();
    core::insertlog(QStringLiteral("進項發票資料建立系統"), billno, button, mark, QString(), QString(), core::programEdition());
}

void RegisterWindow::search()
{
    audit(QStringLiteral("seabtn"), QString());
    // Cleared first, so that a number left by an earlier search is not taken for this answer. The
    // global is read straight after openFrom, which relies on the query window having finished by
    // then.
    core::globals().setText(QStringLiteral("cBillno"), QString());
    framework::openFrom(this, QLatin1String(opensOf(m_side).query));
    const QString wanted = core::globals().text(QStringLiteral("cBillno"));
    store::Cursor* h = header();
    // An answer that starts with NOSHOW leaves the header on its entry. An empty answer is not
    // treated so: it is looked up as a blank number, and when no row matches the header goes to
    // its first row.
    if (h && !wanted.startsWith(QLatin1String("NOSHOW"))) {
        session().requery(decl().header);
        const QString key = text::rightTrimmed(wanted);
        // Both sides are trimmed on the right, so trailing blanks in the stored or the returned
        // number cannot spoil the match. The items are requeried only afterwards, when the header
        // stands on its final row.
        if (!h->locate([&](const store::Cursor& c) { return text::rightTrimmed(c.value(QStringLiteral("billno")).toString()) == key; }))
            h->goTop();
        settings().requeryItems(session(), true);
    }
    session().select(decl().header);
    refreshForm();
}

void RegisterWindow::bringInLines()
{
    if (!editing())
        return;
    store::Cursor* h = header();
    const QString titleno = controls()->value(QStringLiteral("fgetkey2")).toString().trimmed();
    const QString monthno = controls()->value(QStringLiteral("monthno")).toString().trimmed();
    if (!h || titleno.isEmpty() || monthno.isEmpty()) {
        ui::msgbox(QStringLiteral("W申報年月或公司代號沒有輸入"));
        return;
    }
    const QString range = framework::callPicker(this, QStringLiteral("loadform"), QString(), 0, 0, false).value.toString();
    if (range.isEmpty() || range.startsWith(QLatin1String("NOSHOW")))
        return;
    BringInRange r;
    r.titleno = titleno;
    // The answer is one string of two fields, ten characters each: positions 0 to 9 hold the first
    // date, 10 to 19 the last. "2024/01/012024/01/31" splits into 2024/01/01 and 2024/01/31; the
    // trim allows a shorter date padded with blanks.
    r.begin = core::textDate(range.mid(0, 10).trimmed());
    r.end = core::textDate(range.mid(10, 10).trimmed());
    // The two tick boxes are read for the output register alone; for the input register these
    // members of the range keep their defaults.
    if (m_side == Register::Output) {
        r.chktran = controls()->value(QStringLiteral("chktran")).toBool();
        r.chktax = controls()->value(QStringLiteral("chktax")).toBool();
    }
    registers::bringIn(m_side, session(), decl().header, decl().items.front().view, r, msgboxPrompter());
    refreshForm();
}

RegisterWindow* RegisterWindow::of(QWidget* control)
{
    // The climb starts at the control itself and ends at the first register window among its
    // parents, or with null when there is none.
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* r = qobject_cast<RegisterWindow*>(w))
            return r;
    return nullptr;
}

bool RegisterWindow::editing() const { return pcondflag == framework::COND_NEW || pcondflag == framework::COND_EDIT; }

// The cast lets a const method reach the session; the cursor returned is still writable, and the
// tax merge of the output window changes lines through it. The declaration must hold at least one
// item, as front() needs one.
store::Cursor* RegisterWindow::lines() const { return const_cast<RegisterWindow*>(this)->session().cursor(decl().items.front().view); }

void RegisterWindow::newEntry()
{
    store::Cursor* h = header();
    if (!h)
        return;
    auto* number = controls()->control<framework::fgetkey>(QStringLiteral("fgetkey1"));
    const core::Param& mode = m_side == Register::Output ? core::param::mark306_outregmode : core::param::mark308_inregmode;
    // With the mark "0" the number is proposed and its box locked. With another mark the box is
    // open, billno is left as the New step made it, and the focus goes there for typing.
    const bool serial = core::markIs(mode, "0");
    if (serial)
        h->replace(QStringLiteral("billno"), previewSerial(m_side));
    number->Text1->setEnabled(!serial);
    const QDate today = QDate::currentDate();
    h->replace(QStringLiteral("datadate"), today);
    // Date style '0' counts years from 1911: March 2024 gives 113 and the period "11303", in the
    // other styles "202403". The month is filled to two digits, so the period keeps its length all
    // year.
    const int year = core::dateStyle() == QLatin1Char('0') ? today.year() - 1911 : today.year();
    h->replace(QStringLiteral("monthno"), QString::number(year) + QString::number(today.month()).rightJustified(2, QLatin1Char('0')));
    refreshForm();
    if (!serial)
        number->Text1->setFocus();
}

QDate RegisterWindow::closedAt(const QString& titleno, const QString& monthno) const
{
    // A null date stands for an open period, so callers test isValid before they put the date into
    // a message.
    const QDate closing = closingDateOf(m_side, titleno);
    return isClosedPeriod(closing, monthno, core::dateStyle()) ? closing : QDate();
}

// True (after the message) when the current entry's period is closed.
bool RegisterWindow::closedWith(const QString& message)
{
    const store::Cursor* h = header();
    // Without a current row there is no period to test, so the answer is "not closed" and the
    // toolbar's step goes ahead.
    if (!h || h->eof() || h->bof())
        return false;
    const QDate closing = closedAt(h->value(QStringLiteral("titleno")).toString(), h->value(QStringLiteral("monthno")).toString());
    if (!closing.isValid())
        return false;
    ui::msgbox(QStringLiteral("W此公司的關帳日期為%1，%2").arg(core::dateText(closing), message));
    return true;
}

framework::ControlTable RegisterWindow::entryControls(const QString& serialLabel, const QString& picker,
                                                      const QString& table, framework::ControlTable rest)
{
    using framework::ControlKind;
    // The table belongs to a declaration rather than to a window, so the leave rules find their
    // window through of() when they run. A control outside a register window may be left freely.
    framework::ControlTable head{
        {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = serialLabel, .field = "billno",
         .lookup = {.picker = picker, .table = table, .key = "billno", .mainkey = true},
         .place = {.row = 0, .column = 0}},
        {.kind = ControlKind::fgetkey, .name = "fgetkey2", .label = "公司代號", .field = "titleno",
         .leave = [](QWidget* c) { return !RegisterWindow::of(c) || RegisterWindow::of(c)->companyLeft(); },
         .lookup = {.picker = "seekcompany", .table = "company", .key = "titleno"},
         .place = {.row = 0, .column = 1}},
        {.kind = ControlKind::getkey, .name = "datadate", .label = "登錄日期", .field = "datadate",
         .place = {.row = 1, .column = 0}},
        {.kind = ControlKind::getkey, .name = "monthno", .label = "申報年月", .field = "monthno",
         .leave = [](QWidget* c) { return !RegisterWindow::of(c) || RegisterWindow::of(c)->periodLeft(); },
         .place = {.row = 1, .column = 1}},
    };
    head.insert(head.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return head;
}

QDate RegisterWindow::typedClosing() const
{
    const QString monthno = controls()->value(QStringLiteral("monthno")).toString().trimmed();
    // A blank period is never closed, so an empty period box can be left, and so can the company
    // box before a period is typed.
    if (monthno.isEmpty())
        return {};
    return closedAt(controls()->value(QStringLiteral("fgetkey2")).toString(), monthno);
}

bool RegisterWindow::periodLeft()
{
    const QDate closing = typedClosing();
    if (!closing.isValid())
        return true;
    ui::msgbox(QStringLiteral("W此公司的關帳日期為%1，要比關帳年月大").arg(core::dateText(closing)));
    return false;
}

bool RegisterWindow::companyLeft()
{
    const QDate closing = typedClosing();
    if (!closing.isValid())
        return true;
    ui::msgbox(QStringLiteral("W此公司的關帳日期為%1，請修正申報日期").arg(core::dateText(closing)));
    // The period is cleared in the box and in the header row, so neither keeps the closed value.
    // The blank period then passes typedClosing, and the same message does not come up again.
    controls()->setValue(QStringLiteral("monthno"), QString());
    if (store::Cursor* h = header())
        h->replace(QStringLiteral("monthno"), QString());
    if (QWidget* box = controls()->entryWidget(QStringLiteral("monthno")))
        box->setFocus();
    // Unlike periodLeft this allows the leave even after the message: the period has to be typed
    // anew, and the focus was just sent to its box.
    return true;
}

void RegisterWindow::saveEntry()
{
    const EntrySave s = registers::saveEntry(m_side, session(), decl().header, decl().items.front().view,
                                             pcondflag == framework::COND_NEW, msgboxPrompter());
    if (s.result == SaveResult::Stopped) {
        refreshForm();   // the window stays in its edit state
        return;
    }
    // A failed save ends through the toolbar's Abort, while a stopped one returns above without
    // any toolbar step, so the user can correct the entry and save again.
    if (s.result == SaveResult::Failed) {
        toolbar()->step(framework::cmdmenu::Abort);
        return;
    }
    // Written: the toolbar's own save finds nothing left to write and ends the save as always.
    toolbar()->step(framework::cmdmenu::Save);
}

}  // namespace tav::registers::windows
