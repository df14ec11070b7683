#pragma once
// The launcher `ledrix8x6`: the picture of the system's main functions over the whole main
// window, behind every window opened from it or the menu. Invisible hotspots over the
// picture open the functions it shows with the rights cells of the matching menu bars.

#include "core/windows/launcher_spots.h"

#include <QPixmap>
#include <QWidget>
#include <functional>

class QLabel;
class QMdiArea;

namespace tav::core {
class WindowRegistry;
}

namespace tav::core::windows {

class Launcher : public QWidget {
    Q_OBJECT
public:
    // Placed over the workspace's background; `exit` ends the event loop. The extra picture
    // shows when the site holds the marker file sysinit.bar.
    Launcher(QMdiArea* workspace, WindowRegistry& registry, std::function<void()> exit);

    // What a click on hotspot `number` does: nothing unless the spot is live.
    void click(int number);
    // True when the spot's function may be entered now, as its menu bar would be enabled:
    // the exit always; otherwise the user holds its right and, for a window, the window is
    // registered. Only a live spot shows the hand cursor.
    bool live(int number) const;
    // Sets every spot's cursor from live() (the state may change after a login).
    void refresh();
    // The hotspot's widget (named "spot_<number>"), nullptr for no such spot.
    QWidget* spot(int number) const;
    bool showsExtraPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    QMdiArea* m_workspace;
    WindowRegistry& m_registry;
    std::function<void()> m_exit;
    QPixmap m_picture;
    QRect m_pictureArea;
    QLabel* m_extra = nullptr;
    std::vector<QWidget*> m_spots;   // by spot number - 1
};

}  // namespace tav::core::windows
