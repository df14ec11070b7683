#pragma once
// The data-link switch window `delst` (form set `delgack`, "ERP 連結設定"): the steps and
// the warning in labels, "連結" runs the switch (master/data_link.h) and ends the program,
// "放棄" closes the window.

#include "framework/base/stdforms.h"

#include <functional>

class QPushButton;

namespace tav::master::windows {

class delst : public framework::stdforms {
    Q_OBJECT
public:
    delst();

    void link();   // "連結"

    QPushButton* Command1;   // 連結
    QPushButton* Command2;   // 放棄

    // How the program ends after the switch (core::endProgram; tests replace it).
    std::function<void()> endProgram;
};

}  // namespace tav::master::windows
