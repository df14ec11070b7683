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

// The make-up of a range picker: `caption` `begin` "至" `end` in a row of `picker`, the boxes
// named `xbeginno` and `xendno`, the labels `Slabel1` and `Slabel2`. The end box takes the
// begin box's value on a right-click of it or of either label.
void layOutRange(QFrame* picker, const QString& caption, QLineEdit* begin, QLineEdit* end, slabel*& from, slabel*& to);
// The range rule on two boxes: a right-click on the end box or on one of `labels` copies
// the begin box's value into the end box (the end box's own menu is not shown).
void copyBeginOnRightClick(QLineEdit* begin, QLineEdit* end, std::initializer_list<QWidget*> labels);
// A start value as a box shows it (a date in the date format of parameter 31).
QString startValueText(const QVariant& value);

class pchoice_x : public QFrame {
    Q_OBJECT
public:
    explicit pchoice_x(QWidget* parent = nullptr, const QString& name = QStringLiteral("pchoice_x1"));

    slabel* Slabel1;
    stextbox* xbeginno;
    slabel* Slabel2;
    stextbox* xendno;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillStart(stextbox* box);
    bool m_started = false;
};

}  // namespace tav::framework
