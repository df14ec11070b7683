/*
 * Draws one table as a coloured, rounded button with texts, a time bar and small lights, and
 * reports a touch on it. showValues is the way in: it keeps a copy of the values, places the
 * children by hand without a layout and asks for a repaint. paintEvent then draws the fill and
 * border from that copy, while the children draw themselves.
 */
#include "touch/windows/table_button_widget.h"

#include "touch/windows/touch_button_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace tav::touch::windows {

namespace {

// The box is for display only: it takes neither focus nor mouse, so a touch on its text lands on
// the button beneath.
QLineEdit* box(const char* name, const QString& initial, QWidget* parent)
{
    auto* b = new QLineEdit(initial, parent);
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);   // the boxes refuse the focus
    b->setFrame(false);
    b->setAlignment(Qt::AlignCenter);
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    return b;
}

// A light starts hidden and is switched on and off only by showValues.
QLabel* light(const char* name, const QString& mark, QWidget* parent)
{
    auto* l = new QLabel(mark, parent);
    l->setObjectName(QLatin1String(name));
    l->hide();
    return l;
}

}  // namespace

// The texts given here are placeholders that stand until the first showValues, which also gives
// the children their positions.
TableButtonWidget::TableButtonWidget(int key, QWidget* parent)
    : QFrame(parent),
      m_tbname(new QLabel(this)),
      m_tbintime(box("tbintime", QStringLiteral("NOSHOW"), this)),
      m_tbinpno(box("tbinpno", QStringLiteral("NT$10000"), this)),
      m_tbnowcond(box("tbnowcond", QStringLiteral("  "), this)),
      m_timebar(new QFrame(this)),
      m_notelight(light("notelight", QStringLiteral("●"), this)),
      m_notelight2(light("notelight2", QStringLiteral("●"), this)),
      m_prnlight(light("prnlight", QStringLiteral("▣"), this))
{
    setObjectName(QStringLiteral("Tablebtn%1").arg(key));
    setCursor(Qt::PointingHandCursor);
    m_tbname->setObjectName(QStringLiteral("tbname"));
    m_tbname->setWordWrap(true);
    m_tbname->setAlignment(Qt::AlignCenter);
    m_tbname->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timebar->setObjectName(QStringLiteral("timebar"));
    m_timebar->setAutoFillBackground(true);
    m_timebar->setStyleSheet(QStringLiteral("background: #3060c0;"));
}

// Plain leaves the switch and ends at the fully transparent colour, as would a value outside the
// named ones.
QColor TableButtonWidget::borderColour() const
{
    switch (m_values.border) {
    case Border::SetUp:
        return QColor(255, 0, 0);
    case Border::Chosen:
        return QColor(0, 0, 255);
    case Border::Joining:
        return QColor(0, 255, 0);
    case Border::Plain:
        break;
    }
    return QColor(0, 0, 0, 0);
}

// Positions and sizes are cut to whole pixels. The text lines are stacked from the top, each
// placed from the one above, so their order in this method matters.
void TableButtonWidget::showValues(const TableButton& v)
{
    m_values = v;
    m_fill = colourOf(v.fill);
    setVisible(v.visible);
    setGeometry(static_cast<int>(v.left), static_cast<int>(v.top), static_cast<int>(v.width), static_cast<int>(v.height));
    const int w = static_cast<int>(v.width), lineHeight = 16;
    m_tbname->setText(v.tbname);
    // Without a font name the size is ignored too, and the label keeps the font it had, which may
    // come from an earlier call.
    if (!v.fontName.isEmpty()) {
        QFont f = m_tbname->font();
        f.setFamily(v.fontName);
        if (v.fontSize > 0)
            f.setPointSizeF(v.fontSize);
        m_tbname->setFont(f);
    }
    // The compact form moves the time line up to 14, so it overlaps the name line, which runs from
    // 3 to 18. The width is kept at 1 or more so that the name label never gets an empty
    // rectangle.
    if (v.compact) {
        m_tbname->setGeometry(5, 3, std::max(1, static_cast<int>(v.nameWidth)), lineHeight);
        m_tbintime->setGeometry(0, 14, w, lineHeight);
    } else {
        m_tbname->setGeometry(0, 2, std::max(1, static_cast<int>(v.nameWidth)), lineHeight);
        m_tbintime->setGeometry(0, 2 + lineHeight, w, lineHeight);
    }
    // bottom() is the last row inside the rectangle, hence the 1. Compact gives 14 + 16 = 30 for
    // this line and 46 for the next; the normal form starts at 18 and gives 34 and 50.
    m_tbinpno->setGeometry(0, m_tbintime->geometry().bottom() + 1, w, lineHeight);
    m_tbnowcond->setGeometry(0, m_tbinpno->geometry().bottom() + 1, w, lineHeight);
    m_tbintime->setText(v.tbintime);
    m_tbinpno->setText(v.tbinpno);
    m_tbnowcond->setText(v.tbnowcond);
    m_tbinpno->setVisible(v.inpnoVisible);
    m_tbnowcond->setVisible(v.nowcondVisible);
    // The bar is 4 high and starts 5 above the lower edge, leaving one free row: at height 80 it
    // covers rows 75 to 78.
    m_timebar->setGeometry(0, static_cast<int>(v.height) - 5, static_cast<int>(v.timebarWidth), 4);
    m_timebar->setVisible(v.timebarWidth > 0);
    // The lights are placed from the right edge, 12 wide with a gap of 2. At width 100 the first
    // starts at 86 and the second at 72, and each keeps its place when the other is hidden.
    m_notelight->setGeometry(w - 14, 2, 12, 12);
    m_notelight2->setGeometry(w - 28, 2, 12, 12);
    m_prnlight->setGeometry(2, 2, 12, 12);
    m_notelight->setVisible(v.notelight);
    m_notelight2->setVisible(v.notelight2);
    m_prnlight->setVisible(v.prnlight);
    // Fill, border and curvature are not child widgets, so a change in them alone would not
    // repaint the button.
    update();
}

void TableButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Curvature is held to 0 to 9, where 9 gives half the shorter side, a full round end. A button
    // of 90 by 60 with curvature 3 gets 60 * 3 / 18 = 10.
    const qreal radius = std::min(width(), height()) * std::clamp(m_values.curvature, 0, 9) / 18.0;
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(rect(), radius, radius);
    if (m_values.border != Border::Plain) {
        const int pen = m_values.border == Border::SetUp ? 2 : 3;
        p.setPen(QPen(borderColour(), pen));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its line, so the rectangle is drawn in to keep the stroke at the
        // edge from being cut off. Width 2 moves the sides in by 1, 1, 1, 1 and width 3 by 1, 1,
        // 2, 2. The border has square corners whatever the curvature.
        p.drawRect(rect().adjusted(pen / 2, pen / 2, -(pen + 1) / 2, -(pen + 1) / 2));
    }
}

void TableButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the button does not count, so a finger can slide off to take back a touch.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT touched();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace tav::touch::windows
