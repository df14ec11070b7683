#pragma once
// The searches of the register query windows: register lines that meet every criterion
// given, joined to their entry header. The entry searches list each entry once (by its
// matching line with the lowest line number); the zero-rate search lists every matching
// output line of tax type "2". Every criterion goes in as a bound value.

#include "platform/store/schema_def.h"
#include "registers/line_rules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <vector>

namespace tav::registers {

// Blank texts do not filter. A date range with an empty end date, or a start after the
// end, matches nothing; an empty start sets no lower bound.
struct RegisterQuery {
    QString titleno;
    QString partner;   // customer (output) or supplier (input) code of the line
    QString idno;
    QString recpno;
    QString tradeno;
    QString erecpno;
    QString recpfmt;
    QString taxno;
    QDate invoiceFrom, invoiceTo;
    QDate entryFrom, entryTo;
    bool zeroRateLines = false;   // output side: every line of tax type "2"
};

struct QueryRow {
    QString billno;
    double line_no = 0;
    QDate datadate;
    QString titleno;
    QString recpfmt;
    QString recpno;
    QDate recpdate;
    double amount = 0;
};

// The search as one statement with its bound values, and the types of its columns:
// billno, line_no, datadate, titleno, recpfmt, recpno, recpdate, amount (QueryRow's order).
struct RegisterStatement {
    QString sql;
    QVariantList params;
    std::vector<store::FieldDef> fields;
};
RegisterStatement registerSearch(Register side, const RegisterQuery& query);

QList<QueryRow> searchRegister(Register side, const RegisterQuery& query);

}  // namespace tav::registers
