/*
 * Builds the print window for a list of invoiced goods lines and prepares the data behind it. The
 * constructor puts three range pickers above the declared criteria. When a run is prepared, the
 * decimal settings are published first, then pickers and criteria are gathered into one structure,
 * a work table is filled from it and the report layout is chosen. An unreadable date, a failed
 * fill or an empty result ends the run after a message.
 */
#include "invoices/windows/pgoutrecp.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_w.h"
#include "framework/panels/pchoice_x.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

framework::PrintDeclaration declaration()
{
    framework::PrintDeclaration d;
    d.name = QStringLiteral("pgoutrecp");
    d.caption = QStringLiteral("貨品發票開立明細表");
    d.report = QStringLiteral("rpgoutrecp");
    // The two text boxes leave column 1 of rows 0 and 1 free, and the constructor puts its notes
    // there. A control declared in either cell would share it with a note.
    d.criteria = {
        {.kind = ControlKind::getkey, .name = QStringLiteral("ctmname"), .label = QStringLiteral("發票抬頭"), .width = 50,
         .place = {.row = 0, .column = 0}},
        {.kind = ControlKind::getkey, .name = QStringLiteral("idno"), .label = QStringLiteral("統一編號"), .width = 8,
         .place = {.row = 1, .column = 0}},
        {.kind = ControlKind::chkbox, .name = QStringLiteral("novoid"), .label = QStringLiteral("排除作廢"),
         .place = {.row = 2, .column = 0}, .start = false},
        {.kind = ControlKind::chkbox, .name = QStringLiteral("totals"), .label = QStringLiteral("列印發票總額"),
         .place = {.row = 2, .column = 1}, .start = false},
    };
    d.size = QSize(640, 300);
    return d;
}

}  // namespace

// The pickers are created before the body runs, so the body can set up their boxes directly. The
// body relies on the layout the base class has already built: a vertical column whose first item
// is the criteria grid.
Pgoutrecp::Pgoutrecp()
    : PrintWindow(declaration()), Pchoice_x1(new framework::pchoice_x(this, QStringLiteral("Pchoice_x1"))),
      Pchoice_w1(framework::codeRangePicker(this, QStringLiteral("Pchoice_w1"), QStringLiteral("客戶代號 從"), QStringLiteral("ctm"),
                                            QStringLiteral("ctmno"), QStringLiteral("ctmn"), QStringLiteral("seekctm"))),
      Pchoice_w2(framework::codeRangePicker(this, QStringLiteral("Pchoice_w2"), QStringLiteral("貨品代號 從"), QStringLiteral("goods"),
                                            QStringLiteral("goodno"), QStringLiteral("goodn"), QStringLiteral("seekgood")))
{
    // The invoice period starts at the first and last invoice dates of the goods lines.
    Pchoice_x1->Slabel1->setText(QStringLiteral("發票期間 從"));
    for (framework::stextbox* box : {Pchoice_x1->xbeginno, Pchoice_x1->xendno}) {
        box->pdispselect = QStringLiteral("outritem");
        box->pdispkey = QStringLiteral("recpdate");
    }
    // The same table and key serve both boxes; this value alone tells them apart, 1 giving the
    // first invoice date and 2 the last.
    Pchoice_x1->xbeginno->pdispvalue = 1;
    Pchoice_x1->xendno->pdispvalue = 2;
    for (framework::pchoice_w* codes : {Pchoice_w1, Pchoice_w2})
        for (framework::bgetkey* box : {codes->xbeginno, codes->xendno})
            box->pexitcond = true;   // a code beyond the masters still bounds the range
    // The notes beside the two boxes whose blank means every value.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()->itemAt(0)->layout()))
        for (int row : {0, 1})
            grid->addWidget(new QLabel(QStringLiteral("(空白表全部)"), this), row, 1);
    // The ranges above the other criteria.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        // The pickers go in at positions 0, 1 and 2, pushing the existing items down. This has to
        // follow the notes above, which find the criteria grid as item 0. With a picker already
        // there, that item would be a widget without a layout of its own and the notes would be
        // skipped silently.
        int at = 0;
        for (QWidget* range : {static_cast<QWidget*>(Pchoice_x1), static_cast<QWidget*>(Pchoice_w1), static_cast<QWidget*>(Pchoice_w2)})
            column->insertWidget(at++, range);
    }
}

// Finds a box by exact, case-sensitive name and gives null for an unknown one. readCriteria uses
// the result unchecked, so each name it asks for must stand in this table.
QLineEdit* Pgoutrecp::rangeBox(const QString& name) const
{
    const struct {
        const char* name;
        QLineEdit* box;
    } boxes[] = {{"bdate", Pchoice_x1->xbeginno}, {"edate", Pchoice_x1->xendno},   {"bctmno", Pchoice_w1->xbeginno},
                 {"ectmno", Pchoice_w1->xendno},  {"bgoodno", Pchoice_w2->xbeginno}, {"egoodno", Pchoice_w2->xendno}};
    for (const auto& b : boxes)
        if (name == QLatin1String(b.name))
            return b.box;
    return nullptr;
}

// Checks the dates before it copies anything else. On false the structure may be half filled, for
// instance with a good first date and a bad last one, so the caller must not use it.
bool Pgoutrecp::readCriteria(IssueListCriteria& c) const
{
    auto text = [this](const char* name) { return criteria()->value(QString::fromLatin1(name)).toString(); };
    auto range = [this](const char* name) { return rangeBox(QString::fromLatin1(name))->text(); };
    // The first letter of the name picks the target: "bdate" fills firstDate and "edate" fills
    // lastDate. An empty box is accepted and passes on an invalid QDate; only typed text that
    // gives no valid date stops the run.
    for (const char* box : {"bdate", "edate"}) {
        const QString typed = range(box).trimmed();
        const QDate date = core::textDate(typed);
        if (!typed.isEmpty() && !date.isValid()) {
            ui::msgbox(QStringLiteral("W發票期間日期有誤,請重新輸入:") + typed);
            return false;
        }
        (box[0] == 'b' ? c.firstDate : c.lastDate) = date;
    }
    c.firstCtmno = range("bctmno");
    c.lastCtmno = range("ectmno");
    c.firstGoodno = range("bgoodno");
    c.lastGoodno = range("egoodno");
    c.buyerName = text("ctmname");
    c.idno = text("idno");
    c.excludeVoided = criteria()->value(QStringLiteral("novoid")).toBool();
    return true;
}

// Returns true only when the work table holds at least one row and is the selected one. The steps
// run in dependency order: criteria before the fill, and the fill before the row count.
bool Pgoutrecp::prepareRun(framework::PrintRun& run, QVariantMap& v)
{
    const struct {
        const char* global;
        const core::Param& param;
    } decimals[] = {{"cQtydec", core::param::mark201_qtydec}, {"cPridec", core::param::mark202_pricedec},
                    {"cAmodec", core::param::mark203_amtdec}};
    // Each setting is stored under one name both as a global and as a report variable. This
    // happens before the criteria are read, so the globals stay set even when the run then stops.
    for (const auto& d : decimals) {
        core::globals().setText(QString::fromLatin1(d.global), core::mark(d.param));
        v.insert(QString::fromLatin1(d.global), core::mark(d.param));
    }
    v.insert(QStringLiteral("nTotpage"), -1.0);
    IssueListCriteria c;
    if (!readCriteria(c))
        return false;
    // An empty name means there is no work table to fill, and the run ends here without a message
    // of its own.
    const QString work = run.workTable(issueListFields());
    if (work.isEmpty())
        return false;
    QString error;
    if (!fillIssueList(run.session(), work, c, &error)) {
        ui::msgbox(QStringLiteral("W資料整理失敗,請重試!") + error);
        return false;
    }
    // The rows can be counted only after the fill; a successful fill may still match no invoice
    // line.
    if (run.session().cursor(work)->rowCount() == 0) {
        ui::msgbox(QStringLiteral("S無資料"));
        return false;
    }
    // The layout is set again on each run because the user may change the check box between two
    // prints of the same window.
    setReport(criteria()->value(QStringLiteral("totals")).toBool() ? QStringLiteral("rpgoutrecp2") : QStringLiteral("rpgoutrecp"));
    run.session().select(work);
    return true;
}

}  // namespace tav::invoices::windows
