#include "invoices/windows/pgoutrecp.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

framework::ControlDecl rangeBox(ControlKind kind, const char* name, const char* label, int row, int column,
                                const framework::KeyLookup& lookup = {})
{
    return {.kind = kind, .name = QString::fromLatin1(name), .label = QString::fromUtf8(label), .width = kind == ControlKind::getkey ? 10 : 0,
            .lookup = lookup, .place = {.row = row, .column = column}};
}

framework::PrintDeclaration declaration()
{
    const framework::KeyLookup customers{.picker = QStringLiteral("seekctm"), .table = QStringLiteral("ctm"),
                                         .key = QStringLiteral("ctmno"), .exitcond = true};
    const framework::KeyLookup goods{.picker = QStringLiteral("seekgood"), .table = QStringLiteral("goods"),
                                     .key = QStringLiteral("goodno"), .exitcond = true};
    framework::PrintDeclaration d;
    d.name = QStringLiteral("pgoutrecp");
    d.caption = QStringLiteral("貨品發票開立明細表");
    d.report = QStringLiteral("rpgoutrecp");
    d.criteria = {
        rangeBox(ControlKind::getkey, "bdate", "發票期間 從", 0, 0),
        rangeBox(ControlKind::getkey, "edate", "至", 0, 1),
        rangeBox(ControlKind::fgetkey, "bctmno", "客戶代號 從", 1, 0, customers),
        rangeBox(ControlKind::fgetkey, "ectmno", "至", 1, 1, customers),
        rangeBox(ControlKind::fgetkey, "bgoodno", "貨品代號 從", 2, 0, goods),
        rangeBox(ControlKind::fgetkey, "egoodno", "至", 2, 1, goods),
        {.kind = ControlKind::getkey, .name = QStringLiteral("ctmname"), .label = QStringLiteral("發票抬頭"), .width = 50,
         .place = {.row = 3, .column = 0}},
        {.kind = ControlKind::getkey, .name = QStringLiteral("idno"), .label = QStringLiteral("統一編號"), .width = 8,
         .place = {.row = 4, .column = 0}},
        {.kind = ControlKind::chkbox, .name = QStringLiteral("novoid"), .label = QStringLiteral("排除作廢"),
         .place = {.row = 5, .column = 0}, .start = false},
        {.kind = ControlKind::chkbox, .name = QStringLiteral("totals"), .label = QStringLiteral("列印發票總額"),
         .place = {.row = 5, .column = 1}, .start = false},
    };
    d.size = QSize(640, 300);
    return d;
}

// The lowest or highest value of a column, by query; empty text when the table is empty.
QString bound(const char* aggregate, const char* column, const char* table)
{
    return store::connection()
        .scalar(QStringLiteral("SELECT %1(%2) FROM %3").arg(QLatin1String(aggregate), QLatin1String(column), QLatin1String(table)))
        .toString()
        .trimmed();
}

}  // namespace

Pgoutrecp::Pgoutrecp() : PrintWindow(declaration())
{
    framework::ControlSet* c = criteria();
    c->setValue(QStringLiteral("bdate"), core::dateText(QDate::fromString(bound("min", "recpdate", "outritem"), Qt::ISODate)));
    c->setValue(QStringLiteral("edate"), core::dateText(QDate::fromString(bound("max", "recpdate", "outritem"), Qt::ISODate)));
    c->setValue(QStringLiteral("bctmno"), bound("min", "ctmno", "st.ctm"));
    c->setValue(QStringLiteral("ectmno"), bound("max", "ctmno", "st.ctm"));
    c->setValue(QStringLiteral("bgoodno"), bound("min", "goodno", "st.goods"));
    c->setValue(QStringLiteral("egoodno"), bound("max", "goodno", "st.goods"));
    // The notes beside the two boxes whose blank means every value.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()->itemAt(0)->layout()))
        for (int row : {3, 4})
            grid->addWidget(new QLabel(QStringLiteral("(空白表全部)"), this), row, 1);
}

bool Pgoutrecp::readCriteria(IssueListCriteria& c) const
{
    auto text = [this](const char* name) { return criteria()->value(QString::fromLatin1(name)).toString(); };
    for (const char* box : {"bdate", "edate"}) {
        const QString typed = text(box).trimmed();
        const QDate date = core::textDate(typed);
        if (!typed.isEmpty() && !date.isValid()) {
            ui::msgbox(QStringLiteral("W發票期間日期有誤,請重新輸入:") + typed);
            return false;
        }
        (box[0] == 'b' ? c.firstDate : c.lastDate) = date;
    }
    c.firstCtmno = text("bctmno");
    c.lastCtmno = text("ectmno");
    c.firstGoodno = text("bgoodno");
    c.lastGoodno = text("egoodno");
    c.buyerName = text("ctmname");
    c.idno = text("idno");
    c.excludeVoided = criteria()->value(QStringLiteral("novoid")).toBool();
    return true;
}

bool Pgoutrecp::prepareRun(framework::PrintRun& run, QVariantMap& v)
{
    const struct {
        const char* global;
        const core::Param& param;
    } decimals[] = {{"cQtydec", core::param::mark201_qtydec}, {"cPridec", core::param::mark202_pricedec},
                    {"cAmodec", core::param::mark203_amtdec}};
    for (const auto& d : decimals) {
        core::globals().setText(QString::fromLatin1(d.global), core::mark(d.param));
        v.insert(QString::fromLatin1(d.global), core::mark(d.param));
    }
    v.insert(QStringLiteral("nTotpage"), -1.0);
    IssueListCriteria c;
    if (!readCriteria(c))
        return false;
    const QString work = run.workTable(issueListFields());
    if (work.isEmpty())
        return false;
    QString error;
    if (!fillIssueList(run.session(), work, c, &error)) {
        ui::msgbox(QStringLiteral("W資料整理失敗,請重試!") + error);
        return false;
    }
    if (run.session().cursor(work)->rowCount() == 0) {
        ui::msgbox(QStringLiteral("S無資料"));
        return false;
    }
    setReport(criteria()->value(QStringLiteral("totals")).toBool() ? QStringLiteral("rpgoutrecp2") : QStringLiteral("rpgoutrecp"));
    run.session().select(work);
    return true;
}

}  // namespace tav::invoices::windows
