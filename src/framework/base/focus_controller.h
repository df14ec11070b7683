#pragma once
// The one focus controller of the framework: the entry rule of every entry control and the
// leave checks, for all windows at once.
//
// How a control joins (do it in the control's constructor; the window need not exist yet):
//
//     focusController().join(this, EntryRule::Editing);          // or EntryRule::MainKey
//     focusController().setLeaveCheck(this, [this] { return checkValue(); });
//
// Join the widget that takes the focus. A composite control (a labelled box) joins its
// inner box and makes it its focus proxy, so that a focus request for the composite lands
// on the box. For an option group join every option button with the group's rule.
//
// What the controller then does, for every joined control of a `stdforms` window:
// - Entry rule. At each attempt to enter the control (focus by Tab, by the mouse, by a
//   function key or by code) the rule is read against the window's `pcondflag`. A refused
//   control does not keep the focus: the focus goes back where it was, or, when the user
//   tabbed, on to the next (previous) control that accepts it. Mouse clicks and edit keys
//   never reach a refused control, so a check box cannot be toggled, an option not
//   chosen, a list not changed. A control that holds the focus when the state changes
//   keeps the focus (it can be left) but takes no input until the state allows it.
// - Leave check. When the focus moves from a control with a leave check to another widget
//   of the same window, the check runs; when it refuses, the control keeps the focus
//   (a click that tried to move it is swallowed). Moves to another window (a message box,
//   a picker) run no check. Save runs `checkFocusedLeave()` first; Undo does not.
// A control outside any `stdforms` window is never refused.

#include "framework/rules/entry_rule.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace tav::framework {

using LeaveCheck = std::function<bool()>;
using EntryTest = std::function<bool(int pcondflag)>;

class FocusController : public QObject {
    Q_OBJECT
public:
    FocusController();

    // The control follows `rule` (replacing any earlier rule).
    void join(QWidget* control, EntryRule rule);
    // The control follows a rule of its own (the item grid's cells, for example).
    void join(QWidget* control, EntryTest test);
    // The control's leave check; an empty function removes it.
    void setLeaveCheck(QWidget* control, LeaveCheck check);
    // A check run before the control's leave check (which runs only when this one passes).
    void checkFirstOnLeave(QWidget* control, LeaveCheck first);
    bool joined(const QWidget* control) const;

    // Whether `widget` (or the joined control that contains it) may be entered now.
    bool mayEnter(const QWidget* widget) const;
    // Gives the focus to `target` (its focus proxy) when its entry rule allows it; the
    // leave check of the control being left still decides. True when `target` has it now.
    bool moveFocusTo(QWidget* target);
    // As moveFocusTo; when `target` takes no focus now (its entry rule refuses it, it is
    // disabled or hidden), the next stop of Tab after it (framework/base/tab_order.h) takes it.
    bool moveFocusToOrNext(QWidget* target);
    // Runs the leave check of the focused control (true when there is none or it passes).
    bool checkFocusedLeave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        EntryTest test;
        LeaveCheck leave;
    };
    void addWatch(QWidget* control);
    void onFocusChanged(QWidget* old, QWidget* now);
    const Entry* entryOf(const QWidget* widget, const QWidget** control = nullptr) const;
    bool refused(const QWidget* widget) const;
    bool runLeave(const QWidget* control);
    void refocus(QWidget* target);
    void swallowClickOn(QWidget* target);

    QHash<const QObject*, Entry> m_entries;
    bool m_busy = false;                    // the controller itself is moving the focus
    Qt::FocusReason m_lastReason = Qt::OtherFocusReason;
    QPointer<QWidget> m_swallowTarget;      // a click on it is swallowed until release or a click elsewhere
};

// The controller of this program.
FocusController& focusController();

}  // namespace tav::framework
