/*
 * Fills the workspace's background with a scaled picture and lays transparent widgets over it that
 * open windows, start a program or end the run. The constructor makes one Hotspot for each entry
 * of launcherSpots(), and layOut() places them by the same index, so m_spots and that table must
 * stay in step. A click travels from the Hotspot's callback to click(), which asks live() before
 * it acts. Resizes of the viewport come in through the event filter and lead to layOut() again.
 */
#include "core/windows/launcher.h"

#include "core/params.h"
#include "core/search_path.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "core/windows/tax_program.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>

namespace tav::core::windows {

namespace {

// An invisible area of the picture that reacts to a click. It shows the hand cursor only
// while its function may be entered (checked again whenever the mouse comes over it).
class Hotspot : public QWidget {
public:
    Hotspot(int number, QWidget* parent, std::function<void(int)> onClick, std::function<bool(int)> live)
        : QWidget(parent), m_number(number), m_onClick(std::move(onClick)), m_live(std::move(live))
    {
        setObjectName(QStringLiteral("spot_%1").arg(number));
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // This already calls back into Launcher::live(), which uses m_registry. That works because
        // the launcher's initialiser list has finished before its constructor body creates the
        // spots.
        refresh();
    }

    void refresh()
    {
        if (m_live(m_number))
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }

protected:
    void enterEvent(QEnterEvent* e) override
    {
        refresh();
        QWidget::enterEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The click counts on release and only inside the area, so a press can be called off by
        // dragging away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_onClick(m_number);
    }

private:
    int m_number;
    std::function<void(int)> m_onClick;
    std::function<bool(int)> m_live;
};

// Looks in the jpg folder first and then for the bare name. If neither is found the pixmap is
// null, and paintEvent() then draws nothing.
QPixmap loadPicture(const QString& name)
{
    QString file = findFile(QStringLiteral("jpg/") + name);
    if (file.isEmpty())
        file = findFile(name);
    return file.isEmpty() ? QPixmap() : QPixmap(file);
}

}  // namespace

Launcher::Launcher(QMdiArea* workspace, WindowRegistry& registry, std::function<void()> exit)
    : QWidget(workspace->viewport()), m_workspace(workspace), m_registry(registry), m_exit(std::move(exit)),
      m_picture(loadPicture(QStringLiteral("ledrix.png")))
{
    setObjectName(QStringLiteral("ledrix8x6"));
    // spot() and live() look up number n at index n - 1, so the table has to be numbered from 1
    // without gaps and in order.
    for (const LauncherSpot& s : launcherSpots())
        m_spots.push_back(new Hotspot(
            s.number, this, [this](int n) { click(n); }, [this](int n) { return live(n); }));
    if (QFileInfo::exists(site().path(QStringLiteral("sysinit.bar")))) {
        m_extra = new QLabel(this);
        m_extra->setObjectName(QStringLiteral("menu_bar1"));
        m_extra->setPixmap(loadPicture(QStringLiteral("menu_bar1.jpg")));
        // The label is created after the spots and so lies above them; this lets clicks through to
        // the spots below.
        m_extra->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A child widget is not told when its parent is resized, hence the filter. The first layout
    // has to be called by hand.
    workspace->viewport()->installEventFilter(this);
    layOut();
    // Puts the launcher beneath the viewport's other children, so that opened windows cover it.
    lower();
    show();
}

QWidget* Launcher::spot(int number) const
{
    return number >= 1 && number <= int(m_spots.size()) ? m_spots[number - 1] : nullptr;
}

bool Launcher::showsExtraPicture() const { return m_extra && m_extra->isVisible(); }

bool Launcher::live(int number) const
{
    const auto& spots = launcherSpots();
    if (number < 1 || number > int(spots.size()))
        return false;
    const LauncherSpot& s = spots[number - 1];
    if (s.action == SpotAction::Exit)
        return true;
    // True from isgetright() bars the spot. The exit has been answered before this, so its pad and
    // function are not looked at.
    if (isgetright(s.pad, s.function))
        return false;
    return s.action == SpotAction::TaxProgram || m_registry.has(s.target);
}

void Launcher::refresh()
{
    for (QWidget* s : m_spots)
        static_cast<Hotspot*>(s)->refresh();
}

void Launcher::click(int number)
{
    // The cursor may be out of date, so the right is tested again at the moment of the click.
    if (!live(number))
        return;
    const LauncherSpot& s = launcherSpots()[number - 1];
    if (s.action == SpotAction::Exit) {
        close();
        m_exit();
        return;
    }
    if (s.action == SpotAction::TaxProgram)
        runTaxProgram(s.target);
    else
        m_registry.open(s.target, {s.pad, s.function, {}});
}

bool Launcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_workspace->viewport() && event->type() == QEvent::Resize)
        layOut();
    // The resize is only watched; it is passed on, so the viewport still handles it.
    return QWidget::eventFilter(watched, event);
}

void Launcher::layOut()
{
    setGeometry(m_workspace->viewport()->rect());
    // The picture keeps its proportions, centred; the spots follow it.
    const QSize canvas = kLauncherPictureSize.scaled(size(), Qt::KeepAspectRatio);
    // In a viewport of 1600 by 1200 the canvas is 1600 by 1000, starts at y = 100 and has the
    // scale 2. Spot 1, at (600, 442) and 170 by 44 in the picture, then lies at (1200, 984) and
    // measures 340 by 88.
    m_pictureArea = QRect(QPoint((width() - canvas.width()) / 2, (height() - canvas.height()) / 2), canvas);
    const double sx = double(canvas.width()) / kLauncherPictureSize.width();
    const double sy = double(canvas.height()) / kLauncherPictureSize.height();
    const auto& spots = launcherSpots();
    for (size_t i = 0; i < spots.size(); ++i) {
        const QRect a = spots[i].area;
        m_spots[i]->setGeometry(m_pictureArea.x() + qRound(a.x() * sx), m_pictureArea.y() + qRound(a.y() * sy),
                                qRound(a.width() * sx), qRound(a.height() * sy));
    }
    if (m_extra) {
        m_extra->move(m_pictureArea.topLeft());
        m_extra->resize(m_extra->sizeHint());
    }
    update();
}

void Launcher::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(m_pictureArea, m_picture);
}

}  // namespace tav::core::windows
