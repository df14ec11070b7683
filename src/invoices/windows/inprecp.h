#pragma once
// The purchase invoice window `inprecp` ("進貨發票管理系統"): the invoices a company receives
// from its suppliers, with lines pulled from the supplier's receipt lines not yet invoiced
// (`inprecpform`) or typed. One tax rule holds for the whole window: no tax on a two-copy,
// zero-rate or exempt invoice, else 5% of the amount, applied again whenever the amount is
// left or another kind or tax type is chosen. The save checks the filing months,
// the company and the date and number in that order, refuses a new number already on file
// inside its transaction, and writes the header with the lines' sum and the rule's tax, the
// lines and the receipt lines' links in one transaction.

#include "framework/patterns/record_pattern.h"
#include "invoices/document_save.h"

namespace tav::core {
class WindowRegistry;
}
namespace tav::framework {
class scmdbtn;
}

namespace tav::invoices::windows {

// The window's document: header `inprecp_v`, lines `inpritem_v`, receipt lines `ipitem`.
const DocumentDecl& purchaseInvoiceDocument();

class Inprecp : public framework::RecordWindow {
    Q_OBJECT
public:
    Inprecp();

    framework::scmdbtn* Scmdbtn1;   // the receipt pull
    framework::scmdbtn* Scmdbtn2;   // the calendar

    void newInvoice();
    bool supplierLeft();
    void amountLeft();
    void taxLeft();
    void pull();
    void save();
    void remove();
    void search();
    // The rule of the grid column `column` (0-based) on the current line.
    void cellLeft(int column);

    static Inprecp* of(QWidget* control);

private:
    bool editing() const;
    store::Cursor* lines() const;
    // The header's amount from the lines (those kept, with `keptOnly`), its tax and total by
    // the window's rule.
    void figuresFromLines(bool keptOnly);
    void figuresFromAmount(double amount);
    bool checks();

    DocumentSave m_save;
};

void registerInprecp(core::WindowRegistry& registry);

}  // namespace tav::invoices::windows
