/*
 * Shows one goods with picture, name and price, and sells it when the tile is touched. The owner
 * fills in the goods fields and then calls refreshTile, as assigning them alone changes nothing on
 * screen. What is shown, and where a sale goes, comes from the TileScreen shared by reference,
 * which must outlive the tile.
 */
#include "touch/windows/goods_tile.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace tav::touch::windows {

GoodsTile::GoodsTile(TileScreen& screen, const QString& name, QWidget* parent) : QFrame(parent), m_screen(screen)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setScaledContents(true);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("Slabel1"));
    m_name->setWordWrap(true);
    m_price = new QLineEdit(this);
    m_price->setObjectName(QStringLiteral("Stextbox1"));
    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("Stextbox2"));
    for (QLineEdit* box : {m_price, m_nameBox})
        box->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_image, m_name, m_price, m_nameBox}) {
        layout->addWidget(w);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);   // the face takes the touch
    }
}

void GoodsTile::refreshTile()
{
    // The screen's flags overwrite the tile's own on each refresh, so setting them on a tile does
    // not last.
    pshowpic = m_screen.pshowpic;
    pshowpri = m_screen.pshowpri;
    // The name has two places: the label when pictures are off, the box when they are on. With
    // pictures on and the file missing, the image is hidden but the box still names the goods.
    pshowname = pshowpic;
    const bool any = !pgoodno.trimmed().isEmpty();
    m_name->setText(pgoodname);
    m_nameBox->setText(pgoodname);
    // The decimals are fixed, so with cpridec 2 a price of 35 shows as 35.00.
    m_price->setText(QString::number(pprice, 'f', m_screen.settings.cpridec));
    const bool picture = pshowpic && !ppath.trimmed().isEmpty() && QFileInfo::exists(ppath.trimmed());
    if (picture)
        m_image->setPixmap(QPixmap(ppath.trimmed()));
    // Without a goods code all four parts are hidden, and the tile keeps its place as an empty
    // frame.
    m_image->setVisible(any && picture);
    m_name->setVisible(any && !pshowpic);
    m_price->setVisible(any && pshowpri);
    m_nameBox->setVisible(any && pshowname);
}

void GoodsTile::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // An empty tile does nothing, nor does one whose screen has not yet lent its source, order and
    // boxes; the pointers are dereferenced right below.
    if (event->button() != Qt::LeftButton || pgoodno.trimmed().isEmpty() || !m_screen.source || !m_screen.order ||
        !m_screen.boxes)
        return;
    touchTile(pgoodno, m_screen.customer, *m_screen.order, *m_screen.boxes, *m_screen.source, m_screen.settings,
              m_screen.host);
}

}  // namespace tav::touch::windows
