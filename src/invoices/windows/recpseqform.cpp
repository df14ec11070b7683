/*
 * Gathers the company, copy type, months and date of an invoice and answers with the text of the
 * number choice. Leaving one box can fill others: the date, or the company under the date lock,
 * sets the months, and leaving the months or date proposes a range serial. That proposal goes to
 * the global cTradeno as well as the box. compose writes the global again from the box, then
 * checks the whole choice; a refusal is shown and the answer is empty.
 */
#include "invoices/windows/recpseqform.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/row_list.h"
#include "invoices/number_choice.h"
#include "invoices/range_rules.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

const QString kHandBack = QStringLiteral("cTradeno");
// Filled by eventFilter before the picker opens and closed by rangeLeft, so both must use this one
// name.
const QString kRangeList = QStringLiteral("_rangelist");

framework::ControlDecl box(const char* name, const char* label, int row, int column, const framework::LeaveRule& leave = {})
{
    return {.kind = ControlKind::getkey, .name = QString::fromLatin1(name), .label = QString::fromUtf8(label),
            .width = 10, .leave = leave, .place = {.row = row, .column = column}};
}

framework::CriteriaDeclaration declaration(const std::function<bool(int)>& left)
{
    // Ties each box to a number for the single callback: 0 company, 1 either month, 2 date, 3
    // range serial. The switch in the constructor must keep the same numbers.
    auto rule = [left](int which) { return [left, which](QWidget*) { return left(which); }; };
    framework::CriteriaDeclaration d;
    d.name = QStringLiteral("recpseqform");
    d.caption = QStringLiteral("提取發票號碼功能視窗");
    d.controls = {
        {.kind = ControlKind::combo, .name = "titleno", .label = "公司代號", .width = 10, .leave = rule(0),
         .place = {.row = 0, .column = 0}},
        {.kind = ControlKind::stextbox, .name = "titlename", .width = 30, .place = {.row = 0, .column = 1}},
        {.kind = ControlKind::opkey, .name = "copytype", .label = "發票類別", .items = {"三聯式", "二聯式"},
         .place = {.row = 1, .column = 0, .columnSpan = 2}},
        box("brecpmoth", "發票月份始迄", 2, 0, rule(1)),
        box("erecpmoth", "~", 2, 1, rule(1)),
        box("recpdate", "發票日期", 3, 0, rule(2)),
        {.kind = ControlKind::getkey, .name = "recpno", .label = "發票號碼", .width = 10, .mask = "AA99999999",
         .place = {.row = 4, .column = 0}},
        {.kind = ControlKind::fgetkey, .name = "tradeno", .label = "發票設定序號", .width = 10, .leave = rule(3),
         .lookup = {.picker = "lookrecpseq", .table = "recpseq", .key = "tradeno", .exitcond = true},
         .place = {.row = 5, .column = 0}},
    };
    d.size = QSize(520, 260);
    // The cast holds because only Recpseqform's constructor uses this declaration.
    d.composeAnswer = [](framework::CriteriaWindow& w) { return static_cast<Recpseqform&>(w).compose(); };
    return d;
}

}  // namespace

Recpseqform::Recpseqform()
    : CriteriaWindow(declaration([this](int which) {
          switch (which) {
          case 0: return companyLeft();
          case 1: return monthsLeft();
          case 2: return dateLeft();
          default: return rangeLeft();
          }
      }))
{
    framework::focusController().join(controls()->entryWidget(QStringLiteral("titlename")), [](int) { return false; });
    // Under the lock the date box takes no input and keeps today's date, set below. companyLeft
    // then sets the months, as dateLeft would after a typed date.
    const bool dateLocked = core::markIs(core::param::mark2_184_datelock, "1");
    if (dateLocked)
        framework::focusController().join(controls()->entryWidget(QStringLiteral("recpdate")), [](int) { return false; });
    controls()->control(QStringLiteral("recpno"))->setVisible(core::markIs(core::param::mark350_manualno, "1"));
    setText(QStringLiteral("recpdate"), core::dateText(QDate::currentDate()));
    framework::showRowsInList(controls()->control<QComboBox>(QStringLiteral("titleno")), companyRows());
    // The range box's picker lists the candidate ranges, gathered just before it opens.
    controls()->entryWidget(QStringLiteral("tradeno"))->installEventFilter(this);
}

bool Recpseqform::eventFilter(QObject* watched, QEvent* event)
{
    // The list is gathered before the event is passed on, so a picker opened by it finds ranges
    // for the values now in the boxes. Other keys gather nothing.
    const bool opensList = event->type() == QEvent::MouseButtonDblClick
        || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2);
    if (opensList)
        selectRangeList(session(), kRangeList, text(QStringLiteral("titleno")), text(QStringLiteral("brecpmoth")),
                        text(QStringLiteral("erecpmoth")), copyType(), core::globals().text(kHandBack));
    return CriteriaWindow::eventFilter(watched, event);
}

QString Recpseqform::text(const QString& box) const { return controls()->value(box).toString(); }

void Recpseqform::setText(const QString& box, const QString& value) { controls()->setValue(box, value); }

QString Recpseqform::copyType() const
{
    // Anything but 2 counts as the first type, a box without a choice included.
    return controls()->value(QStringLiteral("copytype")).toInt() == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

QDate Recpseqform::date() const { return core::textDate(text(QStringLiteral("recpdate"))); }

bool Recpseqform::companyLeft()
{
    QString kind, name;
    findCompany(text(QStringLiteral("titleno")), kind, &name);
    setText(QStringLiteral("titlename"), name);
    // Only the months are set here; a range is proposed when a month box or the date box is left.
    if (core::markIs(core::param::mark2_184_datelock, "1"))
        setMonthsFrom(QDate::currentDate());
    return true;
}

bool Recpseqform::monthsLeft()
{
    chooseRange();
    return true;
}

bool Recpseqform::dateLeft()
{
    const QDate d = date();
    if (!d.isValid())
        return true;
    // Checked against the serial already in the box before anything is changed: a refused date
    // holds the focus and leaves months and range as they were.
    if (!acceptsIssueDate(text(QStringLiteral("tradeno")).left(10), copyType(), d))
        return false;
    setMonthsFrom(d);
    chooseRange();
    return true;
}

bool Recpseqform::rangeLeft()
{
    session().close(kRangeList);
    const QDate d = date();
    // Without a valid date there is nothing to check and the box may be left. Otherwise the range
    // must accept the date.
    return !d.isValid() || acceptsIssueDate(text(QStringLiteral("tradeno")).left(10), copyType(), d);
}

void Recpseqform::setMonthsFrom(const QDate& d)
{
    QString kind;
    if (!findCompany(text(QStringLiteral("titleno")), kind))
        return;   // an unknown company leaves the months as they are
    QString begin, end;
    periodMonths(d, kind, begin, end);
    setText(QStringLiteral("brecpmoth"), begin);
    setText(QStringLiteral("erecpmoth"), end);
}

void Recpseqform::chooseRange()
{
    // The invoices:: is needed, since inside the class the plain name finds this method instead.
    const QString serial = invoices::chooseRange(text(QStringLiteral("titleno")), text(QStringLiteral("brecpmoth")),
                                                 text(QStringLiteral("erecpmoth")), copyType(), numbersByClerk(),
                                                 core::globals().text(QStringLiteral("_xnowuser")));
    // The global takes each new proposal, the box only when blank, so a serial typed or picked
    // there stays. With A in the box and B proposed, cTradeno holds B until compose sets it to A.
    core::globals().setText(kHandBack, serial);
    if (text(QStringLiteral("tradeno")).trimmed().isEmpty())
        setText(QStringLiteral("tradeno"), serial);
}

QString Recpseqform::compose()
{
    // Set before the check, so the global holds the box's serial even when the choice is then
    // refused.
    core::globals().setText(kHandBack, text(QStringLiteral("tradeno")).left(10));
    // Filled by position: the texts in a row could be swapped without an error from the compiler.
    const NumberChoice c{text(QStringLiteral("titleno")), copyType(),   text(QStringLiteral("brecpmoth")),
                         text(QStringLiteral("erecpmoth")), date(),     text(QStringLiteral("recpno")).left(10),
                         text(QStringLiteral("tradeno")).left(10)};
    if (const QString refusal = numberChoiceRefusal(c, core::markIs(core::param::mark350_manualno, "1"),
                                                    core::markIs(core::param::mark366_needno, "1"));
        !refusal.isEmpty()) {
        ui::msgbox(refusal);
        return QString();
    }
    return numberChoiceText(c);
}

}  // namespace tav::invoices::windows
