/*
 * Serves all register period lists with one class, steered by the member record it is given.
 * declaration() lays out the criteria boxes and the constructor puts the range pickers above them;
 * the first show then records the ranges' start values. criteriaNow() compares the ranges with
 * those values, so it depends on the window having been shown: before that, an untouched range
 * would count as typed. prepareRun() turns the criteria into variables and a query, and selects
 * the resulting cursor for the layout.
 */
#include "registers/windows/register_list.h"

#include "core/init.h"
#include "core/tempfile.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_w.h"
#include "framework/panels/pchoice_x.h"
#include "framework/rules/catalogue_sql.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "registers/company_heading.h"
#include "registers/text_criterion.h"
#include "registers/windows/list_criteria.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tav::registers::windows {

namespace {

using framework::ControlKind;

framework::PrintDeclaration declaration(const RegisterListMember& m)
{
    framework::PrintDeclaration d;
    d.name = m.window;
    d.caption = m.caption;
    d.report = m.report;
    d.size = {600, m.shape == ListShape::Month ? 230 : 300};
    framework::ControlTable& rows = d.criteria;
    // A month list has the company and the month as its criteria and returns here, without a sort
    // option.
    if (m.shape == ListShape::Month) {
        rows = companyControls(0);
        rows.push_back({.kind = ControlKind::getkey, .name = "monthno", .label = "申報年月", .width = 10, .place = {.row = 1, .column = 0}});
        return d;
    }
    // Each box that the member asks for takes the next free row, so no gap is left: with company
    // and reference but no refund dates, the rows are 0, 1 and, for the sort options, 2.
    int row = 0;
    if (m.company)
        rows.push_back({.kind = ControlKind::fgetkey, .name = "titleno", .label = "公司代號",
                        .lookup = {.picker = "seekcompany", .table = "company", .order = "titlen", .key = "titleno"},
                        .place = {.row = row++, .column = 0}});
    if (m.refundDates)
        rows.push_back({.kind = ControlKind::opkey, .name = "seektype", .label = "查詢方式", .items = {"依申請日", "依核準日"},
                        .place = {.row = row++, .column = 0, .columnSpan = 3}});
    if (m.reference)
        rows.push_back({.kind = ControlKind::getkey, .name = "tradeno", .label = "參考單號", .width = 10,
                        .place = {.row = row++, .column = 0}});
    rows.push_back({.kind = ControlKind::opkey, .name = "ordertype", .label = "排列方式", .items = m.sortOptions,
                    .place = {.row = row++, .column = 0, .columnSpan = 3}});
    return d;
}

QString boxText(const QLineEdit* box) { return box ? box->text() : QString(); }

// An existing range gives two texts, even if both are empty; a missing one gives an empty list.
// showEvent() relies on that difference.
QStringList rangeValues(const framework::pchoice_w* range)
{
    return range ? QStringList{range->xbeginno->text(), range->xendno->text()} : QStringList();
}

}  // namespace

// The member is held by reference and must outlive the window. The base class is built before
// m_member is set, which is why declaration() is given the parameter.
RegisterList::RegisterList(const RegisterListMember& member) : PrintWindow(declaration(member)), m_member(member)
{
    // If the layout is no vertical box, the extra controls are still created as children of the
    // window but are not put into a layout.
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    if (m_member.shape == ListShape::Month) {
        fillCompanyList(criteria());
        auto* hint = new framework::slabel(this, QStringLiteral("(90年12月請輸入9012)"));
        hint->setObjectName(QStringLiteral("monthhint"));
        if (column)
            column->insertWidget(1, hint);
        // For a month list the three range pointers stay null, so code that uses them must test
        // the shape or the pointer first.
        return;
    }
    const bool output = m_member.side == Register::Output;
    m_dates = new framework::pchoice_x(this);
    m_dates->Slabel1->setText(m_member.dateLabel);
    for (framework::stextbox* box : {m_dates->xbeginno, m_dates->xendno}) {
        box->pdispselect = output ? QStringLiteral("trecitem") : QStringLiteral("elsritem");
        box->pdispkey = QStringLiteral("recpdate");   // the invoice dates, whatever the dates selected
    }
    m_dates->xbeginno->pdispvalue = 1;
    m_dates->xendno->pdispvalue = 2;
    // The position advances with each picker inserted, which keeps dates, partners and clerks in
    // this order at the top. Without partners the clerk range moves up to position 1.
    int at = 0;
    if (column)
        column->insertWidget(at++, m_dates);
    // The side of the register decides between customers and suppliers; table, key, order and
    // picker have to be changed together. The range keeps the same object name, "pchoice_w1", on
    // both sides.
    if (m_member.partners) {
        m_partners = output ? framework::codeRangePicker(this, QStringLiteral("pchoice_w1"), QStringLiteral("客戶代號 從"), QStringLiteral("ctm"),
                                        QStringLiteral("ctmno"), QStringLiteral("ctmn"), QStringLiteral("seekctm"))
                            : framework::codeRangePicker(this, QStringLiteral("pchoice_w1"), QStringLiteral("廠商代號 從"), QStringLiteral("sup"),
                                        QStringLiteral("supno"), QStringLiteral("supn"), QStringLiteral("seeksup"));
        if (column)
            column->insertWidget(at++, m_partners);
    }
    if (m_member.clerks) {
        m_clerks = framework::codeRangePicker(this, QStringLiteral("pchoice_w2"), QStringLiteral("經  辦  人 從"), QStringLiteral("waker"),
                             QStringLiteral("wakerno"), QStringLiteral("wakern"), QStringLiteral("seekwaker"));
        if (column)
            column->insertWidget(at++, m_clerks);
    }
    // The box takes up to ten digits, blanks, plus or minus signs, or nothing at all. The limit of
    // ten agrees with the width to which criteriaNow() fills this reference.
    if (m_member.wholeReference)
        if (auto* box = qobject_cast<QLineEdit*>(criteria()->entryWidget(QStringLiteral("tradeno"))))
            box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 +\\-]{0,10}")), box));
}

void RegisterList::showEvent(QShowEvent* e)
{
    PrintWindow::showEvent(e);   // the ranges have taken their start values by now
    // The values are taken while the list is still empty, so showing the window again after the
    // user has typed does not turn the typed range into the start range.
    if (m_partnerStart.isEmpty())
        m_partnerStart = rangeValues(m_partners);
    if (m_clerkStart.isEmpty())
        m_clerkStart = rangeValues(m_clerks);
}

RegisterListCriteria RegisterList::criteriaNow() const
{
    RegisterListCriteria c;
    const framework::ControlSet* set = criteria();
    if (m_member.shape == ListShape::Month) {
        c.titleno = companyCode(set);
        c.monthno = set->value(QStringLiteral("monthno")).toString();
        return c;
    }
    // Without a company box the criterion keeps its initial value; a box left blank gives ten
    // blanks instead.
    if (m_member.company)
        c.titleno = padded(set->value(QStringLiteral("titleno")).toString().trimmed(), 10);
    c.from = core::textDate(boxText(m_dates->xbeginno));
    c.to = core::textDate(boxText(m_dates->xendno));
    // A member without the choice of date gets kind 1, the value that its query and layout then
    // work with.
    c.dateKind = m_member.refundDates ? set->value(QStringLiteral("seektype")).toInt() : 1;
    c.order = set->value(QStringLiteral("ordertype")).toInt();
    // A range left at its start values also takes the lines without a code.
    auto range = [](const framework::pchoice_w* r, const QStringList& start, QString& from, QString& to) {
        if (!r)
            return;
        // The texts are compared as they stand in the boxes, before filling. With start values "A"
        // and "Z" left alone, the lower limit becomes empty and the upper is "Z" with nine blanks;
        // once the end is changed to "M", the lower limit is "A" with nine blanks. Typing the
        // start values back counts as untouched.
        const QStringList now = rangeValues(r);
        from = padded(now.at(0), 10);
        to = padded(now.at(1), 10);
        if (now == start)
            from = QString();
    };
    range(m_partners, m_partnerStart, c.partnerFrom, c.partnerTo);
    range(m_clerks, m_clerkStart, c.clerkFrom, c.clerkTo);
    if (m_member.reference) {
        // A whole reference is filled to ten positions, so "123" gets seven blanks; otherwise the
        // text goes on exactly as typed.
        const QString typed = set->value(QStringLiteral("tradeno")).toString();
        c.tradeno = m_member.wholeReference ? padded(typed, 10) : typed;
    }
    return c;
}

bool RegisterList::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    putDecimals(variables);
    const RegisterListCriteria c = criteriaNow();
    const bool month = m_member.shape == ListShape::Month;
    if (month) {
        variables.insert(QStringLiteral("lcTitleno"), c.titleno);
        // The month is filled to ten positions for the layout, while the query below gets it as it
        // was typed.
        variables.insert(QStringLiteral("lcMonthno"), padded(c.monthno, 10));
        variables.insert(QStringLiteral("ctitlename"), companyHeading(c.titleno).titlename);
        if (m_member.side == Register::Output)
            variables.insert(QStringLiteral("outside"), 0.0);
    } else {
        // The trim is needed because a whole reference has been blank-filled: an empty box arrives
        // here as ten blanks and would not test as empty. The check comes before the query, so no
        // lines are read without a reference.
        if (m_member.reference && c.tradeno.trimmed().isEmpty()) {
            ui::msgbox(QStringLiteral("S請輸入參考單號"));
            return false;
        }
        variables.insert(QStringLiteral("ldBdate"), core::dateText(c.from));   // as the program shows dates
        variables.insert(QStringLiteral("ldEdate"), core::dateText(c.to));
        // The suffix completes the variable names: lcBctmno and lcEctmno on the output side,
        // lcBsupno and lcEsupno on the other.
        const QString bound = m_member.side == Register::Output ? QStringLiteral("ctmno") : QStringLiteral("supno");
        if (m_partners) {
            // The limits are read from the boxes and not from the criteria, where an untouched
            // range has lost its lower limit. The layout thus gets the range as the user sees it;
            // the clerk range below is handled in the same way.
            variables.insert(QStringLiteral("lcB") + bound, padded(m_partners->xbeginno->text(), 10));
            variables.insert(QStringLiteral("lcE") + bound, padded(m_partners->xendno->text(), 10));
        }
        if (m_clerks) {
            variables.insert(QStringLiteral("lcBwaker"), padded(m_clerks->xbeginno->text(), 10));
            variables.insert(QStringLiteral("lcEwaker"), padded(m_clerks->xendno->text(), 10));
        }
        if (m_member.reference)
            variables.insert(QStringLiteral("lcTradeno"), c.tradeno);
        variables.insert(QStringLiteral("lnOrdertype"), double(c.order));
        if (m_member.refundDates)
            variables.insert(QStringLiteral("lnSeektype"), double(c.dateKind));
        if (m_member.company) {
            const CompanyHeading company = companyHeading(c.titleno);
            variables.insert(QStringLiteral("lcTitleno"), c.titleno);
            // Three cases: a company that is found gives its name, a blank code gives "全部", and a
            // code that is not found gives an empty name.
            variables.insert(QStringLiteral("lcTitlename"), company.found ? company.titlename
                                                                          : (c.titleno.trimmed().isEmpty() ? QStringLiteral("全部") : QString()));
        }
    }
    const RegisterListQuery q = registerListQuery(m_member, c);
    const QString alias = core::tempfile(QStringLiteral("C"));
    store::Cursor* rows = run.query(q.sql, q.params, alias, q.fields);
    // No cursor means that the query failed, which is reported with the session's error. A cursor
    // without rows is a valid result and is treated separately below.
    if (!rows) {
        ui::msgbox(store::withCause(QStringLiteral("W資料無法讀取"), run.session().lastError()));
        return false;
    }
    // A period list without lines ends with a message, while a month list goes on and can be
    // printed empty.
    if (!month && rows->rowCount() == 0) {
        ui::msgbox(QStringLiteral("S無資料"));
        return false;
    }
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    // The alias given to the query is selected last, after every check has passed, so the layout
    // reads the rows of this run.
    run.session().select(alias);
    return true;
}

}  // namespace tav::registers::windows
