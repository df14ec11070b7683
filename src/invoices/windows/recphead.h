#pragma once
// The window of invoice tracks: a two-month period with its tracks.

#include "framework/record_pattern.h"

namespace tav::invoices::windows {

class Recphead : public framework::RecordWindow {
    Q_OBJECT
public:
    Recphead();

private:
    void saveTracks();
};

}  // namespace tav::invoices::windows
