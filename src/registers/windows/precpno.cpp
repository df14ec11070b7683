/*
 * Prepares one run of the invoice-use list: the criteria are read once, the list is built with
 * progress messages, its rows are sorted and copied into a work table, and the totals are handed
 * over as variables. The status of the list decides whether the run goes on, and nothing below the
 * switch is reached unless it is Listed. The kind of invoice settles both which totals are passed
 * and which layout prints them, so the two tests on it must stay in step.
 */
#include "registers/windows/precpno.h"

#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "registers/company_heading.h"
#include "registers/invoice_use.h"
#include "registers/windows/list_criteria.h"
#include "reporting/work_rows.h"

#include <algorithm>

namespace tav::registers::windows {

namespace {

framework::PrintDeclaration declaration()
{
    framework::PrintDeclaration d;
    d.name = QStringLiteral("precpno");
    d.caption = QStringLiteral("營業人使用統一發票明細表");
    d.report = QStringLiteral("rprecpno3");
    d.size = {560, 260};
    return d;
}

void showProgress(int position, int count)
{
    // The numbers are right-aligned in six and ten places, so the text keeps its length while the
    // position grows: 12 of 300 puts four blanks before 12 and seven before 300.
    ui::msgbox(QStringLiteral("C目前正在處理第%1筆/共%2筆").arg(position, 6).arg(count, 10));
}

}  // namespace

Precpno::Precpno() : InvoicePeriodList(declaration()) {}

bool Precpno::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    putDecimals(variables);
    const InvoiceUseCriteria c{kind(), titleno(), monthno(), firstMonth(), lastMonth()};
    const QString first = c.firstMonth.trimmed();
    const QString last = c.lastMonth.trimmed();
    // The last two characters are the month and what stands before them is the year: "9011" and
    // "9012" give cYear "90" and cMon1 "11-12". The lower limit of 0 matters for a text shorter
    // than two characters, because QString::left() returns the whole string for a negative length.
    variables.insert(QStringLiteral("cYear"), first.left(std::max<qsizetype>(0, first.size() - 2)));
    variables.insert(QStringLiteral("cMon1"), first.right(2) + QLatin1Char('-') + last.right(2));
    putMonths(variables);

    const InvoiceUseList list = invoiceUseList(c, showProgress);
    // Each status but Listed shows its own message and ends the run before a work table is made.
    switch (list.status) {
    case InvoiceUseStatus::MissingMonths:
        ui::msgbox(QStringLiteral("W申報年月或發票月份起迄沒有輸入"));
        return false;
    case InvoiceUseStatus::NoRange:
        ui::msgbox(QStringLiteral("S發票購買設定中找不到資料"));
        return false;
    case InvoiceUseStatus::Failed:
        ui::msgbox(QStringLiteral("W") + list.error);
        return false;
    case InvoiceUseStatus::Listed:
        break;
    }
    const CompanyHeading company = companyHeading(c.titleno);
    variables.insert(QStringLiteral("cTitlename"), company.titlename);
    variables.insert(QStringLiteral("cIdno"), company.idno);
    variables.insert(QStringLiteral("cTaxno"), company.taxno);

    const QString table = run.workTable(invoiceUseFields());
    if (table.isEmpty())
        return false;
    // The list table is read in full-number order: shared numbers of overlapping ranges
    // stand together.
    QList<InvoiceUseRow> ordered = list.rows;
    // The key is head and number joined as text, so the comparison goes character by character:
    // "AB00000019" comes before "AB00000020". The sort is stable, so rows with the same full
    // number keep the order in which the list gave them.
    std::stable_sort(ordered.begin(), ordered.end(), [](const InvoiceUseRow& a, const InvoiceUseRow& b) {
        return a.recphead + a.recpno < b.recphead + b.recpno;
    });
    // As the records carry no field names, invoiceUseRecord() has to give its values in the order
    // of invoiceUseFields().
    std::vector<QVariantList> records;
    for (const InvoiceUseRow& row : ordered)
        records.push_back(invoiceUseRecord(row));
    QString error;
    if (!reporting::appendWorkRows(*run.session().cursor(table), records, &error)) {
        ui::msgbox(store::withCause(QStringLiteral("W資料無法讀取"), error));
        return false;
    }

    const InvoiceUseTotals& s = list.totals;
    for (int i = 1; i <= 5; ++i)
        variables.insert(QStringLiteral("lnTaxtype%1").arg(i), double(s.count[i]));
    // These two totals are added for kind 1 alone. The layout chosen for the other kinds cannot
    // count on finding them among the variables set here.
    if (c.kind == 1) {
        variables.insert(QStringLiteral("lnTax31"), s.tax31);
        variables.insert(QStringLiteral("lnAmo31"), s.amo31);
    }
    variables.insert(QStringLiteral("lnTamo21"), s.tamo21);
    variables.insert(QStringLiteral("lnAmo21"), s.amo21);
    variables.insert(QStringLiteral("lnTax21"), s.tax21);
    variables.insert(QStringLiteral("lnAmount2"), s.amount2);
    variables.insert(QStringLiteral("lnAmount3"), s.amount3);
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    setReport(c.kind == 1 ? QStringLiteral("rprecpno3") : QStringLiteral("rprecpno2"));
    run.session().select(table);
    return true;
}

}  // namespace tav::registers::windows
