/*
 * Prepares one run of the zero-rate list: heading, months and totals go into the layout's
 * variables, the lines into a work table, and the layout is chosen at the end. Lines and totals
 * come from one zeroRateList call, so they belong together. Every failure returns false before the
 * work table is selected, though some variables may have been set by then.
 */
#include "registers/windows/poutrecp0.h"

#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "registers/company_heading.h"
#include "registers/windows/list_criteria.h"
#include "registers/zero_rate.h"
#include "reporting/work_rows.h"

namespace tav::registers::windows {

namespace {

framework::PrintDeclaration declaration()
{
    framework::PrintDeclaration d;
    d.name = QStringLiteral("poutrecp0");
    d.caption = QStringLiteral("申報零稅率明細表");
    d.report = QStringLiteral("rpoutrecp0");
    d.size = {560, 290};
    d.criteria = {{.kind = framework::ControlKind::opkey, .name = "layout", .label = "報表格式", .items = {"N132大報表", "A4橫"},
                   .place = {.column = 0, .columnSpan = 3}}};
    return d;
}

}  // namespace

Poutrecp0::Poutrecp0() : InvoicePeriodList(declaration()) {}

bool Poutrecp0::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    putDecimals(variables);
    // The criteria are taken once and used for both the heading and the lines, so the two cannot
    // name different companies.
    const ZeroRateCriteria c{kind(), titleno(), monthno()};
    const CompanyHeading company = companyHeading(c.titleno);
    variables.insert(QStringLiteral("cTitlename"), company.titlename);
    variables.insert(QStringLiteral("cIdno"), company.idno);
    variables.insert(QStringLiteral("cTaxno"), company.taxno);
    variables.insert(QStringLiteral("cPresident"), company.president);
    variables.insert(QStringLiteral("cAddresss"), company.addresss);
    variables.insert(QStringLiteral("cTel1"), company.tel1);
    putMonths(variables);

    const ZeroRateList list = zeroRateList(c);
    if (!list.ok) {
        ui::msgbox(store::withCause(QStringLiteral("W資料無法讀取"), list.error));
        return false;
    }
    const QString table = run.workTable(zeroRateFields());
    if (table.isEmpty())
        return false;
    std::vector<QVariantList> records;
    // The records are bare value lists without field names, so the order of zeroRateRecord() has
    // to match that of zeroRateFields().
    for (const ZeroRateRow& row : list.rows)
        records.push_back(zeroRateRecord(row));
    QString error;
    if (!reporting::appendWorkRows(*run.session().cursor(table), records, &error)) {
        ui::msgbox(store::withCause(QStringLiteral("W資料無法讀取"), error));
        return false;
    }
    // The counts are used from index 1 to 6: tale[1] becomes nTotdqty1 and tale[6] becomes
    // nTotdqty6. Slot 0 is not handed on.
    for (int i = 1; i <= 6; ++i)
        variables.insert(QStringLiteral("nTotdqty%1").arg(i), list.totals.tale[i]);
    variables.insert(QStringLiteral("noTotAmt"), list.totals.viaCustoms);
    variables.insert(QStringLiteral("nuTotAmt"), list.totals.notViaCustoms);
    variables.insert(QStringLiteral("n0TotAmt"), list.totals.notEntered);
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    // The choice counts from 1, so 2 is the second item, "A4橫". Any other value, also the 0 that
    // an unreadable value gives, takes the wide layout. The report is set on both branches, so a
    // run does not inherit the choice of the one before.
    const bool a4 = criteria()->value(QStringLiteral("layout")).toInt() == 2;
    setReport(a4 ? QStringLiteral("rpoutrecpA4") : QStringLiteral("rpoutrecp0"));
    run.session().select(table);
    return true;
}

}  // namespace tav::registers::windows
