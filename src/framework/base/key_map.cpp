#include "framework/base/key_map.h"

#include "framework/base/focus_controller.h"
#include "framework/base/stdforms.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tav::framework {

namespace {

class KeyMap : public QObject {
public:
    KeyMap(QObject* parent, EnterKey enter) : QObject(parent), m_enter(enter) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* control = static_cast<QWidget*>(watched);
        stdforms* form = stdforms::of(control);
        if (!form)
            return false;
        const int k = key->key();
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // A focus key with a target of the window is the control's; one without is left to
            // the program's shortcuts (F10 enters the menu bar).
            if (k >= Qt::Key_F5 && k <= Qt::Key_F12 && !form->focusTarget(5 + (k - Qt::Key_F5)).trimmed().isEmpty())
                event->accept();
            return false;
        }
        if (k == Qt::Key_F3 || k == Qt::Key_F4) {
            // Queued: the toolbar acts once this key press has been handled.
            QPointer<stdforms> window = form;
            const bool save = k == Qt::Key_F3;
            QTimer::singleShot(0, form, [window, save] {
                if (!window)
                    return;
                if (auto* toolbar = dynamic_cast<ToolbarKeys*>(window->resolve(window->pcmdmenu)))
                    save ? toolbar->saveByKey() : toolbar->undoByKey();
            });
            return true;
        }
        if (k >= Qt::Key_F5 && k <= Qt::Key_F12) {
            const QString path = form->focusTarget(5 + (k - Qt::Key_F5));
            if (!path.trimmed().isEmpty())
                focusController().moveFocusTo(form->resolve(path));
            return true;
        }
        if (m_enter == EnterKey::MovesOn && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            // As Tab would: the entry rule and the leave check decide the same way.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(control, &tab);
            return true;
        }
        return false;
    }

private:
    EnterKey m_enter;
};

}  // namespace

void installKeyMap(QWidget* control, EnterKey enter)
{
    if (control)
        control->installEventFilter(new KeyMap(control, enter));
}

}  // namespace tav::framework
