#pragma once
// The bars of the main menu: ten pads, each a popup of functions.

#include <QString>
#include <vector>

namespace tav::core::windows {

enum class BarAction {
    Window,       // opens `target` with its rights cell
    Help,         // shows the help texts
    TaxProgram,   // runs the tax authority's program `target`
    Exit,         // ends the event loop
};

struct MenuBarDef {
    int pad;            // 1 to 10
    int bar;            // position in the popup; the positions not listed are separators
    QString prompt;
    BarAction action;
    QString target;     // window name or program file
    int function;       // rights cell (pad, function); 0 for the exit bar
    bool openTest;      // disabled while its window is open
};

// The pads' captions, pad 1 first.
const std::vector<QString>& menuPads();
// Every bar, pad by pad in order of position.
const std::vector<MenuBarDef>& menuBars();

}  // namespace tav::core::windows
