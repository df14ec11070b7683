#pragma once
// The program button `udfbtn`: a click runs the program named after the button's object
// name and "_click" (`prg/<name>_click.js`, found along the search path), with the button's
// window reachable as `ooKey`. A program missing or failing gives the warning
// "程式檔<name>_click未建立,請先建立!" and the button stays usable.

#include <QPushButton>

namespace tav::reporting::windows {

class udfbtn : public QPushButton {
    Q_OBJECT
public:
    explicit udfbtn(QWidget* parent = nullptr);

    // The click's action; true when the program ran to its end.
    bool runProgram();
};

}  // namespace tav::reporting::windows
