#pragma once
// The invoice forms a company chooses (`company.recpform`): the layout that prints each,
// the rows of one invoice on it, and the copies of the A4 form.

#include <QString>
#include <QStringList>
#include <vector>

namespace tav::invoices {

struct InvoiceForm {
    enum class Kind { Layout, A4, NoOutput, Refused };
    Kind kind = Kind::Refused;
    QString layout;     // the layout (the A4 form: the one of its first copies)
    int rows = 0;       // rows per invoice
    QString refusal;    // a stop message when refused
};

// The form of `recpform`; `preclineno` is the N-row form's count (0: 8), `a4lines` the
// two positions of the A4 row count (0, "00" or blank: 20).
InvoiceForm invoiceForm(int recpform, int preclineno, const QString& a4lines);

// One copy of the A4 form, in the order they print.
struct A4Copy {
    int lnType;
    QStringList accname;   // the copy's name down rows 1 to 7, one character a row
    QString layout;
    int lnPh;
    bool duplicate;        // printed only when the duplicate copy is asked for
};
const std::vector<A4Copy>& a4Copies();

// The marker in the first blank row of a printed invoice.
inline constexpr const char* invoiceBlankMark = "     ----- 以下空白 -----";

}  // namespace tav::invoices
