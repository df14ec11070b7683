#pragma once
// The input register window `elsrecp` ("進項發票資料建立系統"): one input-register entry at a
// time, its header (number, company, period, entry date, clerk, the totals the save sets)
// and a grid of its 17 line columns, on the register window's rules.

#include "registers/windows/register_window.h"

namespace tav::registers::windows {

class Elsrecp : public RegisterWindow {
    Q_OBJECT
public:
    Elsrecp();
};

}  // namespace tav::registers::windows
