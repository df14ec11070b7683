#pragma once
// The menu bar by the keyboard, as the desktop has it: F10, or Alt pressed and released
// alone, enters the bar at its first pad with that pad's popup open; Left and Right go from
// pad to pad, Up and Down along the bars, Enter chooses a bar, Esc closes the popup and,
// pressed again, leaves the bar for the control that had the focus. Only while the main
// window is the active one (never over a modal window). The pads' captions stay as they are.

#include <QObject>

class QMenuBar;

namespace tav::core::windows {

class MenuKeys : public QObject {
    Q_OBJECT
public:
    explicit MenuKeys(QMenuBar* bar);

    // Enters the bar at its first pad that can be chosen.
    void enter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* m_bar;
    bool m_altAlone = false;   // Alt is held and nothing else was pressed since
};

}  // namespace tav::core::windows
