#pragma once
// The bare text box `stextbox` (framework/controls/text_control.h); also the begin and end box of
// the date-range picker, whose start value `pdispvalue` (0 none, 1 the lowest, 2 the
// highest value of `pdispkey` in `pdispselect`) that picker fills.

#include "framework/controls/text_control.h"

#include <QLineEdit>

namespace tav::framework {

class stextbox : public QLineEdit, public TextControlSettings {
    Q_OBJECT
    Q_PROPERTY(bool penablephrase MEMBER penablephrase)
    Q_PROPERTY(bool penablecalendar MEMBER penablecalendar)
    Q_PROPERTY(int pdispvalue MEMBER pdispvalue)
    Q_PROPERTY(QString pdispkey MEMBER pdispkey)
    Q_PROPERTY(QString pdispselect MEMBER pdispselect)
public:
    explicit stextbox(QWidget* parent = nullptr);

    QString pselectcap = QStringLiteral("共用片語");
    int pdispvalue = 0;
    QString pdispkey = QStringLiteral("datadate");
    QString pdispselect = QStringLiteral("outp");
};

}  // namespace tav::framework
