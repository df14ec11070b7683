#pragma once
// A touch button of the ordering screens: a container with its caption label `gname`, and,
// by its kind, the note and price boxes `gnote` and `gprice` and the tick `Chkbox1`. The
// whole face takes the touch. It shows the values that the ordering routines fill in.

#include "touch/button_row.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tav::touch::windows {

enum class ButtonKind { Menu, Kind, Goods, Group, Choice };

class TouchButtonWidget : public QFrame {
    Q_OBJECT
public:
    TouchButtonWidget(ButtonKind kind, const QString& name, QWidget* parent = nullptr);
    // Shows a place: visibility, caption, look, and the price, note and tick of its kind.
    void showValues(const TouchButton& values, int cpridec, int cqtydec);

    QLabel* gname() const { return m_gname; }
    QLineEdit* gprice() const { return m_gprice; }
    QLineEdit* gnote() const { return m_gnote; }
    QCheckBox* tick() const { return m_tick; }

Q_SIGNALS:
    void touched();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ButtonKind m_kind;
    QLabel* m_gname = nullptr;
    QLineEdit* m_gnote = nullptr;
    QLineEdit* m_gprice = nullptr;
    QCheckBox* m_tick = nullptr;
};

// A colour number (red + green * 256 + blue * 65536) as a colour.
QColor colourOf(int number);

}  // namespace tav::touch::windows
