#pragma once
// The window of clerk sub-ranges: the sub-ranges of a bought range, which is shown (its
// company's name, its number table by class) but never changed here.

#include "framework/patterns/record_pattern.h"

namespace tav::framework {
class slabel;
}

namespace tav::invoices::windows {

class Recpitem : public framework::RecordWindow {
    Q_OBJECT
public:
    Recpitem();

private:
    // The range's company name, and its two-copy row unless two-copy invoices draw on the
    // three-copy row.
    void showRange();
    void saveSubRanges();
    void deleteSubRanges();

    framework::slabel* m_twoCopyLabel;
};

}  // namespace tav::invoices::windows
