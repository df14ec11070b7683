#pragma once
// The sales invoice window `outrecp`: the invoice header with its goods lines and printed
// lines on the record-window pattern. New asks the number window for the range and shows
// the number it would give; the lines follow the line rules of invoices/line_rules.h; the
// save, delete and pull go through the shared document engine.

#include "framework/patterns/record_pattern.h"
#include "invoices/document_save.h"
#include "invoices/line_rules.h"

namespace tav::invoices::windows {

class Outrecp : public framework::RecordWindow {
    Q_OBJECT
public:
    Outrecp();

    bool editing() const;
    int copyType() const;
    int taxType() const;

    // The handlers of the toolbar, the navigator and the window's buttons.
    void newInvoice();
    void editInvoice();
    void undoInvoice();
    void saveInvoice();
    void deleteInvoice();
    void searchInvoice();
    void browseInvoices();
    void printInvoice();
    void pullShipments();
    // The customer look-up button "...".
    void lookUpCustomer();
    // "計算" and "讀入資料".
    void computeHeader();
    void loadPrintedLines();

    // The rules of the header boxes and the line cells.
    bool customerLeft();
    bool idnoLeft();
    bool amountLeft();
    bool taxLeft();
    void goodsCellLeft(int column);
    void printedCellLeft(int column);
    bool copyLine(store::Cursor& c, const QString& counter, QString* why);

private:
    store::Cursor* goods() const;
    store::Cursor* printed() const;
    void enableCopyTypes(bool one, bool two, bool three);
    void fillCustomer(const QString& code);
    void setHeader(const HeaderFigures& f);
    double printedSum(bool roundEach) const;
    void recomputeFromPrinted();
    QString numberShown() const;
    void audit(const QString& button, const QString& status = QString(), const QString& message = QString());

    Decimals m_decimals;
    DocumentSave m_save;
};

}  // namespace tav::invoices::windows
