/*
 * Sets up the main window around a multiple-document workspace and refuses to close it until told
 * otherwise. The constructor only builds the workspace; dress() is a separate step because it
 * reads the title, version and environment settings, which must be in place by then. Closing is
 * refused until allowClose() sets the flag that closeEvent() tests.
 */
#include "core/windows/main_window.h"

#include "core/globals.h"
#include "core/init.h"
#include "core/search_path.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>

namespace tav::core::windows {

MainWindow::MainWindow() : m_workspace(new QMdiArea)
{
    setObjectName(QStringLiteral("mainWindow"));
    m_workspace->setObjectName(QStringLiteral("workspace"));
    // Windows opened over the launcher keep their own size.
    m_workspace->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window larger than the workspace is scrolled into view inside it.
    m_workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_workspace);
    // Takes the close button off the title bar; other close requests still arrive at closeEvent().
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

QString MainWindow::caption()
{
    QString title = globals().text(QStringLiteral("_xtitle"));
    title.remove(QChar(' '));
    return QStringLiteral("Tavonel(標準版) 公司名稱:") + title + QStringLiteral("   軟體版本:V") +
           globals().text(QStringLiteral("_xverno"));
}

void MainWindow::dress()
{
    setWindowTitle(caption());
    // An image that is not found leaves the default look in place.
    if (const QString icon = findFile(QStringLiteral("newlogo.png")); !icon.isEmpty())
        setWindowIcon(QIcon(icon));
    if (const QString bk = findFile(QStringLiteral("kvbk.jpg")); !bk.isEmpty())
        m_workspace->setBackground(QPixmap(bk));
    statusBar()->setVisible(environment().statusBar);
    // The size is set before the centring, which works from the frame's measurements: in an area
    // 1920 wide, a frame 800 wide starts at about 560.
    resize(800, 523);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closable)
        event->accept();
    else
        event->ignore();
}

}  // namespace tav::core::windows
