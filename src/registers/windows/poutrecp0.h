#pragma once
// The zero-rate list `poutrecp0` ("申報零稅率明細表"): the zero-rate lines of the company
// and declaration month in pages of ten rows with the totals per way of export, on the
// wide layout `rpoutrecp0` ("N132大報表") or the A4 landscape `rpoutrecpA4` ("A4橫").

#include "registers/windows/invoice_period_list.h"

namespace tav::registers::windows {

class Poutrecp0 : public InvoicePeriodList {
    Q_OBJECT
public:
    Poutrecp0();

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
};

}  // namespace tav::registers::windows
