#pragma once
// The slider box `getslider`: the slider `Olecontrol1` and the labelled text box `Getkey1`
// ("目前刻度"). While the window is in COND_NEW or COND_EDIT, the box takes the slider's
// value whenever the slider moves or its value changes.

#include <QFrame>

class QSlider;

namespace tav::framework {

class getkey;

class getslider : public QFrame {
    Q_OBJECT
public:
    explicit getslider(QWidget* parent = nullptr, const QString& name = QStringLiteral("getslider1"));

    QSlider* Olecontrol1;
    getkey* Getkey1;

private:
    void follow(int value);
};

}  // namespace tav::framework
