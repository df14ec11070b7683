#include "framework/base/focus_controller.h"

#include "framework/base/stdforms.h"
#include "framework/base/tab_order.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tav::framework {

namespace {

// Keys that still work in a refused control that holds the focus: leaving it, and the
// function keys of the key map.
bool passesRefusedControl(const QKeyEvent* key)
{
    const int k = key->key();
    return k == Qt::Key_Tab || k == Qt::Key_Backtab || (k >= Qt::Key_F1 && k <= Qt::Key_F12);
}

bool isMouseInput(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick
        || t == QEvent::Wheel;
}

bool contains(const QWidget* outer, const QWidget* inner)
{
    return outer && inner && (outer == inner || outer->isAncestorOf(inner));
}

}  // namespace

FocusController::FocusController()
{
    connect(qApp, &QApplication::focusChanged, this, &FocusController::onFocusChanged);
    qApp->installEventFilter(this);
}

FocusController& focusController()
{
    static FocusController* controller = new FocusController;
    return *controller;
}

void FocusController::join(QWidget* control, EntryRule rule)
{
    join(control, [rule](int condflag) { return entryAllowed(rule, condflag); });
}

void FocusController::join(QWidget* control, EntryTest test)
{
    if (!control)
        return;
    const bool known = m_entries.contains(control);
    m_entries[control].test = std::move(test);
    if (!known)
        connect(control, &QObject::destroyed, this, [this](QObject* o) { m_entries.remove(o); });
}

void FocusController::setLeaveCheck(QWidget* control, LeaveCheck check)
{
    if (!control)
        return;
    const bool known = m_entries.contains(control);
    m_entries[control].leave = std::move(check);
    if (!known)
        connect(control, &QObject::destroyed, this, [this](QObject* o) { m_entries.remove(o); });
}

void FocusController::checkFirstOnLeave(QWidget* control, LeaveCheck first)
{
    if (!control || !first)
        return;
    const LeaveCheck then = m_entries.value(control).leave;
    setLeaveCheck(control, [first, then] { return first() && (!then || then()); });
}

bool FocusController::joined(const QWidget* control) const { return m_entries.contains(control); }

const FocusController::Entry* FocusController::entryOf(const QWidget* widget, const QWidget** control) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const auto it = m_entries.constFind(w);
        if (it != m_entries.constEnd()) {
            if (control)
                *control = w;
            return &it.value();
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool FocusController::refused(const QWidget* widget) const
{
    const Entry* e = entryOf(widget);
    if (!e || !e->test)
        return false;
    const stdforms* form = stdforms::of(widget);
    return form && !e->test(form->pcondflag);
}

bool FocusController::mayEnter(const QWidget* widget) const { return !refused(widget); }

bool FocusController::runLeave(const QWidget* control)
{
    const Entry* e = entryOf(control);
    if (!e || !e->leave)
        return true;
    const LeaveCheck check = e->leave;   // the check may change the table of entries
    const bool wasBusy = m_busy;
    m_busy = true;
    const bool ok = check();
    m_busy = wasBusy;
    return ok;
}

bool FocusController::checkFocusedLeave()
{
    const QWidget* control = nullptr;
    if (!entryOf(QApplication::focusWidget(), &control))
        return true;
    return runLeave(control);
}

bool FocusController::moveFocusTo(QWidget* target)
{
    if (!target)
        return false;
    QWidget* box = target;
    while (box->focusProxy())
        box = box->focusProxy();
    if (!box->isVisible() || !box->isEnabled() || box->focusPolicy() == Qt::NoFocus || refused(box))
        return false;
    box->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() == box;
}

bool FocusController::moveFocusToOrNext(QWidget* target)
{
    if (!target)
        return false;
    QWidget* box = target;
    while (box->focusProxy())
        box = box->focusProxy();
    // A box that takes the focus now gets it (or the control being left keeps it); one that
    // does not (its entry rule, a box disabled for the moment) hands it on.
    if (box->isVisible() && box->isEnabled() && box->focusPolicy() != Qt::NoFocus && !refused(box))
        return moveFocusTo(box);
    QWidget* next = nextTabStop(box, true);
    return next && moveFocusTo(next);
}

void FocusController::refocus(QWidget* target)
{
    const bool wasBusy = m_busy;
    m_busy = true;
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    m_busy = wasBusy;
}

void FocusController::swallowClickOn(QWidget* target)
{
    if (QApplication::mouseButtons() != Qt::NoButton)
        m_swallowTarget = target;
}

void FocusController::onFocusChanged(QWidget* old, QWidget* now)
{
    if (m_busy || !now)
        return;
    const stdforms* form = stdforms::of(now);
    if (!form)
        return;
    const Qt::FocusReason reason = m_lastReason;

    // The control being left decides first.
    const QWidget* oldControl = nullptr;
    if (old && stdforms::of(old) == form && entryOf(old, &oldControl) && !contains(oldControl, now)
        && !runLeave(oldControl)) {
        swallowClickOn(now);
        refocus(old);
        return;
    }

    // Then the entry rule of the control being entered; the return of the focus to a
    // window, or from a popup, is no attempt to enter.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !refused(now))
        return;
    swallowClickOn(now);
    QWidget* back = (old && stdforms::of(old) == form && !refused(old)) ? old : nullptr;
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        if (QWidget* next = nextTabStop(now, reason == Qt::TabFocusReason))
            back = next;
    }
    refocus(back);
}

bool FocusController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::FocusIn) {
        m_lastReason = static_cast<QFocusEvent*>(event)->reason();
        return false;
    }
    const bool mouse = isMouseInput(t);
    const bool key = t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::InputMethod;
    if ((!mouse && !key) || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (mouse && m_swallowTarget) {
        if (contains(m_swallowTarget, widget)) {
            if (t == QEvent::MouseButtonRelease)
                m_swallowTarget = nullptr;
            return true;
        }
        // Only the click that moved the focus is swallowed: a button elsewhere means the
        // focus came to the target in the course of a click on another widget (a workspace
        // frame handing it back on a toolbar press), and the target's next click is its own.
        if (t != QEvent::Wheel)
            m_swallowTarget = nullptr;
    }
    if (m_entries.isEmpty() || !refused(widget))
        return false;
    if (key && t != QEvent::InputMethod && passesRefusedControl(static_cast<QKeyEvent*>(event)))
        return false;
    return true;
}

}  // namespace tav::framework
