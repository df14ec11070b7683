#pragma once
// The register period lists: one family of print windows over the output or input register
// lines, in two shapes. The month lists take one company's lines of a declaration month and
// of a set of format codes, in invoice-number order; the period lists take the lines of an
// invoice-date range (or of a refund-date range) within code ranges of customer or supplier
// and clerk, some with one reference number, in the order the user picks. Each member is a
// row of the table below; the selection is one statement with every criterion bound.

#include "platform/store/schema_def.h"
#include "registers/line_rules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace tav::registers {

enum class ListShape { Month, Period };

struct RegisterListMember {
    QString window;           // the window's name
    QString caption;          // its caption, the menu bar's prompt
    int pad = 9;              // rights cell
    int function = 0;
    Register side = Register::Output;
    ListShape shape = ListShape::Month;
    QStringList formats;      // month lists: the format codes listed
    QString dateLabel;        // period lists: the date range's first label
    bool refundDates = false; // the date range is on the refund date chosen under "查詢方式"
    bool partners = false;    // a customer (output) or supplier (input) range
    bool clerks = false;      // a clerk range
    bool reference = false;   // one reference number, required
    bool wholeReference = false;   // the reference box always holds ten positions
    bool company = false;     // a company box "公司代號" (blank: every company)
    bool joinsEntry = false;  // lines of an entry only, the entry's fields beside them
    QStringList sortOptions;  // period lists: the options of "排列方式"
    QString report;
};

const std::vector<RegisterListMember>& registerListMembers();
// The member named `window` (case ignored), nullptr when none is.
const RegisterListMember* registerListMember(const QString& window);

struct RegisterListCriteria {
    QString titleno;          // company code; blank with a company box: every company
    QString monthno;          // month lists: declaration month as typed
    QDate from, to;           // period lists: the date range (an empty first date: no lower bound)
    int dateKind = 1;         // refund dates: 1 application `rapdate`, 2 approval `rckdate`
    QString partnerFrom, partnerTo;   // a null first code: blank codes too
    QString clerkFrom, clerkTo;
    QString tradeno;          // reference number as the box holds it
    int order = 1;            // the sort option
};

struct RegisterListQuery {
    QString sql;
    QVariantList params;
    std::vector<store::FieldDef> fields;   // the result's columns with their types
};

// The member's selection for the criteria: every field of the lines, the entry fields
// the member names, and the names of the related customer or supplier (`ctmname` or
// `supname`) and clerk (`wakename`).
RegisterListQuery registerListQuery(const RegisterListMember& member, const RegisterListCriteria& criteria);

}  // namespace tav::registers
