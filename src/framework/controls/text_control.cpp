/*
 * Gives line edits and memo boxes their shared entry behaviour through one event filter per
 * control. Entering a memo sets whether it can be edited, entering a line edit with an empty value
 * selects its text, and a double-click may open the phrase or calendar picker. Both pickers follow
 * the same path: call with the current text, write back an accepted answer, return the focus. The
 * filter keeps a reference to the settings, which must outlive it.
 */
#include "framework/controls/text_control.h"

#include "core/param_catalogue.h"
#include "framework/base/focus_controller.h"
#include "framework/base/key_map.h"
#include "framework/base/pick_call.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/edit_menu.h"
#include "platform/store/data_session.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace tav::framework {

namespace {

QString textOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    return {};
}

void setTextOf(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
}

class TextEvents : public QObject {
public:
    TextEvents(QWidget* control, TextControlSettings& s, TextKind kind)
        : QObject(control), m_control(control), m_s(s), m_kind(kind) {}

protected:
    // Watches the control and, for the memo box, its viewport, which takes its mouse.
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The watched object may be the memo's viewport, so the work is done on the stored
        // control.
        QWidget* control = m_control;
        if (e->type() == QEvent::FocusIn) {
            if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
                const stdforms* form = stdforms::of(memo);
                // Decided anew at each entry, since the form's state may have changed; without a
                // form the memo can be edited.
                memo->setReadOnly(form && form->pcondflag != COND_NEW && form->pcondflag != COND_EDIT);
            } else if (auto* box = qobject_cast<QLineEdit*>(control); box && emptyValue(box->text())) {
                // After the focus has landed, so that a click does not undo the selection; not
                // when keys typed ahead have filled the box meanwhile (the next would replace them).
                QPointer<QLineEdit> b = box;
                QTimer::singleShot(0, box, [b, entered = box->text()] {
                    if (b && b->hasFocus() && b->text() == entered)
                        b->selectAll();
                });
                // Selected at once as well, so that a key arriving before the timer replaces the
                // empty pattern instead of adding to it.
                box->selectAll();
            }
            return false;
        }
        // Phrases win when both settings are on, and a memo does not open the calendar. With
        // neither in force the event goes on to the control's own double-click.
        if (e->type() == QEvent::MouseButtonDblClick) {
            if (m_s.penablephrase)
                phrase(control);
            else if (m_s.penablecalendar && m_kind == TextKind::Box)
                calendar(control);
            else
                return false;
            return true;
        }
        return false;
    }

private:
    void phrase(QWidget* control)
    {
        if (!core::markIs(core::param::mark106_phrasemode, "0"))
            return;   // the phrase groups of the other modes are not kept by this system
        const QString text = textOf(control).trimmed();
        PickAnswer answer;
        {
            // The braces end the life of keep as soon as the picker returns, before the text and
            // the focus change.
            KeepSelected keep(sessionOf(control));
            answer = callPicker(control, m_s.pshowform, text, m_s.pshowrow, m_s.pshowcol, false);
        }
        if (answer.opened && answer.chosen()) {
            // The phrase is appended to the trimmed text: "AB " with the answer "CD " gives "ABCD"
            // in a box, while a memo keeps the phrase's trailing blank.
            const QString phrase = m_kind == TextKind::Box ? answer.value.toString().trimmed() : answer.value.toString();
            setTextOf(control, text + phrase);
        }
        giveFocusBack(control);
    }
    void calendar(QWidget* control)
    {
        PickAnswer answer;
        {
            KeepSelected keep(sessionOf(control));
            answer = callPicker(control, m_s.pcalenform, textOf(control), 0, 0, false);
        }
        // An empty date as the answer leaves the old text; any other replaces it whole.
        if (answer.opened && !emptyValue(answer.value.toString()))
            setTextOf(control, answer.value.toString());
        giveFocusBack(control);
    }
    static void giveFocusBack(QWidget* control)
    {
        // The window is activated before the control takes the focus, as the picker may have left
        // another window active.
        if (stdforms* form = stdforms::of(control))
            form->activateWindow();
        control->setFocus(Qt::OtherFocusReason);
    }
    QWidget* m_control;
    TextControlSettings& m_s;
    TextKind m_kind;
};

}  // namespace

bool emptyValue(const QString& text)
{
    // "0.00" is empty as a number equal to zero and "  /  /  " as bare separators; "2024/01/05" is
    // neither, because its digits end the loop with false.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool number = false;
    const double v = t.toDouble(&number);
    if (number && v == 0)
        return true;
    // The empty date shows as its separators alone ("  /  /    ", "   .  .  ").
    for (QChar c : t)
        if (c != QLatin1Char('/') && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char(' '))
            return false;
    return true;
}

void attachTextControl(QWidget* control, TextControlSettings& settings, TextKind kind)
{
    focusController().join(control, EntryRule::Editing);
    installKeyMap(control, kind == TextKind::Memo ? EnterKey::Own : EnterKey::MovesOn);
    installEditMenu(control);
    // The control owns the filter, so the two go together.
    auto* events = new TextEvents(control, settings, kind);
    control->installEventFilter(events);
    // A memo's mouse events arrive at its viewport, so without this second installation
    // double-clicks would be missed.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->viewport()->installEventFilter(events);
}

}  // namespace tav::framework
