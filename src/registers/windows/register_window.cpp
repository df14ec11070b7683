#include "registers/windows/register_window.h"

#include "core/dates.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/cmdmenu.h"
#include "framework/fgetkey.h"
#include "framework/fpointer.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "registers/closing.h"
#include "registers/entry_save.h"

#include <QLineEdit>
#include <QPushButton>

namespace tav::registers::windows {

RegisterWindow::RegisterWindow(const framework::RecordDecl& decl, Register side) : RecordWindow(decl), m_side(side)
{
    framework::stdforms::hideForGood(navigator()->browbtn);
    toolbar()->setClick(framework::cmdmenu::New, [this] {
        toolbar()->step(framework::cmdmenu::New);
        newEntry();
    });
    toolbar()->setClick(framework::cmdmenu::Edit, [this] {
        if (!closedWith(QStringLiteral("不可修改此資料")))
            toolbar()->step(framework::cmdmenu::Edit);
    });
    toolbar()->setClick(framework::cmdmenu::Delete, [this] {
        if (!closedWith(QStringLiteral("不可刪除此資料")))
            toolbar()->step(framework::cmdmenu::Delete);
    });
    toolbar()->setClick(framework::cmdmenu::Save, [this] { saveEntry(); });
}

RegisterWindow* RegisterWindow::of(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* r = qobject_cast<RegisterWindow*>(w))
            return r;
    return nullptr;
}

bool RegisterWindow::editing() const { return pcondflag == framework::COND_NEW || pcondflag == framework::COND_EDIT; }

store::Cursor* RegisterWindow::lines() const { return const_cast<RegisterWindow*>(this)->session().cursor(decl().items.front().view); }

void RegisterWindow::newEntry()
{
    store::Cursor* h = header();
    if (!h)
        return;
    auto* number = controls()->control<framework::fgetkey>(QStringLiteral("fgetkey1"));
    const core::Param& mode = m_side == Register::Output ? core::param::mark306_outregmode : core::param::mark308_inregmode;
    const bool serial = core::markIs(mode, "0");
    if (serial)
        h->replace(QStringLiteral("billno"), previewSerial(m_side));
    number->Text1->setEnabled(!serial);
    const QDate today = QDate::currentDate();
    h->replace(QStringLiteral("datadate"), today);
    const int year = core::dateStyle() == QLatin1Char('0') ? today.year() - 1911 : today.year();
    h->replace(QStringLiteral("monthno"), QString::number(year) + QString::number(today.month()).rightJustified(2, QLatin1Char('0')));
    refreshForm();
    if (!serial)
        number->Text1->setFocus();
}

QDate RegisterWindow::closedAt(const QString& titleno, const QString& monthno) const
{
    const QDate closing = closingDateOf(m_side, titleno);
    return isClosedPeriod(closing, monthno, core::dateStyle()) ? closing : QDate();
}

// True (after the message) when the current entry's period is closed.
bool RegisterWindow::closedWith(const QString& message)
{
    const store::Cursor* h = header();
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
    controls()->setValue(QStringLiteral("monthno"), QString());
    if (store::Cursor* h = header())
        h->replace(QStringLiteral("monthno"), QString());
    if (QWidget* box = controls()->entryWidget(QStringLiteral("monthno")))
        box->setFocus();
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
    if (s.result == SaveResult::Failed) {
        toolbar()->step(framework::cmdmenu::Abort);
        return;
    }
    // Written: the toolbar's own save finds nothing left to write and ends the save as always.
    toolbar()->step(framework::cmdmenu::Save);
}

}  // namespace tav::registers::windows
