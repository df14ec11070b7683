#pragma once
// The search of the windows over bought ranges (the ranges and their clerk sub-ranges):
// the serial prompt `recpisfmt` hands a serial back in `cTradeno`, or "NOSHOW"; on a serial
// the window stands on that range, on the first range when none has it.

namespace tav::framework {
class RecordWindow;
}

namespace tav::invoices::windows {

void searchRange(framework::RecordWindow* window);

}  // namespace tav::invoices::windows
