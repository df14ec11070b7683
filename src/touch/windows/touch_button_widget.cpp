/*
 * The constructor builds the child widgets that the kind needs, and showValues() refills the same
 * widgets for each new set of values. Members a kind lacks stay null, so both the filling code and
 * users of the accessors must go by the kind. Touches are handled by the frame alone, which
 * reports them through touched().
 */
#include "touch/windows/touch_button_widget.h"

#include "framework/base/form_colour.h"

#include "touch/choice_window.h"
#include "touch/goods_touch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tav::touch::windows {

QColor colourOf(int number) { return framework::formColour(number); }

TouchButtonWidget::TouchButtonWidget(ButtonKind kind, const QString& name, QWidget* parent) : QFrame(parent), m_kind(kind)
{
    setObjectName(name);
    // Menu buttons and choice buttons have a thin border, the others a thick one.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(kind == ButtonKind::Menu || kind == ButtonKind::Choice ? 1 : 3);
    // Without this the Window colour set in showValues() would not be painted over the face.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The order of these blocks is the order from top to bottom: tick, caption, note, price.
    if (kind == ButtonKind::Choice) {
        m_tick = new QCheckBox(this);
        m_tick->setObjectName(QStringLiteral("Chkbox1"));
        layout->addWidget(m_tick);
    }
    m_gname = new QLabel(this);
    m_gname->setObjectName(QStringLiteral("gname"));
    m_gname->setWordWrap(true);
    layout->addWidget(m_gname);
    if (kind == ButtonKind::Goods || kind == ButtonKind::Choice) {
        m_gnote = new QLineEdit(this);
        m_gnote->setObjectName(QStringLiteral("gnote"));
        m_gprice = new QLineEdit(this);
        m_gprice->setObjectName(QStringLiteral("gprice"));
        for (QLineEdit* box : {m_gnote, m_gprice}) {
            box->setEnabled(false);
            layout->addWidget(box);
        }
    }
    // The face takes every touch: the members let it through.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A button stays hidden until showValues() is given a visible place.
    setVisible(false);
}

void TouchButtonWidget::showValues(const TouchButton& v, int cpridec, int cqtydec)
{
    setVisible(v.visible);
    m_gname->setText(v.caption);
    QPalette p = palette();
    p.setColor(QPalette::Window, colourOf(v.look.backColour));
    p.setColor(QPalette::WindowText, colourOf(v.look.textColour));
    // The note and price boxes are disabled, so their text is drawn from the Disabled group;
    // setting the normal colours alone would leave it in the default grey.
    p.setColor(QPalette::Disabled, QPalette::Text, colourOf(v.look.textColour));
    setPalette(p);
    QFont f = font();
    // Starts from the frame's own font, which is not changed here, so an empty name or a size of 0
    // falls back to it and not to the font of the previous values.
    if (!v.look.fontName.isEmpty())
        f.setFamily(v.look.fontName);
    if (v.look.fontSize > 0)
        f.setPointSizeF(v.look.fontSize);
    m_gname->setFont(f);
    if (m_kind == ButtonKind::Goods)
        m_gprice->setText(goodsPriceText(v.pprice, cpridec));
    // Only this kind has a tick; m_tick is null for the others.
    if (m_kind == ButtonKind::Choice) {
        m_gprice->setText(choicePriceText(v, cpridec));
        m_gnote->setText(choiceNoteText(v, cqtydec));
        m_tick->setChecked(v.pselect);
    }
}

void TouchButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the face cancels the touch: on a button 100 wide, a release at x = 120
    // emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT touched();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace tav::touch::windows
