#pragma once
// What a document window declares so that the shared save, delete and stock link serve
// it: its header view and number and date fields, its line views, and the stock table its
// lines link back to. Every document uses the same field names on its lines as on its
// header for the number and the date (`recpno`/`recpdate`, `billno`/`datadate`), and the
// same link fields: a line's `tradeno` and `line2_no` address the stock line with that
// `tradeno` and `line_no`, whose `recpno` holds what took it.
//
//     const DocumentDecl kSalesInvoice{
//         .header = "outrecp_v", .numberField = "recpno", .dateField = "recpdate",
//         .lines = {{.view = "outritem_v", .counter = "imaxnop"}, {.view = "outritem2_v", .counter = "imaxnor"}},
//         .stock = {.table = "opitem", .lineView = "outritem_v", .storedLines = "outritem"},
//     };

#include <QString>
#include <vector>

namespace tav::invoices {

// A line view of the document.
struct LineDecl {
    QString view;       // the item view ("outritem_v")
    QString counter;    // the header field counting the line keys `pkno` given ("imaxnop");
                        // blank: the lines have no keys of their own
};

// The link of a document's lines to the stock data's lines.
struct StockLinkDecl {
    QString table;          // the stock line table of `st` ("opitem"); blank: no link
    QString lineView;       // the line view whose lines link ("outritem_v")
    QString storedLines;    // the table those lines are stored in ("outritem")
    // What a stock line receives: false the document's number (a sales invoice), true the
    // line's own `recpno` (a return line names the invoice it reduces).
    bool lineValue = false;
    // A stock line that holds another value than this document gives it (a line taken by
    // another document) refuses the save. False: the later save wins.
    bool refuseTaken = true;
};

struct DocumentDecl {
    QString header;         // the header view ("outrecp_v")
    QString numberField;    // its number field ("recpno"), also on every line
    QString dateField;      // its date field ("recpdate"), also on every line
    std::vector<LineDecl> lines;
    StockLinkDecl stock;
    QString name = QStringLiteral("發票");   // what the document is called in the save's messages
};

}  // namespace tav::invoices
