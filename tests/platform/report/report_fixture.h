#pragma once
// A sales list as the print windows make them: rows of invoices grouped by customer, a
// layout with group subtotals, page totals, a grand total and the printed page total.

#include "platform/report/layout.h"
#include "platform/report/page_model.h"
#include "platform/report/row_source.h"
#include "support/pdf_text.h"

#include <QStringList>

namespace tav::test {

// The layout's JSON text (A4, 10 mm margins, 6 mm detail rows).
QByteArray salesLayoutJson();
report::Layout salesLayout();

// `count` invoices over ten customers, 100 consecutive rows a customer (fewer at the end).
// Amounts vary; every seventh invoice is tax-exempt (tax 0).
report::TableRows salesRows(int count);

// The layout over `count` rows with the company name "台灣測試股份有限公司" as `ccompany`.
report::Document salesDocument(int count);

struct SalesTotals {
    double amount = 0, tax = 0;
};
SalesTotals salesTotals(const report::TableRows& rows);

// Every text item of a page, in page order.
QStringList pageTexts(const report::Page& page);

}  // namespace tav::test
