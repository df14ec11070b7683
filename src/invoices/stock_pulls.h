#pragma once
// The pulls of document lines from the linked stock data: sales-return lines into a sales
// return or allowance, purchase-return lines into a purchase return or allowance, receipt
// lines into a purchase invoice. A pull offers only free lines (the line and its note carry
// no invoice number) of the document's party, inside the criteria that its pull window
// answered, and keeps them by the document's copy type against the note's mark.

#include "invoices/line_rules.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tav::invoices {

// The ranges of a pull window, all bounds inclusive.
struct PullCriteria {
    QString firstNote, lastNote;     // note (or receipt) numbers, 10 positions
    QString firstGoods, lastGoods;   // goods codes, 20 positions
    QDate firstDate, lastDate;       // note dates (the empty date when a box was emptied)
};

// The 80-character answer of a pull window: the two note numbers (10 each, trimmed and
// padded), the two goods codes (20 each), the two dates as date text (10 each, blank for
// the empty date).
QString pullAnswer(const PullCriteria& c);
// The answer read back; nullopt for "NOSHOW" (or any text that is not an answer).
std::optional<PullCriteria> readPullAnswer(const QString& answer);

enum class PullSource {
    SalesReturns,      // `obitem` of `outback`, by customer
    PurchaseReturns,   // `ibitem` of `inpback`, by supplier
    Receipts,          // `ipitem` of `inp`, by supplier
};

// One pulled line, in the line view's field names.
struct PulledLine {
    QString tradeno;   // the note's number
    int line2_no = 0;  // the note line's number
    QString goodno, goodname, unit;
    double tradeqty = 0, saleprice = 0, amount = 0;
    int taxmark = 1;   // the line's tax type (returns); 0 on a purchase invoice's line
    double tax = 0;
};

struct PullRequest {
    PullSource source = PullSource::SalesReturns;
    PullCriteria criteria;
    QString party;      // the header's customer or supplier
    int recptype = 1;   // the header's copy type (invoice kind)
    int taxmark = 1;    // the purchase invoice's tax type (receipts only)
    Decimals decimals;
};

// The starting ranges of a pull window over the notes of table `notes` (a stock table of
// `tradeno` and `tradedate`): the lowest and highest note number of the notes,
// the lowest and highest goods code, and the earliest and latest note date (every note
// lies inside them; an undated note makes the first date empty). `anyNote` is false when
// there is no note, and the dates are then empty.
struct PullDefaults {
    bool anyNote = false;
    PullCriteria ranges;
};
PullDefaults pullDefaults(const QString& notes);

// The kept lines in note-number order, with their amounts (and, on the return sides, their
// tax types and taxes). nullopt, with the reason in `error`, when the stock data cannot be
// read.
//
// Returns: copy type × note mark (1 three-copy, 2 two-copy, 3 zero rate):
//   copy type 1 or 3: mark 1 taxable with 5% tax, mark 3 zero rate with tax 0, mark 2 dropped;
//   copy type 2:      mark 2 taxable with 5% tax, mark 3 zero rate with tax 0, mark 1 dropped.
// A note with any other mark (or a copy type outside 1 to 3) has no tax type its lines could
// carry: its lines are dropped.
// Receipts: invoice kind × tax type against the receipt's kind: tax type 1 keeps receipts of
// kind 1 (kind 2 on a two-copy invoice), tax type 2 receipts of kind 3, tax type 3 none.
std::optional<std::vector<PulledLine>> pullLines(const PullRequest& request, QString* error);

}  // namespace tav::invoices
