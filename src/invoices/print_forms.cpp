/*
 * Maps a company's form number to its layout and row count, and holds the fixed table of A4
 * copies. An unlisted number is answered with a refusal message, not a default form.
 */
#include "invoices/print_forms.h"

namespace tav::invoices {

namespace {

InvoiceForm layoutForm(const char* layout, int rows)
{
    return {InvoiceForm::Kind::Layout, QString::fromLatin1(layout), rows, QString()};
}

// Blanks become empty entries but keep their place, so a padded name still fills seven rows and
// its characters stay in the intended ones.
QStringList chars(const char* text)
{
    QStringList l;
    for (QChar c : QString::fromUtf8(text))
        l << (c == QLatin1Char(' ') ? QString() : QString(c));
    return l;
}

}  // namespace

InvoiceForm invoiceForm(int recpform, int preclineno, const QString& a4lines)
{
    switch (recpform) {
    case 1: return layoutForm("rprecp1", 8);
    case 2: return layoutForm("rprecpn", preclineno > 0 ? preclineno : 8);
    case 3: return layoutForm("rprecpa", 8);
    case 4: return layoutForm("rprecp6", 6);
    case 5: return layoutForm("rprecpa6", 6);
    case 7: return layoutForm("rprecp5", 5);
    case 8: {
        // "25" gives 25 rows; "00", blank or non-numeric text converts to 0 and falls back to 20.
        const int n = a4lines.trimmed().toInt();
        return {InvoiceForm::Kind::A4, QStringLiteral("rprecpA4"), n > 0 ? n : 20, QString()};
    }
    case 9: return {InvoiceForm::Kind::NoOutput, QString(), 1, QString()};
    case 10: return layoutForm("rprecps", 8);
    default:
        return {InvoiceForm::Kind::Refused, QString(), 0, QStringLiteral("W(發票格式)資料不完全，無法列印發票")};
    }
}

// The vector's order is the printing order, so lnType 4 comes before lnType 3.
const std::vector<A4Copy>& a4Copies()
{
    static const std::vector<A4Copy> copies = {
        {1, chars("第一聯：存根聯"), QStringLiteral("rprecpA4"), 0, false},
        {2, chars("第二聯：扣抵聯"), QStringLiteral("rprecpA4"), 0, false},
        {4, chars(" 副聯    "), QStringLiteral("rprecpA4"), 0, true},
        {3, chars("第三聯：收執聯"), QStringLiteral("rprecpA42"), 1, false},
    };
    return copies;
}

}  // namespace tav::invoices
