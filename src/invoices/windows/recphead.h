#pragma once
// The window of invoice tracks: a two-month period with its tracks. A period key typed with
// its odd first month is kept as typed, with a warning that readers find tracks under the
// period's even end month.

#include "framework/patterns/record_pattern.h"

namespace tav::invoices::windows {

class Recphead : public framework::RecordWindow {
    Q_OBJECT
public:
    Recphead();

private:
    void saveTracks();
};

}  // namespace tav::invoices::windows
