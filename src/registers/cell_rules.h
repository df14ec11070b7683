#pragma once
// What the register grids' cells work out from a line: the tracks its track list offers,
// the invoice number after the line above, the customs mark a zero-rate line starts with,
// the customer or supplier of a business number, and the rows of the code lists.

#include "registers/line_rules.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

namespace tav::registers {

// Which `rphitem` rows a line's track list offers: of one class ('3', '2') or of any (a null
// QChar), of the line's two-month period or of any period.
struct TrackChoice {
    QChar taxtype;
    bool ofPeriod = false;
};

// The choice of a format; none for a format the side does not narrow by (the output list then
// keeps the choice of the line whose track cell was entered last).
std::optional<TrackChoice> trackChoice(Register side, const QString& format);

// The tracks offered ({track letters, remark}, by letters) for a line of `invoiceDate`.
QList<QStringList> trackRows(const TrackChoice& choice, const QDate& invoiceDate);

// The invoice number after `above` as eight digits with leading zeros; none after 99999999,
// which has no eight-digit successor. A number that is no number counts as 0.
std::optional<QString> nextInvoiceNumber(const QString& above);
// Why nothing is written after 99999999.
QString noNextNumberMessage();

// The customs mark a line gets on entering its cell: on a zero-rate line (tax type "2")
// without one, the default of parameter 2/187 ("1" or "2"); otherwise its own.
int customsDefault(int smoke, const QString& taxno);

// The rows of a code table (catalogue names) as a list shows them, {code, name}, by code.
QList<QStringList> codeRows(const QString& table, const QString& code, const QString& name);

// Where a side's partners are found by business number: the customers or the suppliers and
// their code field.
struct PartnerSource {
    QString table;
    QString code;
};
const PartnerSource& partnerSource(Register side);

// The code of the first customer (output) or supplier (input) with business number `idno`;
// blank when nobody has it, and for a blank number unless `blankFindsBlank` (then the first
// partner without a number).
QString partnerById(Register side, const QString& idno, bool blankFindsBlank = false);

}  // namespace tav::registers
