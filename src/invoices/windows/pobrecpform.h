#pragma once
// The allowance certificate prints: `pobrecpform` ("銷退折讓資料列印") for the current sales
// return or allowance of the sales return window, `pipbrecpform` ("進退發票資料列印") for the
// current purchase return or allowance of the purchase return window, both on the layout
// `rpdisrecp`. On the sales side the company issued the invoices and the customer returns;
// on the purchase side the supplier issued them and the company returns, so the two
// parties change places.
//
// Each works on its calling window's open header view (`obrecp_v`, `ipbrecp_v`) positioned
// on the document `cBillno`; opened without such a window it opens that view itself. The
// lines printed are the document's saved lines.

#include "framework/patterns/print_window.h"
#include "invoices/print_certificate.h"

namespace tav::invoices::windows {

class Pobrecpform : public framework::PrintWindow {
    Q_OBJECT
public:
    explicit Pobrecpform(CertificateSide side);

    QString billno() const;
    bool printsFromCaller() const { return m_fromCaller; }

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;

private:
    CertificateSide m_side;
    QString m_header;   // the header view
    bool m_fromCaller = false;
};

}  // namespace tav::invoices::windows
