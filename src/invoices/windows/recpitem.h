#pragma once
// The window of clerk sub-ranges: the sub-ranges of a bought range, which is shown but
// never changed here.

#include "framework/record_pattern.h"

namespace tav::invoices::windows {

class Recpitem : public framework::RecordWindow {
    Q_OBJECT
public:
    Recpitem();

private:
    void saveSubRanges();
    void deleteSubRanges();
};

}  // namespace tav::invoices::windows
