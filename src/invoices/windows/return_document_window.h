#pragma once
// The return and allowance windows of both sides, one class for the twins: `obrecp`
// (sales returns and allowances against issued sales invoices, lines pulled from the
// stock data's sales-return notes) and `ipbrecp` (purchase returns and allowances against
// recorded purchase invoices, lines pulled from the purchase-return notes). A side's
// declaration names its views, party, captions, pull window and stock lines; the line rules
// of the two sides differ as invoices/return_lines.h says. The number follows the side's
// numbering mode (previewed at New or on leaving the date, taken at save); a line the grid
// makes starts taxable; save and delete run one transaction over the header, the lines and
// the stock return lines.

#include "framework/patterns/record_pattern.h"
#include "invoices/document_save.h"
#include "invoices/return_lines.h"
#include "invoices/return_numbering.h"
#include "invoices/stock_pulls.h"

namespace tav::core {
class WindowRegistry;
}

namespace tav::framework {
class scmdbtn;
}

namespace tav::invoices::windows {

struct ReturnSideDecl {
    ReturnSide side = ReturnSide::Sales;
    framework::RecordDecl record;
    DocumentDecl document;
    QString partyField;     // "ctmno" / "supno"
    QString nameField;      // "ctmname" / "supname"
    QString invoiceTable;   // the invoices the lines reduce: "outrecp" / "inprecp"
    QString pullWindow;     // "obrecpform" / "ipbrecpform"
    PullSource pullSource = PullSource::SalesReturns;
    QString pullCaption;    // "銷退轉入"
    QString search;         // "obrecpsfmt"
    QString browse;         // "lookobrbrs"
    QString print;          // "pobrecpform"
};

// The declarations of the two sides.
const ReturnSideDecl& salesReturnDecl();
const ReturnSideDecl& purchaseReturnDecl();

class ReturnDocumentWindow : public framework::RecordWindow {
    Q_OBJECT
public:
    explicit ReturnDocumentWindow(const ReturnSideDecl& decl);

    const ReturnSideDecl& side() const { return m_side; }
    framework::scmdbtn* pullButton() const { return m_pull; }
    framework::scmdbtn* calendar() const { return m_calendar; }

    // The window's steps, as its buttons and boxes run them.
    void newDocument();
    bool dateLeft();
    bool partyLeft();
    void totalsLeft();
    void pull();
    void save();
    void remove();
    void search();
    // The rule of the grid column `column` (0-based) on the current line.
    void cellLeft(int column);

    static ReturnDocumentWindow* of(QWidget* control);

private:
    bool editing() const;
    store::Cursor* lines() const;
    int copyType() const;
    void typeNewLines();
    void setTotals(bool keptOnly = false);
    void previewNumber();
    bool takeNumber(QString& number);
    bool numberPresent();

    ReturnSideDecl m_side;
    DocumentSave m_save;
    framework::scmdbtn* m_pull;
    framework::scmdbtn* m_calendar;
    bool m_inRule = false;
};

void registerReturnDocumentWindows(core::WindowRegistry& registry);

}  // namespace tav::invoices::windows
