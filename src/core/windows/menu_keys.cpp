/*
 * Lets the keyboard enter the menu bar by F10 or by Alt pressed and released alone. F10 is a plain
 * shortcut; Alt is followed through an event filter on the whole application, which sets a flag
 * when Alt goes down and clears it when another key or a mouse button comes between. Both ways end
 * in enter().
 */
#include "core/windows/menu_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

namespace tav::core::windows {

// The bar must already sit in the main window, since the shortcut is bound to the bar's window at
// this moment.
MenuKeys::MenuKeys(QMenuBar* bar) : QObject(bar), m_bar(bar)
{
    // On the main window: its controls and the windows placed in it, no window of its own.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window(), nullptr, nullptr, Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &MenuKeys::enter);
    qApp->installEventFilter(this);
}

void MenuKeys::enter()
{
    if (!m_bar->isVisible() || !m_bar->isEnabled() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    for (QAction* pad : m_bar->actions())
        if (pad->isVisible() && pad->isEnabled() && !pad->isSeparator()) {
            m_bar->setActiveAction(pad);
            return;
        }
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Alt modifier is masked out because the press of Alt may report it itself; Shift or
        // Ctrl held down still counts as not alone.
        const bool alone = key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
        if (!key->isAutoRepeat())
            m_altAlone = alone && QApplication::activeWindow() == m_bar->window();
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && m_altAlone) {
            // Cleared before entering, so the same release passed on to another receiver does not
            // enter the bar twice.
            m_altAlone = false;
            enter();
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::ShortcutOverride:
        // Alt+A and the like: Alt was no key of its own.
        if (event->type() == QEvent::MouseButtonPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            m_altAlone = false;
        break;
    default:
        break;
    }
    // Events are watched, not consumed: the controls still get them.
    return QObject::eventFilter(watched, event);
}

}  // namespace tav::core::windows
