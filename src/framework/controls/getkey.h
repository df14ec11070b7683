#pragma once
// The labelled text box `getkey`: the label `Label1` and the text box `Text1`, the
// ordinary field of entry windows (framework/controls/text_control.h).

#include "framework/controls/text_control.h"

#include <QFrame>

class QLineEdit;

namespace tav::framework {

class slabel;

class getkey : public QFrame, public TextControlSettings {
    Q_OBJECT
    Q_PROPERTY(bool penablephrase MEMBER penablephrase)
    Q_PROPERTY(bool penablecalendar MEMBER penablecalendar)
    Q_PROPERTY(QString pshowform MEMBER pshowform)
    Q_PROPERTY(QString value READ value WRITE setValue)
public:
    explicit getkey(QWidget* parent = nullptr, const QString& name = QStringLiteral("getkey1"));

    slabel* Label1;
    QLineEdit* Text1;

    QString value() const;
    void setValue(const QString& v);
};

}  // namespace tav::framework
