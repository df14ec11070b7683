/*
 * Shows whether a goods is free or lent and lets a touch change that. The touch calls one of two
 * callbacks according to pgstatus, takes the answer as the new status, brings the lending fields
 * in line with the source and redraws. The public fields are the tile's whole state: an owner that
 * sets them must call refreshTile itself.
 */
#include "touch/windows/lending_tile.h"

#include "core/init.h"
#include "touch/goods_lending.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace tav::touch::windows {

namespace {

// "r,g,b" as a colour; a missing part is 0.
QColor colourOf(const QString& rgb)
{
    const QStringList parts = rgb.split(QLatin1Char(','));
    // Text that is no number also counts as 0, so "255,128" gives 255, 128, 0 and "x,10,20" gives
    // 0, 10, 20.
    const auto part = [&parts](int i) { return i < parts.size() ? parts[i].trimmed().toInt() : 0; };
    return QColor(part(0), part(1), part(2));
}

}  // namespace

// Either callback may be left empty; the touch that would need it is then ignored.
LendingTile::LendingTile(OrderingSource& source, LendingWindows windows, const QString& name, QWidget* parent)
    : QFrame(parent), m_source(source), m_windows(std::move(windows))
{
    setObjectName(name);
    auto* layout = new QGridLayout(this);
    const char* captions[] = {"貨號:", "貨名:", "會員:", "有效止日:"};
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("Slabel%1").arg(i + 1));
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QStringLiteral("Stextbox%1").arg(i + 1));
        m_boxes[i]->setReadOnly(true);
        // The casts give both pointers one type, which the braced list needs.
        for (QWidget* w : {static_cast<QWidget*>(m_labels[i]), static_cast<QWidget*>(m_boxes[i])})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);   // the face takes the touch
        layout->addWidget(m_labels[i], i, 0);
        layout->addWidget(m_boxes[i], i, 1);
    }
}

void LendingTile::refreshTile()
{
    m_boxes[0]->setText(pgoodno);
    m_boxes[1]->setText(pgoodname);
    m_boxes[2]->setText(pctmno.trimmed() + QLatin1Char('/') + pctmname.trimmed());
    m_boxes[3]->setText(pbedate);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colourOf(prgb));
    setPalette(colours);

    // Two switches make three looks. A free goods fills its background and shows rows 0 and 1; a
    // lent one is unfilled and shows all four; pshow overrides both and hides everything when
    // there is no code.
    bool opaque = pgstatus;
    bool lentShown = !pgstatus;
    bool shown = true;
    if (pshow) {
        opaque = false;
        lentShown = false;
        shown = !pgoodno.trimmed().isEmpty();
    }
    // The colour set above is painted only while this is on; otherwise whatever lies behind the
    // tile shows through.
    setAutoFillBackground(opaque);
    for (int i = 0; i < 4; ++i) {
        // Rows 0 and 1 are code and name, rows 2 and 3 customer and last day. For a lent goods
        // without pshow, row 2 gives true and true, so it is visible.
        const bool visible = shown && (i < 2 || lentShown);
        m_labels[i]->setVisible(visible);
        m_boxes[i]->setVisible(visible);
    }
}

// Replaces the lending fields and the goods name by what the source has for the code. The code and
// pgstatus stay untouched, so the caller settles the status itself.
void LendingTile::reload()
{
    const Lending l = lendingOf(m_source, pgoodno.trimmed());
    pctmno = l.ctmno;
    ptradeno = l.btradeno;
    pbedate = core::dateText(l.bedate);
    pgoodname = l.goodname;
    pctmname = l.ctmname;
}

void LendingTile::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || pgoodno.trimmed().isEmpty())
        return;
    if (pgstatus) {
        if (!m_windows.borrowadd)
            return;
        // The answer is true when the goods is still free, so a cancelled lending keeps the
        // status. The fields are read again either way.
        pgstatus = m_windows.borrowadd(pgoodno.trimmed(), pctmno.trimmed());
        reload();
    } else {
        if (!m_windows.retboradd)
            return;
        // The return needs the trade number of the lending, which reload or the owner must have
        // put in ptradeno before the touch.
        pgstatus = m_windows.retboradd(pgoodno.trimmed(), pctmno.trimmed(), ptradeno.trimmed());
        // A return that did not take place leaves the goods lent: its lending is read again
        // rather than forgotten.
        if (pgstatus) {
            pctmno.clear();
            ptradeno.clear();
            pctmname.clear();
        } else {
            reload();
        }
    }
    refreshTile();
}

}  // namespace tav::touch::windows
