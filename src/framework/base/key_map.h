#pragma once
// The key map of the entry controls, for every window the same:
//   F3   Save of the window's toolbar (`pcmdmenu`), after the current key press is handled;
//        nothing when the window has no such toolbar or its Save is disabled;
//   F4   Undo of the toolbar, likewise;
//   F5..F12  the focus to the window's `pfocus_f5` .. `pfocus_f12` (its focus proxy: the
//        text box of a labelled box), when that names an object of the window whose entry
//        rule lets it in; otherwise the focus stays where it is. A focus key whose target is
//        empty is left to the program's own shortcuts (F10: the menu bar).
// Enter moves on to the next control (as Tab does) unless the control keeps Enter for
// itself. Other keys keep their ordinary handling.
//
// A control carries the key map by `installKeyMap(control)` in its constructor; install it
// on the widget that receives the keys (the inner text box of a composite control).

class QWidget;

namespace tav::framework {

enum class EnterKey { MovesOn, Own };

void installKeyMap(QWidget* control, EnterKey enter = EnterKey::MovesOn);

}  // namespace tav::framework
