#pragma once
// The goods invoice issue list: the goods lines of issued sales invoices within an invoice
// period, a customer range and a goods range, with their invoice's values, filtered by the
// buyer name, the customer's business number and the void state.

#include <QDate>
#include <QString>
#include <QStringList>

namespace tav::store {
class DataSession;
}

namespace tav::invoices {

struct IssueListCriteria {
    QDate firstDate, lastDate;           // an empty date leaves that end open
    QString firstCtmno, lastCtmno;       // inclusive, compared as text; empty: open
    QString firstGoodno, lastGoodno;
    QString buyerName;                   // blank: every buyer; else the whole name, blanks trimmed
    QString idno;                        // blank: every number; else the customer master's number
    bool excludeVoided = false;
};

// The work table's fields, in order: every field of the goods line, then the invoice's, then
// the invoice date as the program shows it (`recpdatetext`).
const QStringList& issueListFields();

// Fills the work table `alias` (made of issueListFields()) with the lines that the criteria
// select, in invoice-number order. False with `error` when the rows cannot be read or written.
bool fillIssueList(store::DataSession& session, const QString& alias, const IssueListCriteria& criteria, QString* error);

}  // namespace tav::invoices
