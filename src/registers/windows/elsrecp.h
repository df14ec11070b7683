#pragma once
// The input register window `elsrecp` ("進項發票資料建立系統"): one input-register entry at a
// time, its header (number, company, period, entry date, clerk and the clerk's name, the
// totals the save sets, in the amount mask of parameter 203)
// and a grid of its 17 line columns, on the register window's rules.

#include "registers/windows/register_window.h"

namespace tav::registers::windows {

class Elsrecp : public RegisterWindow {
    Q_OBJECT
public:
    Elsrecp();

private:
    // The clerk's name beside the clerk's code (blank for a blank or unknown code).
    void showClerkName();
    bool clerkLeft();
};

}  // namespace tav::registers::windows
