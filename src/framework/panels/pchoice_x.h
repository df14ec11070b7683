#pragma once
// The range picker `pchoice_x`: "查詢範圍 從" `xbeginno` "至" `xendno`, two bare text boxes
// (`stextbox`) for a range of values, as a rule dates. A box whose `pdispvalue` is 1 or 2
// starts, once, when the picker is first shown, with the smallest or largest value of
// `pdispkey` over every row of `pdispselect` (empty when the table has no rows); with 0 it
// keeps the value the window gave it. A right-click on either label or on `xendno` copies
// `xbeginno` into `xendno`; `xbeginno` keeps its own edit menu. The window reads the two
// boxes; the picker neither checks nor orders them.

#include <QFrame>
#include <QVariant>
#include <initializer_list>

class QLineEdit;

namespace tav::framework {

class slabel;
class stextbox;

// The range rule on two boxes: a right-click on the end box or on one of `labels` copies
// the begin box's value into the end box (the end box's own menu is not shown).
void copyBeginOnRightClick(QLineEdit* begin, QLineEdit* end, std::initializer_list<QWidget*> labels);
// A start value as a box shows it (a date in the date format of parameter 31).
QString startValueText(const QVariant& value);

// What the range pickers share: their make-up, `caption` `begin` "至" `end` in a row, the
// boxes named `xbeginno` and `xendno`, the labels `Slabel1` and `Slabel2` (the end box takes
// the begin box's value on a right-click of it or of either label); and the start values of
// the boxes, filled once, as the picker is first shown.
class RangePicker : public QFrame {
    Q_OBJECT
public:
    slabel* Slabel1;
    slabel* Slabel2;

protected:
    RangePicker(QWidget* parent, const QString& name);
    void layOut(const QString& caption, QLineEdit* begin, QLineEdit* end);
    // The start value of each box whose `pdispvalue` asks for one.
    virtual void fillStarts() = 0;
    void showEvent(QShowEvent* e) override;

private:
    bool m_started = false;
};

class pchoice_x : public RangePicker {
    Q_OBJECT
public:
    explicit pchoice_x(QWidget* parent = nullptr, const QString& name = QStringLiteral("pchoice_x1"));

    stextbox* xbeginno;
    stextbox* xendno;

protected:
    void fillStarts() override;

private:
    void fillStart(stextbox* box);
};

}  // namespace tav::framework
