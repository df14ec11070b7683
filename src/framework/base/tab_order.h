#pragma once
// The Tab order of a window: the controls of each grid of its layout in the order they are
// laid out there, row by row and, in a row, column by column, whatever order the window made
// them in (a box it adds beside a declared one comes after that one). Composite boxes go as
// one, by their focus proxy.
//
// Tab and Shift+Tab in a window of the framework go along that order to the next stop that
// takes the focus now (nextTabStop): a composite box is no stop of its own (its box is), a
// control its entry rule refuses is passed over, an option group is one stop (its chosen
// option, as arrows choose), and while the window enters or edits a record the record
// toolbar, the navigator and the help bar are passed over unless nothing else takes the focus
// (they are reached by their access keys, F3 and F4 then).

class QWidget;

namespace tav::framework {

// A bar that Tab passes over while its window enters or edits a record: the record toolbar,
// the code-table toolbar, the navigator and the help bar derive from it.
class PassedOverWhileEntering {
public:
    virtual ~PassedOverWhileEntering() = default;
};

void tabInLayoutOrder(QWidget* window);

// The stop after (before, when not `forward`) `from` in its window's order; widgets inside
// `passOver` are passed over too (an item grid that Tab leaves). nullptr when none.
QWidget* nextTabStop(QWidget* from, bool forward, const QWidget* passOver = nullptr);

}  // namespace tav::framework
