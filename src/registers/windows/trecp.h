#pragma once
// The output register window `trecp` ("銷項發票資料建立系統"): one register entry at a time,
// its header and a grid of its 24 line columns, on the register window's rules; its own is
// the "計算" button, which takes the tax of format-31 lines without a buyer into their amount.

#include "registers/windows/register_window.h"

namespace tav::registers::windows {

class Trecp : public RegisterWindow {
    Q_OBJECT
public:
    Trecp();

    // The "計算" button's work (in COND_NEW and COND_EDIT only): the lines changed.
    int mergeTax();
};

}  // namespace tav::registers::windows
