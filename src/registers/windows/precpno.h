#pragma once
// The invoice-use list `precpno` ("營業人使用統一發票明細表"): every bought number of the
// company's ranges of the invoice period with its state from the output register lines of
// the declaration month, printed with `rprecpno3` (three-copy) or `rprecpno2` (two-copy).

#include "registers/windows/invoice_period_list.h"

namespace tav::registers::windows {

class Precpno : public InvoicePeriodList {
    Q_OBJECT
public:
    Precpno();

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
};

}  // namespace tav::registers::windows
