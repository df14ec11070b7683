#pragma once
// The main window: the container of the program's windows (multiple-document), 800 by 523,
// centred, with the caption of the company and version. The user cannot close it; the
// program ends through the menu's last bar or the launcher's exit spot.

#include <QMainWindow>

class QMdiArea;

namespace tav::core::windows {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();
    QMdiArea* workspace() const { return m_workspace; }

    // The caption, icon, background, size and place of the start.
    void dress();
    // Lets the window close (the shut-down).
    void allowClose() { m_closable = true; }

    // "Tavonel(標準版) 公司名稱:" + the title without blanks + "   軟體版本:V" + version.
    static QString caption();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_workspace;
    bool m_closable = false;
};

}  // namespace tav::core::windows
