#pragma once
// The invoice print `poutrecp` ("銷貨發票資料列印"): the sales invoice current in the sales
// invoice window printed on the form its company chose, with the company's check code and
// the total in capital numerals, then marked printed under the invoice table's lock.
//
// The sales invoice window opens it modally after setting `cRecpno`; it works on that
// window's open tables (`outrecp_v` on the invoice, `outritem_v`, `outritem2_v`). Opened
// without such a window it opens those views itself on the invoice `cRecpno`.

#include "framework/patterns/print_window.h"

#include <QString>
#include <QVariantMap>

namespace tav::invoices::windows {

class Poutrecp : public framework::PrintWindow {
    Q_OBJECT
    // The N-row form's row count; 0 means 8. An adjust program may set it.
    Q_PROPERTY(int preclineno MEMBER preclineno)
public:
    Poutrecp();

    int preclineno = 0;

    QString recpno() const;
    bool printsFromCaller() const { return m_fromCaller; }
    void run(int kind, int firstPage, int lastPage, const QString& exportProgram) override;

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;

private:
    bool openOwnViews();
    bool invoiceVariables(QVariantMap& variables, int& chkrpno, int& recpform);
    QString copyLines(framework::PrintRun& run, bool a4, int rows);
    void output(const QString& layout, int kind, int firstPage, int lastPage, const QString& exportProgram,
                QVariantMap& variables);
    void rereadViews();

    bool m_fromCaller = false;
};

}  // namespace tav::invoices::windows
